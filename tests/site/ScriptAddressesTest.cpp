// Addresses of the site's data that the service sent, written into the pages:
// one that would run script when followed or loaded is written as no
// address in the published home page and every preview page, while a web
// address stays as it was. A conforming HTML reader reads the pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "PageAddresses.h"
#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/AreaPages.h"
#include "site/DesignerPages.h"
#include "site/GoodsCategories.h"
#include "site/HomePage.h"
#include "site/ModuleAreas.h"

namespace {

// The "&" is a character HTML escapes inside attribute values, so a page that mangled the query
// would not give this same address back to the reader.
const QString kWebAddress = QStringLiteral("http://ok.example.test/a.jpg?x=1&y=2");

class ScriptAddressTest : public SitePageTest {
protected:
    // The base set-up resets the site model, so the category tables have to be filled after it.
    // Each gets two records: one named category and an empty spare behind it.
    void SetUp() override
    {
        SitePageTest::SetUp();
        GoodsArea = MakeTable(2, 132);
        GoodsArea[0][0] = QStringLiteral("新品");
        GoodsType = MakeTable(2, 3);
        GoodsType[0][0] = QStringLiteral("新品");
        CurrentGoodsType = 0;
    }

    // The published page, and every preview page the same build writes.
    static QString publishedAndPreviewPages()
    {
        // SitePagePath gives the path of one page; dropping its last part leaves the folder that
        // holds the pages.
        QDir temp(SitePagePath(QStringLiteral("x")).section(QLatin1Char('/'), 0, -2));
        // The helper runs once for each field and address, so a preview page left by the previous
        // round would be read as this round's.
        for (const QString& name : temp.entryList({QStringLiteral("*.html")}, QDir::Files))
            temp.remove(name);
        bool complete = false;
        // The published page comes back as the return value, while the preview pages land in the
        // folder as files. That is why the folder is listed again after the build.
        QString pages = CreateSiteHtml(PublishVersion, PreviewFiles::Write, &complete);
        EXPECT_TRUE(complete);
        for (const QString& name : temp.entryList({QStringLiteral("*.html")}, QDir::Files))
            pages += QStringLiteral("\r") + CodePage::decode(readFileBytes(temp.filePath(name)));
        return pages;
    }
};

// Each field is paired with each address, the pages are built for every pair, and all the results
// are checked together at the end.
TEST_F(ScriptAddressTest, SiteFieldsReachNoPageAsAScript)
{
    // Sets the field in both the working and the publish version, so the address is there
    // whichever of the two a page is built from.
    const auto both = [](int field, const QString& value) {
        for (int v : {WorkingVersion, PublishVersion})
            SetSiteField(v, field, value);
    };
    // Site fields come in tens: area n starts at 10n + 1 and its foreground is one further on.
    // Field 12 is thus the foreground of area 1, 22 that of area 2 and 92 that of area 9, while
    // 301 and 311 are the first fields of areas 30 and 31.
    const struct {
        const char* what;
        std::function<void(const QString&)> set;
    } fields[] = {
        {"banner background", [&](const QString& a) { both(1, a); }},
        {"area foreground picture",
         [&](const QString& a) {
             both(12, a);
             both(13, "120");
             both(14, "120");
         }},
        {"area foreground link",
         [&](const QString& a) {
             // The picture is a plain web address here, so the link is the only place where the
             // address under test stands. The two commas leave the other parts of the link field
             // empty.
             both(12, "http://pictures.example.test/f.jpg");
             both(19, a + ",,");
         }},
        {"area Flash foreground", [&](const QString& a) { both(92, a + "#m.swf"); }},
        {"album-module area foreground", [&](const QString& a) { both(22, a); }},
        {"music area background and foreground",
         [&](const QString& a) {
             both(41, a);
             both(42, a);
         }},
        {"background sound",
         [&](const QString& a) {
             both(341, a);
             both(342, "0");
             both(343, "0");
         }},
        {"music player",
         [&](const QString& a) {
             both(341, a);
             both(342, "0");
             // Only this value differs from the background sound above: "1" in field 343 asks for
             // the player.
             both(343, "1");
         }},
        {"goods side bars", [&](const QString& a) {
             both(301, a);
             both(311, a);
         }},
        {"goods section foreground and background",
         [&](const QString& a) {
             // Column k of the goods area stands for site field 200 + k, so column 21 is field
             // 221, where area 22 starts.
             GoodsArea[0][21] = a;  // area 22's background
             GoodsArea[0][22] = a;  // and its foreground
         }},
    };
    QList<WrittenPage> written;
    for (const auto& f : fields) {
        for (const QString& value : AddressesToWrite(kWebAddress)) {
            // Starts every round from blank fields, so an address set by an earlier entry cannot
            // turn up in these pages. The category's name has to be put back as well, because the
            // whole record is replaced.
            SiteInfo = MakeTable(4, 372);
            GoodsArea[0] = QStringList(132);
            GoodsArea[0][0] = QStringLiteral("新品");
            f.set(value);
            const bool flash = QString::fromUtf8(f.what) == QLatin1String("area Flash foreground");
            // The last value is the address expected to survive: the web address, with "#m.swf"
            // after it for Flash. It is empty for every other address.
            written.append({std::string(f.what) + ": " + value.toStdString(), publishedAndPreviewPages(),
                            value == kWebAddress ? (flash ? value + "#m.swf" : value) : QString()});
        }
    }
    // The footer's bookmark command is the page's own, not the site data's.
    ExpectNoScriptAddresses(written, {QStringLiteral("a href=javascript:addBookmark(")});
}

// A refused address leaves nothing behind: the fragment, the page and the
// layer rules are those of an empty address.
TEST_F(ScriptAddressTest, ARefusedAddressIsWrittenAsAnEmptyOne)
{
    // The cases set the address at offset 1 for the album-module areas and at offset 0 for the
    // side bars; area 15 starts at 151, so its address goes into field 152.
    const struct {
        const char* what;
        int area;
        int field;     // the address's offset in the area's fields
        bool module;   // an album-module area
        const char* text;  // the area's stored text layer
    } cases[] = {
        {"album-module foreground alone", 2, 1, true, ""},
        {"album-module foreground under a text", 5, 1, true, "文字"},
        {"album-module foreground of area 15", 15, 1, true, ""},
        {"goods side bar, left", 30, 0, false, ""},
        {"goods side bar, right", 31, 0, false, ""},
    };
    for (const auto& c : cases) {
        const int base = GetAreaFieldBase(c.area);
        // Builds one area from a blank site and returns the three places where an address could
        // leave a trace: the fragment, the layer rules and the area's page file. A page that does
        // not exist reads as empty text.
        const auto written = [&](const QString& address) {
            SiteInfo = MakeTable(4, 372);
            SetSiteField(WorkingVersion, base + c.field, address);
            SetSiteField(WorkingVersion, base + 2, "100");
            SetSiteField(WorkingVersion, base + 3, "40");
            SetSiteField(WorkingVersion, base + 5, QString::fromUtf8(c.text));
            // The layer rules are shared state outside the fragment; left uncleared, rules from an
            // earlier build would show up as a difference.
            LayerCss.clear();
            const QString fragment = c.module ? CreateModuleAreaHtml(c.area, WorkingVersion)
                                              : CreateAreaHtml(c.area, WorkingVersion);
            return QStringList{fragment, LayerCss, CodePage::decode(pageBytes(QString::number(c.area)))};
        };
        // The result for an empty address is taken with the same sizes and text, so the address is
        // the only thing that can make a later result differ.
        const QStringList none = written(QString());
        for (const char* address : kScriptAddresses) {
            SCOPED_TRACE(std::string(c.what) + ": " + address);
            EXPECT_EQ(written(QString::fromUtf8(address)), none);
        }
    }
}

TEST_F(ScriptAddressTest, DesignerPagesAndCategoryMenusWriteNoScript)
{
    // These builders return their page directly, so each entry is a function from an address to a
    // page and no site tables are involved. The two picture-page entries differ only in the fourth
    // argument, 0 for background and 1 for picture.
    ExpectNoScriptAddresses(
        {
            {"designer background",
             [](const QString& a) {
                 DesignerValues v;
                 v.area = "1";
                 v.background = a;
                 return CreateViewHtml(v);
             }},
            {"designer foreground and its link",
             [](const QString& a) {
                 DesignerValues v;
                 v.area = "1";
                 v.foreground = a;
                 v.links = a + ",,";
                 return CreateViewHtml(v);
             }},
            {"designer album-module foreground",
             [](const QString& a) {
                 DesignerValues v;
                 // Area 5 is an album-module area, unlike area 1 above, so the address goes
                 // through the other kind of foreground.
                 v.area = "5";
                 v.foreground = a;
                 v.background = a;
                 return CreateViewHtml(v);
             }},
            {"picture page as background", [](const QString& a) { return CreateCutPicHtml(a, 100, 50, 0, false); }},
            {"picture page as picture", [](const QString& a) { return CreateCutPicHtml(a, 100, 50, 1, false); }},
            {"category menu link",
             [](const QString& a) { return CategoryMenuHtml({{QStringLiteral("新品"), a}}); }},
        },
        kWebAddress);
}

}  // namespace
