/*
 * Follows a site template from the gallery's page text into the member's site. ReadTemplatePage
 * turns the text into a site row and a goods design, BuildTemplateVersion mixes that row with the
 * member's published one into the TemplateVersion row of SiteInfo, and ApplyTemplate publishes the
 * result together with the goods design. The build has to come before the apply, because the
 * template's row reaches ApplyTemplate only through SiteInfo. The first fixture tests the rules on
 * tables in memory, with values that name their source and index; the second works against the
 * local service.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "localservice/handlers/SiteTemplateGallery.h"
#include "platform/forms/Form.h"
#include "platform/http/Http.h"
#include "store/ServiceCall.h"
#include <QRegularExpression>
#include "platform/forms/MsgBox.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "website/TemplateApply.h"

namespace {

// A table in the gallery's wire form.
QString templateWireTable(const QString& name, const QList<QStringList>& rows)
{
    // A field ends in {/F}, a row in {//R}, and the table's name comes after its rows, closed by
    // {///T}. A table X with the single field <b> reads &x_;b&d_;{/F}{//R}X{///T}.
    QString text;
    for (const QStringList& row : rows) {
        for (QString field : row) {
            field.replace("<", "&x_;").replace(">", "&d_;");
            text += field + "{/F}";
        }
        text += "{//R}";
    }
    return text + name + "{///T}";
}

// The values carry their index, so t37 in a result tells that it came from the template and from
// which field.
QStringList templateRow(int fields)
{
    QStringList row;
    for (int i = 0; i < fields; ++i)
        row << QStringLiteral("t%1").arg(i);
    return row;
}

class TemplateRulesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        LoginInfo = QStringList(16, QString());
        // The member's picture folder, by which the rules tell the member's own pictures from
        // stock ones.
        LoginInfo[10] = "MyPics";
        SiteInfo = MakeTable(4, 372);
        for (int i = 0; i < 372; ++i)
            SiteInfo[PublishVersion][i] = QStringLiteral("m%1").arg(i);
    }
    void TearDown() override
    {
        ResetSiteModel();
        DataRootTest::TearDown();
    }
};

TEST_F(TemplateRulesTest, ThePageTextGivesTheTemplateOrSaysWhyNot)
{
    const QString site372 = templateWireTable("SiteInfo", {templateRow(372)});
    QStringList withMarkup = templateRow(372);
    withMarkup[37] = "<b>标题</b>";
    // Shorter than the 101 fields of a full goods design, so the reader has to pad it.
    QStringList mode(80, QString());
    mode[1] = "bg20";
    // A page fails without a SiteInfo row or with one of only 120 fields, while [[[]]] just means
    // that no choice was made. A missing goods design is no failure: its fields come back empty.
    // Of two marked texts the last one counts.
    const struct {
        const char* what;
        QString page;
        TemplatePageState state;
        int rowFields;
        QString field37, mode1, mode100;
    } cases[] = {
        {"empty page", "", TemplatePageState::Failed, 0, "", "", ""},
        {"nothing chosen", "选择[[[]]]模板", TemplatePageState::NotChosen, 0, "", "", ""},
        {"no SiteInfo", "{{{" + templateWireTable("GoodsAreaMode", {mode}) + "}}}", TemplatePageState::Failed, 0, "", "", ""},
        {"short row", "{{{" + templateWireTable("SiteInfo", {templateRow(120)}) + "}}}", TemplatePageState::Failed, 0, "", "", ""},
        {"no goods design", "x{{{" + site372 + "}}}y", TemplatePageState::Chosen, 372, "t37", "", ""},
        {"markup restored, last marks", "{{{old}}}{{{" + templateWireTable("SiteInfo", {withMarkup}) + "}}}",
         TemplatePageState::Chosen, 372, "<b>标题</b>", "", ""},
        {"short goods design padded", "{{{" + site372 + templateWireTable("GoodsAreaMode", {mode}) + "}}}",
         TemplatePageState::Chosen, 372, "t37", "bg20", ""},
        {"empty first field", "{{{" + templateWireTable("SiteInfo", {[] {
             // The row's text now begins with {/F}. If that empty field were dropped, t38 would
             // stand at index 37.
             QStringList r = templateRow(372);
             r[0].clear();
             return r;
         }()}) + "}}}",
         TemplatePageState::Chosen, 372, "t37", "", ""},
        {"long row kept whole", "{{{" + templateWireTable("SiteInfo", {templateRow(400)}) + "}}}",
         TemplatePageState::Chosen, 400, "t37", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateData data = ReadTemplatePage(c.page);
        EXPECT_EQ(data.state, c.state);
        EXPECT_EQ(data.siteRow.size(), c.rowFields);
        // The site row is empty in these states, so field 37 could not be read.
        if (c.state != TemplatePageState::Chosen)
            continue;
        EXPECT_EQ(data.siteRow[37], c.field37);
        ASSERT_EQ(data.goodsMode.size(), 101);
        EXPECT_EQ(data.goodsMode[1], c.mode1);
        EXPECT_EQ(data.goodsMode[100], c.mode100);
    }
    // A colour sent without its # comes back with one.
    QStringList coloured(101, QString());
    coloured[100] = "FF0000";
    EXPECT_EQ(ReadTemplatePage("{{{" + site372 + templateWireTable("GoodsAreaMode", {coloured}) + "}}}").goodsMode[100],
              "#FF0000");
}

TEST_F(TemplateRulesTest, TheTemplateVersionKeepsWhatTheMemberOwns)
{
    // Area 3: fields 31 (background) to 39 (links).
    const QString own = "http://pic.velmora.localhost/mypics/a.jpg";
    // The member's address has the folder as mypics where LoginInfo has MyPics, so the match must
    // ignore case. This address does not contain the folder.
    const QString stock = "http://static.velmora.localhost/stock/a.jpg";
    // Field 31 follows the background box and 32 to 35 the foreground box, but a box keeps only a
    // picture from the member's own folder. Fields 36 to 38 stay the member's when 36 holds text,
    // whatever the boxes say, and 39 stays in every case. So an own background with a stock
    // foreground and no text keeps just 31 and 39.
    const struct {
        const char* what;
        bool fgBox, bgBox;
        QString folder, background, foreground, stored;
        const char* expect;  // fields 31..39: m = the member's, t = the template's
    } cases[] = {
        {"boxes off, stored text", false, false, "MyPics", own, own, "html", "tttttmmmm"},
        {"boxes off, no stored text", false, false, "MyPics", own, own, "", "ttttttttm"},
        {"both boxes, own pictures", true, true, "MyPics", own, own, "html", "mmmmmmmmm"},
        {"both boxes, stock pictures", true, true, "MyPics", stock, stock, "", "ttttttttm"},
        {"own background, stock foreground", true, true, "MyPics", own, stock, "", "mtttttttm"},
        {"stock background, own foreground", true, true, "MyPics", stock, own, "", "tmmmmtttm"},
        {"no folder owns nothing", true, true, "", "http://x//a.jpg", "http://x//b.jpg", "", "ttttttttm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty folder name between two slashes would match the double slash before a.jpg, so a
        // member without a folder must count as owning no picture.
        LoginInfo[10] = c.folder;
        SiteInfo[PublishVersion][31] = c.background;
        SiteInfo[PublishVersion][32] = c.foreground;
        SiteInfo[PublishVersion][36] = c.stored;
        // A marker in the whole row, so that a field the build skips cannot pass with an older
        // value.
        SiteInfo[TemplateVersion] = QStringList(372, "stale");
        TemplateKeep keep;
        keep.foreground = c.fgBox;
        keep.background = c.bgBox;
        BuildTemplateVersion(templateRow(372), keep);
        for (int f = 31; f <= 39; ++f) {
            SCOPED_TRACE(f);
            // The letter at f - 31 belongs to field f: index 5 is field 36.
            const bool member = c.expect[f - 31] == 'm';
            EXPECT_EQ(SiteInfo[TemplateVersion][f], member ? SiteInfo[PublishVersion][f] : QStringLiteral("t%1").arg(f));
        }
        // These three stay the member's in all the cases, while 0 and 331 come from the template.
        for (int f : {336, 337, 340})
            EXPECT_EQ(SiteInfo[TemplateVersion][f], QStringLiteral("m%1").arg(f));
        EXPECT_EQ(SiteInfo[TemplateVersion][0], "t0");
        EXPECT_EQ(SiteInfo[TemplateVersion][331], "t331");
    }
}

TEST_F(TemplateRulesTest, MusicIsKeptWhereTheMemberSetItAndShortOrLongRowsAreBounded)
{
    // Two music fields are left empty to show the difference between a field the member set and
    // one that is free for the template.
    SiteInfo[PublishVersion][342] = "";
    SiteInfo[PublishVersion][345] = "";
    // With music kept, a set field stays and an empty one takes the template's, hence t at 342 and
    // 345. A row of 335 fields ends at index 334, so there the music fields come from the member
    // even with the box off, empty ones included.
    const struct {
        const char* what;
        bool music;
        int rowFields;
        const char* expect;  // fields 341..346
    } cases[] = {
        {"music kept", true, 372, "mtmmtm"},
        {"music not kept", false, 372, "tttttt"},
        {"row ends at 335", false, 335, "m-mm-m"},  // '-' the member's empty value
        {"row of 400", true, 400, "mtmmtm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateKeep keep;
        keep.music = c.music;
        BuildTemplateVersion(templateRow(c.rowFields), keep);
        // The version has the site's 372 fields whether the template's row is longer or shorter.
        ASSERT_EQ(SiteInfo[TemplateVersion].size(), 372);
        for (int f = 341; f <= 346; ++f) {
            SCOPED_TRACE(f);
            const char e = c.expect[f - 341];
            EXPECT_EQ(SiteInfo[TemplateVersion][f],
                      e == 't' ? QStringLiteral("t%1").arg(f) : e == 'm' ? QStringLiteral("m%1").arg(f) : QString());
        }
        EXPECT_EQ(SiteInfo[TemplateVersion][371], c.rowFields > 371 ? "t371" : "m371");
        EXPECT_EQ(SiteInfo[TemplateVersion][334], "t334");
    }
}

TEST_F(TemplateRulesTest, GoodsAreasTakeTheTemplatesDesignOverEveryCategory)
{
    QStringList mode(101, QString());
    for (int f = 1; f <= 70; ++f)
        mode[f] = QStringLiteral("g%1").arg(f);
    mode[5] = "12";  // area 20's code, shorter than four characters
    mode[100] = "#00FF00";
    // The values name category and field, as c1.7 does, so a mix-up between records would show.
    const auto member = [](int category) {
        QStringList r(132, QString());
        for (int f = 0; f < 132; ++f)
            r[f] = QStringLiteral("c%1.%2").arg(category).arg(f);
        if (category == 1)
            r[6].clear();  // area 20 has no stored text in category 1
        return r;
    };
    // The third case is the one with applying off, where a short code is left as it came.
    const struct {
        bool fgBox, bgBox, applying;
    } cases[] = {{false, false, true}, {true, true, true}, {false, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("fg %1 bg %2 applying %3").arg(c.fgBox).arg(c.bgBox).arg(c.applying).toStdString());
        TemplateKeep keep;
        keep.foreground = c.fgBox;
        keep.background = c.bgBox;
        for (int category : {0, 1}) {
            SCOPED_TRACE(category);
            const QStringList before = member(category);
            QStringList record = before;
            // The record is changed in place, so the member's values are compared from the copy.
            ApplyGoodsKeepRules(record, mode, keep, c.applying);
            // Seven areas of ten fields each start at 1, 11 and so on up to 61, the first being
            // area 20. Unlike in the site record, the box alone decides here, without asking whose
            // picture it is.
            for (int j = 1; j <= 61; j += 10) {
                SCOPED_TRACE(j);
                EXPECT_EQ(record[j], c.bgBox ? before[j] : mode[j]);
                for (int f = j + 1; f <= j + 3; ++f)
                    EXPECT_EQ(record[f], c.fgBox ? before[f] : mode[f]);
                // When applying, a template code under four characters gets a 1 in front: 12
                // becomes 112 in area 20, and g15 becomes 1g15 in the next area. A kept foreground
                // keeps the member's code unaltered.
                const QString code = c.fgBox ? before[j + 4]
                                             : (c.applying && mode[j + 4].size() < 4 ? "1" + mode[j + 4] : mode[j + 4]);
                EXPECT_EQ(record[j + 4], code);
                // The first of the three fields decides for all of them. In category 1 field 6 is
                // empty, so 6 to 8 come from the template although the member has values in 7 and
                // 8.
                const bool stored = !before[j + 5].isEmpty();
                for (int f = j + 5; f <= j + 7; ++f)
                    EXPECT_EQ(record[f], stored ? before[f] : mode[f]);
                EXPECT_EQ(record[j + 8], mode[j + 8]);
            }
            // The colour is the template's whatever the boxes say. The category's name in field 0
            // and the fields beyond the areas and the colour stay the member's.
            EXPECT_EQ(record[100], "#00FF00");
            EXPECT_EQ(record[0], before[0]);
            EXPECT_EQ(record[71], before[71]);
            EXPECT_EQ(record[131], before[131]);
        }
    }
}

class TemplateServiceTest : public DemoServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        QDir().mkpath(UserDataPath + "/temp");
        ASSERT_TRUE(DownloadSite());
        // The tests below expect 99 after an apply and 0 after a refusal, so no value from an
        // earlier test may remain.
        DialogResult = 0;
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
    // The logged requests whose subject contains UploadWebsite. Their number since the log was
    // last cleared tells how often the site was published.
    QStringList uploads() { return service->requestLog().subjects().filter("UploadWebsite"); }
};

TEST_F(TemplateServiceTest, ApplyPublishesOnceThenFindsNothingChanged)
{
    // Starting from the published row, only the fields set here can differ. Field 336 is among
    // them to show that the member's value survives.
    QStringList row = SiteInfo[PublishVersion];
    row[1] = "http://static.velmora.localhost/template/banner.jpg";
    row[331] = "#123456";
    row[336] = "template.example";
    QStringList mode(101, QString());
    mode[100] = "ABCDEF";
    const QString before336 = SiteInfo[PublishVersion][336];

    // The same template is applied twice. The second build equals what is already published, so it
    // must report no change and upload nothing. Clearing the log gives each round its own count.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        service->requestLog().clear();
        BuildTemplateVersion(row, TemplateKeep{});
        const TemplateApplyResult result = ApplyTemplate(mode, TemplateKeep{}, SiteBase::now());
        EXPECT_EQ(result, round == 0 ? TemplateApplyResult::Applied : TemplateApplyResult::Unchanged);
        EXPECT_EQ(uploads().size(), round == 0 ? 1 : 0);
        EXPECT_EQ(SiteInfo[WorkingVersion][1], row[1]);
        EXPECT_EQ(SiteInfo[AcceptedVersion][331], "#123456");
        EXPECT_EQ(SiteInfo[WorkingVersion][336], before336);
        // Field 100 of the goods design ends up in site field 335, with the # added.
        for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
            EXPECT_EQ(SiteInfo[v][335], "#ABCDEF");
        EXPECT_EQ(GoodsAreaMode[0][100], "#ABCDEF");
    }
    EXPECT_EQ(DialogResult, 99);
    // The service's copy is read too, because the tables in memory could look right even if the
    // upload had carried something else.
    const localservice::StoredSite stored = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
    EXPECT_TRUE(stored.recordText.contains("banner.jpg"));
}

TEST_F(TemplateServiceTest, ARefusedApplyPutsTheMembersSiteBack)
{
    // Copied before the build, since BuildTemplateVersion writes into SiteInfo as well. For that
    // reason the versions are compared one by one below and the template's own row is left out.
    const Table site = SiteInfo, areas = GoodsArea, mode = GoodsAreaMode;
    service->faults().add(localservice::Fault{localservice::Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    QStringList row = SiteInfo[PublishVersion];
    row[1] = "http://static.velmora.localhost/template/banner.jpg";
    QStringList templateMode(101, QString());
    templateMode[100] = "#ABCDEF";
    BuildTemplateVersion(row, TemplateKeep{});
    EXPECT_EQ(ApplyTemplate(templateMode, TemplateKeep{}, SiteBase::now()), TemplateApplyResult::Refused);
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
        EXPECT_EQ(SiteInfo[v], site[v]);
    EXPECT_EQ(GoodsArea, areas);
    EXPECT_EQ(GoodsAreaMode, mode);
    EXPECT_EQ(DialogResult, 0);
}

TEST_F(TemplateServiceTest, TheGalleryOffersWholeSiteDesigns)
{
    const Http::Response page = Http::get("http://" + ServiceHost(FixedHost::Pages) + "/shop/mb01/mb001.aspx");
    const QString html = QString::fromUtf8(page.body);
    // As delivered the page says that nothing is chosen, so the designs have to be taken from the
    // entries' attributes.
    ASSERT_TRUE(html.contains("[[[]]]"));
    static const QRegularExpression idAttribute("data-id=\"([^\"]*)\"");
    QStringList goodsColours;
    for (auto it = idAttribute.globalMatch(html); it.hasNext();) {
        QString id = it.next().captured(1);
        // The ampersand is restored last. Done first, it would turn text escaped as &amp;lt; into
        // < instead of &lt;.
        id.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        const TemplateData data = ReadTemplatePage("{{{" + id + "}}}");
        ASSERT_EQ(data.state, TemplatePageState::Chosen);
        EXPECT_EQ(data.siteRow.size(), 372);
        EXPECT_TRUE(data.siteRow[1].contains("/banner.jpg"));
        goodsColours << data.goodsMode[100];
    }
    // The third design has no goods colour, and an empty colour must stay empty rather than become
    // a lone #.
    EXPECT_EQ(goodsColours, (QStringList{"#6AAF4A", "#2F6FB0", ""}));
}

// Every design of the gallery's entries, read as the chooser reads a click.
QList<TemplateData> galleryDesigns()
{
    // Fatal assertions need a function that returns nothing, so a page that did not load just
    // gives an empty list here and the caller checks the count.
    const Http::Response page = Http::get("http://" + ServiceHost(FixedHost::Pages) + "/shop/mb01/mb001.aspx");
    const QString html = QString::fromUtf8(page.body);
    static const QRegularExpression idAttribute("data-id=\"([^\"]*)\"");
    QList<TemplateData> designs;
    for (auto it = idAttribute.globalMatch(html); it.hasNext();) {
        QString id = it.next().captured(1);
        id.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        designs << ReadTemplatePage("{{{" + id + "}}}");
    }
    return designs;
}

TEST_F(TemplateServiceTest, TheGallerysSwitchSpoilsEveryDesign)
{
    using localservice::SiteTemplateFault;
    // A missing or short site row makes a design unusable, while a missing goods design only
    // leaves its fields empty. None comes last, which also shows that the gallery recovers from
    // the faults before it.
    const struct {
        SiteTemplateFault fault;
        TemplatePageState state;
        bool goodsDesign;
    } cases[] = {
        {SiteTemplateFault::NoSiteRow, TemplatePageState::Failed, false},
        {SiteTemplateFault::ShortSiteRow, TemplatePageState::Failed, false},
        {SiteTemplateFault::NoGoodsDesign, TemplatePageState::Chosen, false},
        {SiteTemplateFault::None, TemplatePageState::Chosen, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        localservice::SetSiteTemplateFault(service->state(), c.fault);
        EXPECT_EQ(localservice::SiteTemplateFaultOf(service->state()), c.fault);
        const QList<TemplateData> designs = galleryDesigns();
        ASSERT_EQ(designs.size(), 3);
        for (const TemplateData& d : designs)
            EXPECT_EQ(d.state, c.state);
        if (c.state == TemplatePageState::Chosen) {
            EXPECT_EQ(designs[0].siteRow.size(), 372);
            // Only the first design is checked, because the third has no goods colour even without
            // a fault.
            EXPECT_EQ(designs[0].goodsMode.value(100).isEmpty(), !c.goodsDesign);
        }
    }
    localservice::SetSiteTemplateFault(service->state(), SiteTemplateFault::None);
}

} // namespace
