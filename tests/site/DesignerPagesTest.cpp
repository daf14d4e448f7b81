// The area designer's preview and capture pages, written out by hand from
// the page's lines: the layer order and where the alignment goes, Flash with
// and without its transparent mode, the areas with generated text of their
// own, the music block, the album-module previews, and the capture page.
#include <gtest/gtest.h>

#include "SiteFixture.h"
#include "platform/text/CodePage.h"
#include "site/DesignerPages.h"
#include "site/StyleStrings.h"

namespace {

// The pages separate their lines with a bare carriage return, without a line feed.
const QString CR = QStringLiteral("\r");

// Puts CR between the lines but none after the last, so a joined block can be set into a line of
// another block.
QString lines(const QStringList& l) { return l.join(CR); }

// The preview page's fixed lines around what a case sets.
QString previewPage(const QString& rule, int w, int h, const QString& cellAttributes, const QString& content,
                    const QString& extraRow = QString())
{
    // An empty rule still takes up a line of its own before the closing "-->". The cell's height
    // is followed by a blank already, so attributes that bring a leading blank of their own give
    // two. The extra row is glued to "  </tr>" without a CR.
    return lines({"<html>", "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
                  "<title>Velmora[velmora.localhost:8710]</title>", "<style type=\"text/css\">",
                  "<!--", "body {", "    margin-left: 0px;", "    margin-top: 0px;", "    margin-right: 0px;",
                  "    margin-bottom: 0px;", "}", "img{border:0}", "a:link{text-decoration: none}",
                  "a:hover{text-decoration: none}", rule, "-->", "</style></head>", "<body>",
                  QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(w), "  <tr>",
                  QStringLiteral("    <td height=\"%1\" ").arg(h) + cellAttributes + ">", "      " + content, "    </td>",
                  "  </tr>" + extraRow, "</table>", "</body>", "</html>"});
}

// The page of the areas with an album frame: it has two rule lines in place of one, lacks the img
// and link rules, and takes no extra row. With a single layer the second rule is passed empty and
// leaves an empty line.
QString modulePage(const QString& rule1, const QString& rule2, int w, int h, const QString& cellAttributes,
                   const QString& content)
{
    return lines({"<html>", "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
                  "<title>Velmora[velmora.localhost:8710]</title>", "<style type=\"text/css\">",
                  "<!--", "body {", "    margin-left: 0px;", "    margin-top: 0px;", "    margin-right: 0px;",
                  "    margin-bottom: 0px;", "}", rule1, rule2, "-->", "</style></head>", "<body>",
                  QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(w), "  <tr>",
                  QStringLiteral("    <td height=\"%1\" ").arg(h) + cellAttributes + ">", "      " + content, "    </td>",
                  "  </tr>", "</table>", "</body>", "</html>"});
}

// The id is both the selector's number and the z-index, so a layer with a higher number lies in
// front.
QString layerRule(int id, int w, int h)
{
    return lines({QStringLiteral("#Layer%1 {").arg(id), "    position:absolute;", QStringLiteral("    width:%1px;").arg(w),
                  QStringLiteral("    height:%1px;").arg(h), QStringLiteral("    z-index:%1;").arg(id), "}"});
}

// The movie and the size are written twice, on the object and on the embed inside it. The first
// line brings six blanks of its own, which come on top of the six that the page puts before any
// content.
QString flash(const QString& movie, const QString& w, const QString& h, bool transparent)
{
    const QString size = "width=\"" + w + "\" height=\"" + h + "\"";
    QStringList l{"      <object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://static.velmora."
                  "localhost:8710/pub/shockwave/cabs/flash/swflash.cab#version=7,0,19,0\" " +
                      size + ">",
                  "         <param name=\"movie\" value=\"" + movie + "\" />",
                  "         <param name=\"quality\" value=\"high\" />",
                  "         <param name=\"allowScriptAccess\" value=\"never\">",
                  "         <param name=\"allowNetworking\" value=\"none\">",
                  "         <param name=\"allowFullScreen\" value=\"false\">"};
    // Transparency adds just this line, between the allowFullScreen parameter and the embed; the
    // embed tag itself is the same in both cases.
    if (transparent)
        l << "         <param name=\"wmode\" value=\"transparent\">";
    // "+" binds tighter than "<<", so the whole embed tag becomes one list item and thus one line.
    l << "         <embed src=\"" + movie +
             "\" quality=\"high\" pluginspage=\"http://static.velmora.localhost:8710/go/getflashplayer\" "
             "type=\"application/x-shockwave-flash\" " +
             size + "></embed>"
      << "      </object>";
    return lines(l);
}

// Already HTML: the pages are expected to show it as it stands, not escaped.
const QString kText = QStringLiteral("<p>字</p>");

class DesignerPagesTest : public SitePageTest {
protected:
    // Gives the values the cases share, and each case then changes what it is about. The
    // foreground stays 120 by 60 whatever the area measures, so the expected pages show which of
    // the two sizes was used where.
    static DesignerValues values(const char* area, int w, int h)
    {
        DesignerValues v;
        v.area = QString::fromUtf8(area);
        v.width = QString::number(w);
        v.height = QString::number(h);
        v.foregroundWidth = "120";
        v.foregroundHeight = "60";
        v.textLayer = kText;
        // Separate from the text itself: cases set it to true and leave kText in place, and the
        // text must then not appear.
        v.textBlank = false;
        return v;
    }
    // Compares the bytes in the pages' code page, but prints both texts as UTF-8 so that a failure
    // can be read.
    static void expectPage(const QString& actual, const QString& expected)
    {
        EXPECT_EQ(CodePage::encode(actual), CodePage::encode(expected))
            << actual.toStdString() << "\n--- expected ---\n" << expected.toStdString();
    }
};

TEST_F(DesignerPagesTest, PictureAreasWithTheirTextLayer)
{
    // Only the first address of the links value becomes the picture's link, and its & is written
    // as &amp;.
    const QString img = "      <a href=\"http://shop.example/?a=1&amp;b=2\" target=\"_blank\"><img src=\"http://img.example/f.jpg\" "
                        "width=\"120\" height=\"60\" /></a>";
    // With the text below, the layer holds the foreground in a table of the area's size and the
    // text follows outside it. The alignment moves from the page's cell to this table's cell,
    // directly after the height with no blank between.
    const QString tableBelow = lines({"<div id=\"Layer10\"><table width=\"150\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
                                      "  <tr>",
                                      "    <td width=\"150\" height=\"100\"align=\"left\" valign=\"top\">" + img + "</td>",
                                      "  </tr>", "</table></div>", kText});
    const struct {
        const char* what;
        // 1 puts the text in the layer and before the foreground; 0 puts the foreground in the
        // layer and the text after it.
        int order;
        bool blank;
        // When empty, the page's cell must get no background attribute at all.
        const char* background;
        QString expected;
    } cases[] = {
        {"text above: the page cell carries the alignment", 1, false, "",
         previewPage(layerRule(10, 150, 100), 150, 100, "align=\"left\" valign=\"top\"",
                     "<div id=\"Layer10\">" + kText + "</div>" + CR + img)},
        {"text below: the alignment follows the height without a blank", 0, false, "http://img.example/b.jpg",
         previewPage(layerRule(10, 150, 100), 150, 100, " background=\"http://img.example/b.jpg\"", tableBelow)},
        {"blank text: the foreground alone, no layer", 1, true, "", previewPage("", 150, 100, "", img)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerValues v = values("10", 150, 100);
        v.foreground = "http://img.example/f.jpg";
        // The entries are separated by commas, with one after the last too. The second address
        // must not turn up in the expected pages.
        v.links = "http://shop.example/?a=1&b=2,http://text.example/,";
        // With both positions at 1 the pages say valign "top" and align "left". The last case
        // expects neither: with blank text the foreground stands alone and no alignment is
        // written.
        v.verticalPosition = 1;
        v.horizontalPosition = 1;
        v.textOrderPosition = c.order;
        v.textBlank = c.blank;
        v.background = QString::fromUtf8(c.background);
        expectPage(CreateViewHtml(v), c.expected);
    }
}

TEST_F(DesignerPagesTest, TextAloneAndFlash)
{
    const struct {
        const char* what;
        const char* foreground;
        bool transparent;
        bool blank;
        QString expected;
    } cases[] = {
        {"text without a foreground", "", false, false, previewPage("", 950, 25, "", kText)},
        {"opaque Flash with blank text", "a.SWF", false, true,
         previewPage("", 950, 25, "", flash("a.SWF", "120", "60", false))},
        {"transparent Flash with blank text", "a.SWF", true, true,
         previewPage("", 950, 25, "", flash("a.SWF", "120", "60", true))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerValues v = values("3", 950, 25);
        // The extension is in capitals, and the file must still be taken for Flash.
        v.foreground = QString::fromUtf8(c.foreground);
        v.flashTransparent = c.transparent;
        v.textBlank = c.blank;
        // A link is set in each case, yet no anchor is expected: neither the text alone nor a
        // Flash movie is wrapped in one.
        v.links = "http://ignored.example/,";
        expectPage(CreateViewHtml(v), c.expected);
    }
}

TEST_F(DesignerPagesTest, AreasWithTextOfTheirOwn)
{
    // The areas' stored texts are read from the published record, area 26 at field 266 and area 6
    // at field 66. The music fields 341 to 343 are set in the working record, which is also the
    // one passed to CreateTextHtml below.
    SiteInfo[PublishVersion][266] = "<b>二十六</b>";
    SiteInfo[PublishVersion][66] = "<b>六</b>";
    SiteInfo[WorkingVersion][341] = "http://music.example/a.mp3";
    SiteInfo[WorkingVersion][342] = "0";
    SiteInfo[WorkingVersion][343] = "1";
    const QString img = "      <img src=\"http://img.example/f.jpg\" width=\"120\" height=\"60\" />";

    // Area 26 with a blank text box is layered with its stored text, above.
    DesignerValues v = values("26", 200, 80);
    v.foreground = "http://img.example/f.jpg";
    // The designer's text is still kText here, so the page must pass it over and take the stored
    // one.
    v.textBlank = true;
    expectPage(CreateViewHtml(v), previewPage(layerRule(26, 200, 80), 200, 80, "",
                                              "<div id=\"Layer26\"><b>二十六</b></div>" + CR + img));

    // Area 6 shows its stored text, not the designer's; without a foreground no layer.
    v = values("6", 200, 80);
    expectPage(CreateViewHtml(v), previewPage("", 200, 80, "", "<b>六</b>"));

    // Area 3 with blank text and a foreground: no layer, unlike area 26.
    v = values("3", 200, 80);
    v.foreground = "http://img.example/f.jpg";
    v.textBlank = true;
    expectPage(CreateViewHtml(v), previewPage("", 200, 80, "", img));

    // Area 4 with music on shows the music block (player not starting itself).
    v = values("4", 300, 200);
    // The expected block comes from CreateTextHtml itself, so this proves only that the page takes
    // it over unchanged. The check on autostart after it is the one that looks at what the block
    // says.
    expectPage(CreateViewHtml(v), previewPage("", 300, 200, "", CreateTextHtml(WorkingVersion, "0")));
    EXPECT_TRUE(CreateViewHtml(v).contains("autostart=\"false\""));
}

TEST_F(DesignerPagesTest, TheTenPictureAreaAndTheBars)
{
    DesignerValues v = values("15", 950, 120);
    v.background = "http://img.example/b15.jpg";
    // Must not show: this area has room only for the album frame, and the designer's text is left
    // out as well.
    v.foreground = "http://img.example/never.jpg";
    // The table and frame keep their widths of 690 and 600 in an area 950 wide, while the table
    // cell takes the area's height of 120. The album's name in k2 is percent-encoded from the code
    // page's bytes, not from UTF-8.
    expectPage(CreateViewHtml(v),
               previewPage("", 950, 120, " background=\"http://img.example/b15.jpg\"",
                           lines({"<table width=\"690\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>",
                                  "    <td width=\"690\" height=\"120\" align=\"center\" valign=\"middle\"><iframe "
                                  "src=\"http://static.velmora.localhost:8710/photolist10.aspx?k1=k1001&k2=dadivir%CD%F8%B5%EA%B9%D9%CD%F8%CA%AE%CD%BC"
                                  "%B9%F6%B6%AF&k3=www1001\" width=\"600\" height=\"100\" frameborder=\"0\"  "
                                  "scrolling=\"No\"></iframe></td>",
                                  "  </tr>", "</table>"})));
    // Without this login field the frame's k1 falls back to "demo".
    LoginInfo[11].clear();
    EXPECT_TRUE(CreateViewHtml(v).contains("?k1=demo&"));

    for (const char* bar : {"30", "31"}) {
        SCOPED_TRACE(bar);
        v = values(bar, 1000, 30);
        v.background = "http://img.example/bar.jpg";
        // The bars repeat their background in a second row, 50 high whatever the area's height.
        // The text stands in the cell without a layer, as there is no foreground.
        expectPage(CreateViewHtml(v), previewPage("", 1000, 30, " background=\"http://img.example/bar.jpg\"", kText,
                                                  "<tr><td height=\"50\" background=\"http://img.example/bar.jpg\"></td></tr>"));
    }
}

TEST_F(DesignerPagesTest, AlbumModuleAreas)
{
    // The frame is 40 high in an area of 50, with one blank before "scrolling". Area 24's frame
    // below has the area's full height and two blanks there.
    const QString frame2 = "<iframe src=\"http://frm1001.velmora.localhost:8710/photo6list001.aspx?k1=k1001&k2=dadivir%CD%F8%B5%EA%B9%D9%CD%F8"
                           "%C1%F9%CD%BC%B9%F6%B6%AF&k3=www1001&k4=0\" width=\"300\" height=\"40\" frameborder=\"0\" scrolling=\"No\"></iframe>";
    const QString frame24 = "<iframe src=\"http://frm1001.velmora.localhost:8710/photoslide003.aspx?k1=k1001&k2=dadivir%D0%AC%D7%D3%C8%FD%CD%BC"
                            "%B9%F6%B6%AF_%CF%C2&k3=www1001&k4=0\" width=\"100\" height=\"440\" frameborder=\"0\"  scrolling=\"No\"></iframe>";
    const QString img = "      <img src=\"http://img.example/f.jpg\" width=\"120\" height=\"60\" />";
    // Wraps the foreground in a table of the area's size while the picture inside keeps its own
    // 120 by 60. As in the picture areas, no blank stands between the height and the alignment.
    const auto table = [&](int w, int h) {
        return lines({QStringLiteral("<table width=\"%1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">").arg(w), "  <tr>",
                      QStringLiteral("    <td width=\"%1\" height=\"%2\"align=\"center\" valign=\"middle\">").arg(w).arg(h) +
                          img + "</td>",
                      "  </tr>", "</table>"});
    };

    // Area 2 with text only: one rule, one blank before "scrolling".
    DesignerValues v = values("2", 300, 50);
    // The album frame follows the layer's closing tag, so it is not part of the layer.
    expectPage(CreateViewHtml(v),
               modulePage(layerRule(2, 300, 50), "", 300, 50, "", "<div id=\"Layer2\">" + kText + "</div>" + frame2));

    // Area 24 with both layers, text above: #Layer48 with z-index 48.
    v = values("24", 100, 440);
    v.foreground = "http://img.example/f.jpg";
    v.textOrderPosition = 1;
    v.background = "http://img.example/b.jpg";
    // Goes into the album's name in the frame's address, right after "dadivir".
    v.goodsTypeName = "鞋子";
    // With both a text and a foreground there is a second rule, numbered with twice the area: 2 ×
    // 24 = 48, which is its z-index too. The outer layer holds text and foreground, and the frame
    // comes after it.
    expectPage(CreateViewHtml(v),
               modulePage(layerRule(24, 100, 440), layerRule(48, 100, 440), 100, 440,
                          "align=\"center\" valign=\"middle\" background=\"http://img.example/b.jpg\"",
                          "<div id=\"Layer24\"><div id=\"Layer24\">" + kText + "</div>" + CR + table(100, 440) + "</div>" +
                              frame24));

    // Text below: the foreground table comes first and the page cell has no alignment.
    v.textOrderPosition = 0;
    // With no background either, the page's cell is left without any attribute.
    v.background.clear();
    // The table and the text change places inside the outer layer; both rules and the frame stay
    // as they were.
    expectPage(CreateViewHtml(v), modulePage(layerRule(24, 100, 440), layerRule(48, 100, 440), 100, 440, "",
                                             "<div id=\"Layer24\"><div id=\"Layer24\">" + table(100, 440) + "</div>" + CR +
                                                 kText + "</div>" + frame24));

    // Area 23 follows the category box of the builder.
    v = values("23", 100, 440);
    v.textBlank = true;
    v.textLayer.clear();
    v.goodsTypeName = "帽子";
    // The searched text runs up to the "&" after the album's name, so the name must match to its
    // end. Area 23 closes it with %C9%CF where area 24 has %CF%C2.
    EXPECT_TRUE(CreateViewHtml(v).contains("photoslide002.aspx?k1=k1001&k2=dadivir%C3%B1%D7%D3%C8%FD%CD%BC%B9%F6%B6%AF_%C9%CF&"));
    v.goodsTypeName = "裙子";
    // Only the category has changed since the last call, and the name follows it: %C3%B1 for 帽
    // becomes %C8%B9 for 裙.
    EXPECT_TRUE(CreateViewHtml(v).contains("photoslide002.aspx?k1=k1001&k2=dadivir%C8%B9%D7%D3%C8%FD%CD%BC%B9%F6%B6%AF_%C9%CF&"));
}

TEST_F(DesignerPagesTest, CapturePage)
{
    // Shorter than the preview's head: there are no right and bottom margins and no rules for
    // pictures or links.
    const QStringList head{"<html>", "<head>", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
                  "<title>Velmora[velmora.localhost:8710]</title>", "<style type=\"text/css\">",
                           "<!--", "body {", "    margin-left: 0px;", "    margin-top: 0px;", "}", "-->",
                           "</style></head>", "<body>"};
    const QStringList tail{"    </td>", "  </tr>", "</table>", "</body>", "</html>"};
    // Mode 0 shows the file as the cell's background. With no file the attribute is still written,
    // empty, and the content line holds six blanks only.
    expectPage(CreateCutPicHtml("", 950, 150, 0, false),
               lines(head + QStringList{"<table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>",
                                        "    <td height=\"150\"  background=\"\">", "      "} +
                     tail));
    // Mode 1 puts the file into the cell as an element of its own. The Flash takes the page's
    // size, 300 by 200, and the last argument adds the transparent mode.
    expectPage(CreateCutPicHtml("http://img.example/m.SWF", 300, 200, 1, true),
               lines(head + QStringList{"<table width=\"300\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>",
                                        "    <td height=\"200\" >", "      " + flash("http://img.example/m.SWF", "300", "200", true)} +
                     tail));
    // A picture also takes the page's size, and its alt text tells the user when it could not be
    // loaded.
    expectPage(CreateCutPicHtml("http://img.example/p.jpg", 30, 20, 1, false),
               lines(head + QStringList{"<table width=\"30\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">", "  <tr>",
                                        "    <td height=\"20\" >",
                                        "            <img  alt=\"读取图片信息失败，请您稍后再试\" src=\"http://img.example/p.jpg\" "
                                        "width=\"30\" height=\"20\" />"} +
                     tail));
    // A local picture is shown through its file address.
    EXPECT_TRUE(CreateCutPicHtml("/tmp/a b\".jpg", 30, 20, 0, false).contains("background=\"file:///tmp/a%20b%22.jpg\""));
}

}  // namespace
