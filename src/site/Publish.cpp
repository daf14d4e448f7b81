#include "site/Publish.h"

#include <QWidget>

#include <algorithm>
#include <optional>

#include "platform/core/Ahead.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/soap/SoapLimits.h"
#include "platform/text/TextSearch.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/HomePage.h"
#include "site/PublishRecord.h"
#include "site/SiteOnService.h"
#include "site/SitePlaces.h"
#include "store/DialogExchange.h"
#include "store/MD5.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

const QString kBuilder = QStringLiteral("frm网店官网");
const QString kNoSiteDomain =
    QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。");
const QString kNoPublishDomain = QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。");

const QString kField = QStringLiteral("{/F}");
const QString kRecord = QStringLiteral("{//R}");
const QString kTable = QStringLiteral("{///T}");
const QString kUnsettled = QStringLiteral("抱歉！还不知道上次的修改是否已经发布到网站上，这次没有发布，请您稍后再试。");

// The markers of the site text in wire form and as the service keeps it.
struct SiteMarks {
    QString field, record, table;
    bool wire;  // "<", ">" and "'" written "&x_;", "&d_;" and "''"
};

const SiteMarks& wireMarks()
{
    static const SiteMarks m{kField, kRecord, kTable, true};
    return m;
}

const SiteMarks& localMarks()
{
    static const SiteMarks m{QStringLiteral("</F>"), QStringLiteral("<//R>"), QStringLiteral("<///T>"), false};
    return m;
}

// What a site table sends: GoodsAreaMode its record 0, every other table all
// of its records.
qsizetype sentRecords(const SiteTableRef& t)
{
    return t.table == &GoodsAreaMode ? std::min<qsizetype>(1, t.table->size()) : t.table->size();
}

QString withoutBlanks(const QString& page)
{
    qsizetype from = 0;
    qsizetype to = page.size();
    while (from < to && page.at(from) == u' ')
        ++from;
    while (to > from && page.at(to - 1) == u' ')
        --to;
    return page.mid(from, to - from);
}

SiteSend sendVersionOne(DoorRead& door);


// Every piece of the site text in order, each value with whether it is one
// (written escaped in wire form) or a marker or table name (written as it is).
template <class Visit>
void visitSiteText(const SiteMarks& marks, Visit&& visit)
{
    for (int f = 0; f < kSiteFields; ++f) {
        visit(SiteField(PublishVersion, f), true);
        visit(marks.field, false);
    }
    visit(marks.record, false);
    visit(u"SiteInfo", false);
    visit(marks.table, false);
    for (int i = 1; i < kSiteTableCount; ++i) {
        const SiteTableRef& t = SiteTables()[i];
        const qsizetype n = sentRecords(t);
        for (qsizetype r = 0; r < n; ++r) {
            for (const QString& value : t.table->at(r)) {
                visit(value, true);
                visit(marks.field, false);
            }
            visit(marks.record, false);
        }
        visit(QString::fromLatin1(t.name), false);
        visit(marks.table, false);
    }
}

// The units a text takes as the call carries it: "<" and ">" become
// "&x_;" and "&d_;", and with `apostrophes` "'" becomes "''".
qsizetype wireUnits(QStringView text, bool apostrophes)
{
    const char16_t quote = apostrophes ? u'\'' : u'<';
    qsizetype units = text.size();
    for (qsizetype i = FindAnyUnit(text, 0, u'<', u'>', quote); i < text.size();
         i = FindAnyUnit(text, i + 1, u'<', u'>', quote))
        units += text[i] == u'\'' ? 1 : 3;
    return units;
}

// Writes the text so, from `o`; where the writing ended.
char16_t* writeWire(QStringView text, char16_t* o, bool apostrophes)
{
    const char16_t quote = apostrophes ? u'\'' : u'<';
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype from = 0; from < n;) {
        const qsizetype i = FindAnyUnit(text, from, u'<', u'>', quote);
        o = std::copy(c + from, c + i, o);
        if (i == n)
            break;
        const char16_t u = c[i];
        if (u == u'\'') {
            *o++ = u;
            *o++ = u;
        } else {
            *o++ = u'&';
            *o++ = u == u'<' ? u'x' : u'd';
            *o++ = u'_';
            *o++ = u';';
        }
        from = i + 1;
    }
    return o;
}

// The page as the call carries it.
QString withWireBrackets(const QString& page)
{
    const qsizetype units = wireUnits(page, false);
    if (units == page.size())
        return page;
    QString out(units, Qt::Uninitialized);
    writeWire(page, reinterpret_cast<char16_t*>(out.data()), false);
    return out;
}

// The site text, measured first and then written in place: a site's worth
// of small values appended one by one would move the text as it grows.
QString siteText(const SiteMarks& marks)
{
    qsizetype units = 0;
    visitSiteText(marks, [&](QStringView piece, bool value) {
        units += value && marks.wire ? wireUnits(piece, true) : piece.size();
    });
    QString out(units, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    visitSiteText(marks, [&](QStringView piece, bool value) {
        if (value && marks.wire) {
            o = writeWire(piece, o, true);
        } else {
            std::copy(piece.utf16(), piece.utf16() + piece.size(), o);
            o += piece.size();
        }
    });
    Q_ASSERT(o == reinterpret_cast<char16_t*>(out.data()) + units);
    return out;
}

}  // namespace

QString CreateSiteData() { return siteText(wireMarks()); }

QString PublishToken(const QString& page)
{
    return MD5(QString::number(withoutBlanks(page).size()), 32).mid(7, 12);
}

namespace {

// What a value must not hold: the record markers and the wire escapes, in
// both spellings. The first in this order that a value holds is named.
constexpr QStringView kMarkers[] = {
    u"{/F}", u"{//R}", u"{///T}", u"&x_;", u"&d_;", u"</F>", u"<//R>", u"<///T>",
};

// The first marker (in kMarkers' order) that the value holds, or "". One look
// at each character: every marker starts with "{", "&" or "<".
QStringView markerIn(QStringView value)
{
    const char16_t* c = QStringView(value).utf16();
    const qsizetype n = value.size();
    unsigned found = 0;
    for (qsizetype i = FindAnyUnit(value, 0, u'{', u'&', u'<'); i < n;
         i = FindAnyUnit(value, i + 1, u'{', u'&', u'<')) {
        const char16_t u = c[i];
        for (size_t m = 0; m < std::size(kMarkers); ++m)
            if (kMarkers[m].front() == u && HoldsAt(value, i, kMarkers[m]))
                found |= 1u << m;
    }
    for (size_t m = 0; m < std::size(kMarkers); ++m)
        if (found & (1u << m))
            return kMarkers[m];
    return {};
}

}  // namespace

QString SiteMarkerProblem()
{
    const auto problem = [](const QString& value) { return markerIn(value).toString(); };
    // The place as the size refusal names it, in the member's words.
    const auto message = [](const QString& marker, const char* table, qsizetype record, qsizetype field) {
        return QStringLiteral("抱歉！网站内容中含有不能发布的文字“%1”（在 %2），请您修改这段内容后再发布。")
            .arg(marker, SiteValuePlace(table, record, field));
    };
    for (int f = 0; f < kSiteFields; ++f)
        if (const QString m = problem(SiteField(PublishVersion, f)); !m.isEmpty())
            return message(m, "SiteInfo", 0, f);
    for (int i = 1; i < kSiteTableCount; ++i) {
        const SiteTableRef& t = SiteTables()[i];
        const qsizetype n = sentRecords(t);
        for (qsizetype r = 0; r < n; ++r)
            for (qsizetype f = 0; f < t.table->at(r).size(); ++f)
                if (const QString m = problem(t.table->at(r).at(f)); !m.isEmpty())
                    return message(m, t.name, r, f);
    }
    return QString();
}

QString SiteSizeProblem(const QString& siteData)
{
    // Most sites are far below the bound: no need to count them.
    if (siteData.size() <= (Soap::kMaxResultBytes - DataAnswerBytes(QString())) / kMaxUploadedAnswerBytesPerUnit)
        return QString();
    const qsizetype bytes = UploadedDataAnswerBytes(siteData);
    if (bytes <= Soap::kMaxResultBytes)
        return QString();
    // A value's share of the answer, near enough to name the largest.
    qsizetype largest = -1;
    const char* table = "SiteInfo";
    qsizetype largestRecord = 0;
    qsizetype largestField = 0;
    const auto consider = [&](const QString& value, const char* name, qsizetype record, qsizetype field) {
        const qsizetype b = UploadedDataAnswerBytes(value);
        if (b <= largest)
            return;
        largest = b;
        table = name;
        largestRecord = record;
        largestField = field;
    };
    for (int f = 0; f < kSiteFields; ++f)
        consider(SiteField(PublishVersion, f), "SiteInfo", PublishVersion, f);
    for (int i = 1; i < kSiteTableCount; ++i) {
        const SiteTableRef& t = SiteTables()[i];
        const qsizetype n = sentRecords(t);
        for (qsizetype r = 0; r < n; ++r)
            for (qsizetype f = 0; f < t.table->at(r).size(); ++f)
                consider(t.table->at(r).at(f), t.name, r, f);
    }
    // Rounded so that a site over the bound never reads as within it.
    const auto kbUp = [](qsizetype b) { return QString::number((b + 1023) / 1024); };
    return QStringLiteral("抱歉！网站内容太多（%1 KB，最多 %2 KB），发布后将无法再次打开网站。"
                          "其中最大的一项在 %3（%4 KB），请您删减网站内容后再发布。")
        .arg(kbUp(bytes), QString::number(Soap::kMaxResultBytes / 1024),
             SiteValuePlace(table, largestRecord, largestField), kbUp(largest));
}

SiteSend SendSite()
{
    // The publish marks version 1 as published and its page build loads the
    // current category's fields into it. Unless the service takes the site,
    // version 1 must be as it was, or it would differ from the accepted
    // version although nothing was published.
    // A text that XML cannot carry would reach the service without the
    // characters the writer leaves out, and the check value, counted here,
    // would never match: the site is made fit first, in the tables, so that
    // what is kept is what is sent.
    FitSiteTables();
    const bool loaded = PublishVersion < SiteInfo.size();
    const QStringList before = SiteInfo.value(PublishVersion);
    const auto putBack = [&] {
        if (loaded && PublishVersion < SiteInfo.size())
            SiteInfo[PublishVersion] = before;
    };
    SiteSend result;
    if (PublishUnsettled()) {
        result.refusal = kUnsettled;
        return result;
    }
    // The site on the service is read while what is sent is built from the
    // tables: the reading's answer is decided on at the door, before
    // anything is sent. A publish refused before it leaves the reading unused.
    DoorRead door;
    try {
        result = sendVersionOne(door);
    } catch (...) {
        putBack();
        DiscardCopyOfSentSite();
        // Whether the request left is not known: its record stays, with an end.
        PublishRecord::EndAfterThrow();
        throw;
    }
    // A site taken in instead is what version 1 holds now.
    if (result.siteTakenIn)
        return result;
    if (!result.sent || !result.outcome.ok || !IsPlainSuccess(result.outcome.answer)) {
        putBack();
        DiscardCopyOfSentSite();
    } else {
        KeepCopyOfServiceSite(result.sentSite);
        SiteTablesCommitted();
    }
    return result;
}

namespace {

SiteSend sendVersionOne(DoorRead& door)
{
    SiteSend result;
    SetSiteField(PublishVersion, kPublishStateField, QStringLiteral("2"));
    result.refusal = SiteMarkerProblem();
    if (!result.refusal.isEmpty())
        return result;
    const QString data = CreateSiteData();
    // The same tables as the service keeps them, taken with them: the page
    // build below may load other values into version 1.
    result.sentSite = siteText(localMarks());
    result.refusal = SiteSizeProblem(data);
    if (!result.refusal.isEmpty())
        return result;
    bool complete = true;
    QString page = CreateSiteHtml(PublishVersion, PreviewFiles::None, &complete);
    // The generator has told the member what it could not build; a page with
    // a block missing is not put on the member's site.
    if (!complete)
        return result;
    // The page is built from fit tables; what else went into it is made fit
    // here, before its check value is counted.
    page = SiteText(page);
    page = withWireBrackets(page);
    const QString flag = SiteField(WorkingVersion, kPublishStateField) == QLatin1String("2") ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
    const QString token = PublishToken(page);
    // The upload made ready (its description fetched, its envelope built)
    // while the door's reading is answered and the record written: it
    // leaves only after both.
    const QList<QVariant> args{CurrentUser, QStringLiteral("K2"), LoginField(5), token, LoginField(6), LoginField(12),
                               LoginField(15), flag, data, page, QString(), AppVersion};
    Ahead<PreparedServiceCall> upload(
        [url = ServiceWsdlUrl(ServiceHost(HostRole::Site, LoginField(6)), QStringLiteral("shopwwwser002")), args] {
            return PrepareServiceCall(url, QStringLiteral("UploadWebsite"), args);
        });
    // On record before the request leaves: a program that ends while it
    // waits for the answer leaves the record for the next run. Written while
    // the door's reading is answered; a publish the door then stops never
    // left, and its record goes again (one ended in between leaves a record
    // the next run settles by reading the site, as one ended before its
    // request).
    const QString before = PublishRecord::KnownSite();
    const QString notWritten = PublishRecord::RecordBeforeSend(result.sentSite, before);
    SiteCheck check;
    try {
        check = CheckSiteAtDoor(door);
    } catch (...) {
        if (notWritten.isEmpty())
            PublishRecord::Drop();
        throw;
    }
    // Only over the site these tables were built on.
    if (!check.mayPublish) {
        if (notWritten.isEmpty())
            PublishRecord::Drop();
        result.refusal = check.refusal;
        result.siteTakenIn = check.adopted;
        return result;
    }
    if (!notWritten.isEmpty()) {
        // Without the record a run ended while it waits would forget a
        // publish that may still land and undo the next one: nothing leaves.
        result.refusal = QStringLiteral("这次的修改没有发布：发布前要先在本机记下这次发布，但%1。请您处理后再试一次。")
                             .arg(notWritten);
        return result;
    }
    result.outcome = SendServiceCall(upload.take());
    result.sent = true;
    if (!result.outcome.ok && result.outcome.outcomeUnknown) {
        PublishRecord::SettleNoAnswer(result, result.sentSite, before);
    } else {
        // Answered, or never sent: it will not land later.
        PublishRecord::Drop();
    }
    return result;
}

}  // namespace

bool SiteOnServiceKnown() { return !PublishRecord::KnownSite().isEmpty(); }

bool PublishGuard(const SiteTakenInTeller& tell)
{
    bool noDomain = LoginField(12).isEmpty();
    if (Forms::isLoaded(kBuilder))
        if (const QWidget* box = Forms::find(kBuilder, QStringLiteral("txtDomainName")))
            noDomain = !box->isHidden();
    if (noDomain) {
        MsgBox::info(kNoPublishDomain);
        return false;
    }
    const bool wasUnsettled = PublishUnsettled();
    if (!SettlePublish(tell))
        return false;
    if (wasUnsettled)
        SettledOverAnUnreadSite();
    return true;
}

QString UpdateWebsite()
{
    if (!PublishGuard({}))
        return QString();
    const SiteSend send = SendSite();
    if (!send.sent) {
        if (!send.refusal.isEmpty())
            MsgBox::info(send.refusal);
        return QString();
    }
    if (!send.outcome.ok) {
        ReportCallFailure(send.outcome);
        return QString();
    }
    return send.outcome.answer;
}

void TellNotPublished(const QString& answer, const QString& message)
{
    if (!answer.isEmpty() && !IsPlainSuccess(answer))
        MsgBox::info(message);
}

bool SiteDomainGuard()
{
    if (!LoginField(12).isEmpty())
        return true;
    MsgBox::info(kNoSiteDomain);
    Forms::showModal(QStringLiteral("frm注册域名"));
    return false;
}

void AcceptPublishedFields(const QList<int>& fields)
{
    SetSiteField(WorkingVersion, kPublishStateField, QStringLiteral("2"));
    for (int f : fields)
        SetSiteField(AcceptedVersion, f, SiteField(PublishVersion, f));
    // Left out, version 2 would differ from version 1 after a first publish
    // although the service holds version 1, and every window that publishes
    // only what changed would send the site again.
    SetSiteField(AcceptedVersion, kPublishStateField, SiteField(PublishVersion, kPublishStateField));
}
