/*
 * Reads a design out of a page's text, merges it with what the member keeps, and then previews or
 * publishes it. ReadTemplatePage yields a site row and a goods row; BuildTemplateVersion writes
 * the merged site row into the template version. WriteTemplatePreview and ApplyTemplate both read
 * that version, so it must be built before either. The goods row is merged separately, into every
 * category's record: in a copy for the preview, in GoodsArea itself when applying.
 */
#include "website/TemplateApply.h"

#include "site/HomePage.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// A shorter row would leave the areas' codes and colours empty: the published
// site would be blank.
constexpr int kTemplateMinFields = 335;
// One more than kGoodsFrameField, the highest field used here, so a row of this size can be
// indexed by it.
constexpr int kGoodsModeFields = 101;
constexpr int kGoodsFrameField = 100;
constexpr int kGoodsAreaFirst = 20;
constexpr int kGoodsAreaLast = 26;

// Set in the builder's own dialogs, never part of a design.
constexpr int kKeptAlways[] = {336, 337, kPublishStateField};

QString restoredTemplateText(QString data)
{
    data.replace(QStringLiteral("{/F}"), QStringLiteral("</F>"));
    data.replace(QStringLiteral("{//R}"), QStringLiteral("<//R>"));
    data.replace(QStringLiteral("{///T}"), QStringLiteral("<///T>"));
    data.replace(QStringLiteral("&x_;"), QStringLiteral("<"));
    data.replace(QStringLiteral("&d_;"), QStringLiteral(">"));
    return data;
}

// The data between the last "{{{" and the last "}}}". A record whose first
// field is empty begins with "{/F}", so the opening mark is then followed by
// more braces: the data starts after the first three of that run, or every
// field would move one place.
QString templateWireData(const QString& page)
{
    qsizetype start = page.lastIndexOf(QLatin1String("{{{"));
    // Data that itself ends in a brace makes a longer run, and the last three are the mark, so the
    // data keeps its own brace.
    const qsizetype end = page.lastIndexOf(QLatin1String("}}}"));
    if (start < 0 || end < 0)
        return {};
    // For "{{{{/F}x}}}" the search finds position 1; stepping back to 0 makes the data start at 3,
    // with "{/F}x". Without the step it would start with "/F}x" and the field mark would be lost.
    while (start > 0 && page[start - 1] == u'{')
        --start;
    start += 3;
    if (end < start)
        return {};
    return page.mid(start, end - start);
}

QString memberField(int field) { return SiteField(PublishVersion, field); }

// Overwrites the design's value with the published one, so it has to run after the design's row is
// in the template version.
void keepMemberField(int field) { SetSiteField(TemplateVersion, field, memberField(field)); }

} // namespace

QString TemplateNotChosenMessage(bool preview)
{
    return preview ? QStringLiteral("您尚未选择要调用的模板，请您先选择模板再按“预览”按钮。")
                   : QStringLiteral("您尚未选择要调用的模板，请您先选择模板再继续...");
}

QString TemplateFailedMessage() { return QStringLiteral("调用失败！请您稍后再试..."); }

TemplateData ReadTemplatePage(const QString& pageText)
{
    TemplateData data;
    // The closing mark alone decides whether there is data to read; "[[[]]]" matters only when
    // that mark is absent.
    if (!pageText.contains(QLatin1String("}}}"))) {
        data.state = pageText.contains(QLatin1String("[[[]]]")) ? TemplatePageState::NotChosen
                                                                : TemplatePageState::Failed;
        return data;
    }
    data.recordText = restoredTemplateText(templateWireData(pageText));
    Table site, mode;
    try {
        site = ParseTable(QStringLiteral("SiteInfo"), data.recordText);
        mode = ParseTable(QStringLiteral("GoodsAreaMode"), data.recordText);
    } catch (const FileError&) {
        return data;
    }
    // `state` becomes Chosen only at the end, so a page that fails to parse or has too short a
    // site row never counts as chosen.
    if (IsNullTable(site) || site.first().size() < kTemplateMinFields)
        return data;
    data.siteRow = site.first();
    // A missing goods row does not reject the design: it becomes an empty row, widened so that the
    // frame colour can be indexed.
    data.goodsMode = IsNullTable(mode) ? QStringList() : mode.first();
    if (data.goodsMode.size() < kGoodsModeFields)
        data.goodsMode.resize(kGoodsModeFields);
    data.goodsMode[kGoodsFrameField] = WithColourHash(data.goodsMode[kGoodsFrameField]);
    data.state = TemplatePageState::Chosen;
    return data;
}

bool IsMemberOwnPicture(const QString& address)
{
    const QString folder = LoginField(10).trimmed();
    // With an empty folder the search below would be for "//", which any full web address
    // contains.
    if (folder.isEmpty())
        return false;
    // The slashes make it match a whole folder name: "abc" is found in "/ABC/x.jpg" but not in
    // "/abcd/x.jpg".
    return address.toLower().contains(QLatin1Char('/') + folder.toLower() + QLatin1Char('/'));
}

void BuildTemplateVersion(const QStringList& siteRow, const TemplateKeep& keep)
{
    // Fields past the end of the design's row come from the published version: a row of 335 fields
    // covers 0 to 334, and 335 onwards stay the member's.
    for (int f = 0; f < kSiteFields; ++f)
        SetSiteField(TemplateVersion, f, f < siteRow.size() ? siteRow[f] : memberField(f));

    for (int n = 0; n < kSiteAreas; ++n) {
        const int b = GetAreaFieldBase(n);
        // The test reads the published version, not the template just written, so a text that
        // comes with the design does not count as stored.
        const bool storedText = !memberField(b + 5).isEmpty();
        // Stored area texts are the member's own work: kept with or
        // without the text box.
        if (storedText)
            for (int f = b + 5; f <= b + 7; ++f)
                keepMemberField(f);
        keepMemberField(b + 8);
        // Being asked to keep the background is not enough: a picture from outside the member's
        // folder gives way to the design's.
        if (keep.background && IsMemberOwnPicture(memberField(b)))
            keepMemberField(b);
        if (keep.foreground && IsMemberOwnPicture(memberField(b + 1)))
            for (int f = b + 1; f <= b + 4; ++f)
                keepMemberField(f);
    }
    // Each field is judged by itself, so an empty one leaves the design's value in place.
    if (keep.music)
        for (int f = 341; f <= 346; ++f)
            if (!memberField(f).isEmpty())
                keepMemberField(f);
    for (int f : kKeptAlways)
        keepMemberField(f);
}

void ApplyGoodsKeepRules(QStringList& record, const QStringList& goodsMode, const TemplateKeep& keep, bool applying)
{
    // The loop and the frame colour write by index, up to field 100, so a shorter record is
    // widened first.
    if (record.size() <= kGoodsFrameField)
        record.resize(kGoodsFrameField + 1);
    const auto design = [&](int f) { return f < goodsMode.size() ? goodsMode[f] : QString(); };
    for (int area = kGoodsAreaFirst; area <= kGoodsAreaLast; ++area) {
        // Area 21 gives j = 11: background in 11, foreground in 12 to 15, texts in 16 to 18 and
        // one more field in 19.
        const int j = (area - kGoodsAreaFirst) * 10 + 1;
        if (!keep.background)
            record[j] = design(j);
        if (!keep.foreground) {
            for (int f = j + 1; f <= j + 4; ++f)
                record[f] = design(f);
            // When applying, a value of fewer than four characters gets a leading 1: "50" becomes
            // "150", an empty one "1". The preview passes false and shows the design's value
            // unchanged.
            if (applying && record[j + 4].size() < 4)
                record[j + 4].prepend(QLatin1Char('1'));
        }
        // `keep` is not asked here: a category with its own text, such as the title given to a new
        // one, keeps all three fields, and only an empty one takes the design's.
        if (record[j + 5].isEmpty())
            for (int f = j + 5; f <= j + 7; ++f)
                record[f] = design(f);
        // Taken from the design every time, the opposite of BuildTemplateVersion, which puts the
        // member's value back in an area's field b + 8.
        record[j + 8] = design(j + 8);
    }
    record[kGoodsFrameField] = design(kGoodsFrameField);
}

void BuildTemplateGoodsArea(const QStringList& goodsMode, const TemplateKeep& keep)
{
    // The rules change records in place, so the preview works on a copy and the member's GoodsArea
    // stays untouched.
    TemplateGoodsArea = GoodsArea;
    for (QStringList& record : TemplateGoodsArea)
        ApplyGoodsKeepRules(record, goodsMode, keep, false);
}

QString WriteTemplatePreview(const QStringList& goodsMode, const TemplateKeep& keep)
{
    BuildTemplateGoodsArea(goodsMode, keep);
    PreviewMode = 1;
    // The destructor clears the mode even when CreateSiteHtml throws, so a failed preview cannot
    // leave later page building in preview mode.
    struct PreviewScope {
        ~PreviewScope() { PreviewMode = 0; }
    } scope;
    CreateSiteHtml(TemplateVersion);
    return SitePagePath(QStringLiteral("view"));
}

TemplateApplyResult ApplyTemplate(const QStringList& goodsMode, const TemplateKeep& keep, const SiteBase& base)
{
    // Taken now: a site the door takes in replaces every version of SiteInfo.
    const QStringList templateVersion = SiteInfo.value(TemplateVersion);
    SiteChange change(base);
    change.everyField = true;
    change.changeTables = [templateVersion, goodsMode, keep] {
        for (int f = 0; f < kSiteFields; ++f)
            SetSiteField(PublishVersion, f, templateVersion.value(f));
        // Copied before the loop below rewrites GoodsArea, so it holds the categories' records as
        // they were before the design.
        TemplateGoodsArea = GoodsArea;
        GoodsAreaMode = MakeTable(2, std::max<qsizetype>(kGoodsModeFields, goodsMode.size()));
        for (qsizetype f = 0; f < goodsMode.size(); ++f)
            GoodsAreaMode[0][f] = goodsMode[f];
        GoodsAreaMode[0][kGoodsFrameField] = WithColourHash(GoodsAreaMode[0][kGoodsFrameField]);
        for (QStringList& record : GoodsArea)
            ApplyGoodsKeepRules(record, GoodsAreaMode[0], keep, true);
        // The site's goods areas are the current category's, as a category
        // switch leaves them, not the template row's copy: what the builder
        // shows, what is published and what a second apply compares then agree.
        for (int k = 1; k <= 70; ++k)
            SetSiteField(PublishVersion, 200 + k, SiteValue(GoodsArea, CurrentGoodsType, k));
        // This and the copy above read GoodsArea, so they must come after the keep rules have been
        // applied to its records.
        SetSiteField(PublishVersion, 335, SiteValue(GoodsArea, CurrentGoodsType, kGoodsFrameField));
    };
    PreviewMode = 0;
    const SiteCommitResult commit = CommitSite(change, nullptr);
    if (commit.guarded)
        return TemplateApplyResult::NoDomain;
    if (commit.unchanged)
        return TemplateApplyResult::Unchanged;
    // An unpublished commit is told apart by its answer: with a text it is Refused, without one
    // Told.
    if (!commit.published())
        return commit.answer.isEmpty() ? TemplateApplyResult::Told : TemplateApplyResult::Refused;
    // Reached only after a successful publication; the earlier returns skip both this copy and the
    // rebuilding of the area pages.
    SiteInfo[WorkingVersion] = SiteInfo[PublishVersion];
    RebuildAreaPages();
    return TemplateApplyResult::Applied;
}
