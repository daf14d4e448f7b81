/*
 * Builds the whole home page as one string and runs the generators behind the builder's area
 * pages. CreateSiteHtml resets the count of skipped blocks, lets buildHomePage gather the head and
 * body lines, and turns the final count into its completeness answer. The lines come in blocks
 * built under a guard, so a failing generator costs its own block and the rest goes on. Generators
 * and page also share state such as LayerCss and the Area9 strings, which is why area 9 runs first
 * and the layer rules are filled in last.
 */
#include "site/HomePage.h"

#include <QRegularExpression>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

#include "platform/forms/MsgBox.h"
#include "site/AreaPages.h"
#include "site/Footer.h"
#include "site/GoodsSection.h"
#include "site/ModuleAreas.h"
#include "site/PageColours.h"
#include "site/PageText.h"
#include "site/MusicArea.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/StyleStrings.h"
#include "store/HtmlEscape.h"
#include "store/ScriptLinks.h"
#include "store/TextHelpers.h"

namespace {

// Holds the place of the layer rules inside the style element. The head is made before the body,
// but the rules are not final until the body's generators have run, so buildHomePage swaps the
// text in at the end.
const QString kLayerMark = QStringLiteral("<!--$*#LayerHtml*$-->");

// The three rules every home page starts its layer rules with.
QString fixedLayerRules()
{
    // The three ids match div elements of the body and have to change together with them. Layer1_1
    // and Layer2_1 are both 950 by 150 and start in the same cell; z-index 6 over 5 keeps the row
    // with areas 1 and 2 above area 0.
    return QStringList{QStringLiteral("#Layer4 {"),     QStringLiteral("  position:absolute;"),
                       QStringLiteral("  width:750px;"), QStringLiteral("  height:500px;"),
                       QStringLiteral("  z-index:4;}"), QStringLiteral("#Layer1_1 {"),
                       QStringLiteral("  position:absolute;"), QStringLiteral("  width:950px;"),
                       QStringLiteral("  height:150px;"), QStringLiteral("  z-index:5;}"),
                       QStringLiteral("#Layer2_1 {"),   QStringLiteral("  position:absolute;"),
                       QStringLiteral("  width:950px;"), QStringLiteral("  height:150px;"),
                       QStringLiteral("  z-index:6;}")}
        .join(CR);
}

QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

void tellFailure(const QString& description)
{
    MsgBox::info(QStringLiteral("提示：") + CR + QStringLiteral("遇到错误：") + description);
}

// One guarded step of the build: a failure is told to the member and the step
// adds nothing; the page goes on with the next step.
bool guarded(const std::function<void()>& step)
{
    // Success returns from inside the try, so the lines after the handlers run just for a failure.
    // The count raised there makes CreateSiteHtml report the page as incomplete.
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        tellFailure(describe(e));
    } catch (...) {
        // Something thrown that is no std::exception has no text to show, so a fixed phrase is
        // used; without this handler it would end the whole page build.
        tellFailure(QStringLiteral("未知错误"));
    }
    NoteSiteBlockSkipped();
    return false;
}

// A block of lines: all of them, or none when one of its generators failed.
void addBlock(QStringList& lines, const std::function<QStringList()>& build)
{
    // The lines are collected apart and appended only after the step has returned. If area 6
    // throws, for example, the lines of areas 4 and 5 built before it in the same block are
    // dropped too.
    QStringList block;
    if (guarded([&] { block = build(); }))
        lines += block;
}

// The play count of the background sound: LyricsStyle's first field when it is
// a number, otherwise "1".
QString playCount(const QString& lyricsStyle)
{
    // Accepts an optional sign, digits with an optional fraction, and blanks around them: "3",
    // "-1", "2.5" and ".5" pass, while an empty text, "abc" or "1e3" gives "1". A match is handed
    // on as it stands, its blanks included.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    const QString count = GetTextBefore(lyricsStyle, QStringLiteral(","));
    return number.match(count).hasMatch() ? count : QStringLiteral("1");
}

QString backgroundSound(int v)
{
    // There is a sound only when field 341 is filled and 342 and 343 are both exactly "0". An
    // empty 342 or 343 therefore also means silence.
    if (SiteField(v, 341).isEmpty() || SiteField(v, 342) != QLatin1String("0") || SiteField(v, 343) != QLatin1String("0"))
        return {};
    return BackgroundSoundElement(SiteField(v, 341), playCount(SiteField(v, 345)));
}

// Runs in three stages: shared values are prepared, head and body lines are gathered in page
// order, and the layer rules go in when the lines are joined. The blocks are not self-contained
// HTML, since tables opened in one may be closed in a later one, so their order must stay as it
// is.
QString buildHomePage(int v)
{
    // These fragments follow an opening tag that lacks its ">", so they must begin with further
    // attributes or with the ">" itself.
    const auto A = [v](int n) { return CreateAreaHtml(n, v); };
    const auto M = [v](int n) { return CreateModuleAreaHtml(n, v); };
    const auto C = [v](int f) {
        const QString value = PageColour(SiteField(v, f));
        return value.isEmpty() ? QString() : QStringLiteral(" bgcolor=\"") + value + QStringLiteral("\"");
    };

    // Area 9 is generated for its side effects, as the returned HTML is dropped; Area9CellAttrs
    // and Area9Content are read further down. Setting LayerCss after the call discards whatever
    // the call left there, so the rules start with the three fixed ones.
    guarded([&] {
        LayerCss.clear();
        CreateAreaHtml(9, v);
        LayerCss = fixedLayerRules();
    });
    // Comes before the head, which reads field 331 for the body colour. The corrected value is
    // stored in the version itself and stays after the build; a value already in the right form is
    // not written again.
    guarded([&] {
        const QString colour = SiteField(v, 331);
        if (WithColourHash(colour) != colour)
            SetSiteField(v, 331, WithColourHash(colour));
    });

    QStringList head;
    addBlock(head, [&] {
        QStringList l{QStringLiteral("<html>"),
                      QStringLiteral("<head>"),
                      PageCharsetLine(),
                      HomePageTitle(),
                      QStringLiteral("<style type=\"text/css\">"),
                      QStringLiteral("<!--"),
                      QStringLiteral("body {"),
                      QStringLiteral("    margin-left: 0px;"),
                      QStringLiteral("    margin-top: 0px;"),
                      QStringLiteral("    margin-right: 0px;"),
                      QStringLiteral("    margin-bottom: 0px;")};
        if (const QString colour = PageColour(SiteField(v, 331)); !colour.isEmpty())
            l << QStringLiteral("    background-color: ") + colour + QStringLiteral(";");
        l << QStringLiteral("}") << QStringLiteral("img{border:0px}") << QStringLiteral("a:link{text-decoration: none}")
          << QStringLiteral("a:hover{text-decoration: none}") << kLayerMark << QStringLiteral("-->")
          << QStringLiteral("</style>");
        return l;
    });
    addBlock(head, [&] {
        return QStringList{QStringLiteral("<script type=\"text/javascript\">"),
                           QStringLiteral("function addBookmark(title,url) {"),
                           QStringLiteral("if (window.sidebar) {"),
                           QStringLiteral("window.sidebar.addPanel(title, url,\"\");"),
                           QStringLiteral("} else if( document.all ) {"),
                           QStringLiteral("window.external.AddFavorite( url, title);"),
                           QStringLiteral("} else if( window.opera && window.print ) {"),
                           QStringLiteral("return true;"),
                           QStringLiteral("}"),
                           QStringLiteral("}"),
                           QStringLiteral("</script></head>")};
    });

    QStringList body;
    addBlock(body, [&] {  // lines 1-22
        // The banner row begun here goes on into the next block: its cells are 160 + 120 + 50 wide
        // in this one and 300 + 320 in that one, 950 in all. The rows around area 1, 15 + 120 +
        // 15, fill the banner's height of 150.
        QStringList l{QStringLiteral("<body>"),
                      QStringLiteral("<table width=\"1000\" height=\"690\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"),
                      QStringLiteral("  <tr>")};
        l << PageText::cat(QLatin1String("    <td width=\"25\""), A(28), QLatin1String("</td>"));
        l << QStringLiteral("    <td width=\"950\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("  <tr>")
          << QStringLiteral("    <td height=\"150\" colspan=\"3\" align=\"left\" valign=\"top\"><div id=\"Layer2_1\">")
          << QStringLiteral("      <table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("        <tr>") << QStringLiteral("          <td width=\"160\" height=\"150\">&nbsp;</td>")
          << QStringLiteral("          <td width=\"120\"><table width=\"120\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("            <tr>") << QStringLiteral("              <td height=\"15\"></td>")
          << QStringLiteral("            </tr>") << QStringLiteral("            <tr>");
        l << PageText::cat(QLatin1String("              <td height=\"120\""), A(1), QLatin1String("</td>"));
        l << QStringLiteral("            </tr>") << QStringLiteral("            <tr>")
          << QStringLiteral("              <td height=\"15\"></td>") << QStringLiteral("            </tr>")
          << QStringLiteral("          </table></td>") << QStringLiteral("          <td width=\"50\">&nbsp;</td>");
        return l;
    });
    addBlock(body, [&] {  // lines 23-47
        QStringList l{QStringLiteral("          <td width=\"300\"><table width=\"300\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
                      QStringLiteral("            <tr>"), QStringLiteral("              <td height=\"95\">&nbsp;</td>"),
                      QStringLiteral("            </tr>"), QStringLiteral("            <tr>")};
        l << PageText::cat(QLatin1String("              <td height=\"40\""), M(2), QLatin1String("</td>"));
        l << QStringLiteral("            </tr>") << QStringLiteral("            <tr>")
          << QStringLiteral("              <td height=\"15\">&nbsp;</td>") << QStringLiteral("            </tr>")
          << QStringLiteral("          </table></td>") << QStringLiteral("          <td width=\"320\">&nbsp;</td>")
          << QStringLiteral("        </tr>") << QStringLiteral("      </table>") << QStringLiteral("    </div>")
          << QStringLiteral("    <div id=\"Layer1_1\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("      <tr>");
        l << PageText::cat(QLatin1String("        <td height=\"150\""), A(0), QLatin1String("</td>"));
        l << QStringLiteral("      </tr>") << QStringLiteral("    </table>") << QStringLiteral("    </div></td>")
          << QStringLiteral("  </tr>") << QStringLiteral("  <tr>");
        l << PageText::cat(QLatin1String("    <td height=\"25\" colspan=\"3\""), A(3), QLatin1String("</td>"));
        l << QStringLiteral("  </tr>");
        return l;
    });
    addBlock(body, [&] {  // lines 48-67
        QStringList l{QStringLiteral("  <tr>")};
        l << PageText::cat(QLatin1String("    <td width=\"280\" height=\"210\""), A(4), QLatin1String("</td>"));
        l << PageText::cat(QLatin1String("    <td width=\"350\""), M(5), QLatin1String("</td>"));
        l << PageText::cat(QLatin1String("    <td width=\"320\""), A(6), QLatin1String("</td>"));
        l << QStringLiteral("  </tr>") << QStringLiteral("  <tr>");
        l << PageText::cat(QLatin1String("    <td height=\"50\" colspan=\"3\""), A(7), QLatin1String("</td>"));
        // The left cell is 190 by 500 and the table centred in it 188 by 498, so colour 333 shows
        // as a frame one pixel wide round area 8.
        l << QStringLiteral("  </tr>") << QStringLiteral("  <tr>")
          << QStringLiteral("    <td height=\"10\" colspan=\"3\" align=\"center\" valign=\"middle\"") + C(334) + QStringLiteral("></td>")
          << QStringLiteral("  </tr>") << QStringLiteral("  <tr>")
          << QStringLiteral("    <td height=\"500\" colspan=\"3\" align=\"center\" valign=\"middle\">")
          << QStringLiteral("      <table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("        <tr>")
          << QStringLiteral("          <td width=\"190\" height=\"500\" align=\"center\" valign=\"middle\"") + C(333) +
                 QStringLiteral("><table width=\"188\" height=\"498\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">")
          << QStringLiteral("        <tr>");
        l << PageText::cat(QLatin1String("          <td align=\"left\" valign=\"top\" bgcolor=\"#FFFFFF\""), A(8), QLatin1String("</td>"));
        l << QStringLiteral("        </tr>") << QStringLiteral("      </table></td>");
        return l;
    });
    addBlock(body, [&] {  // lines 68-87
        // With the 190 wide cell of the block before, these two complete the row: 190 + 10 + 750 =
        // 950. Area9CellAttrs follows an attribute and the next line is already cell content, so
        // it has to bring the tag's ">".
        QStringList l{QStringLiteral("    <td width=\"10\"") + C(334) + QStringLiteral("></td>"),
                      QStringLiteral("    <td width=\"750\"") + Area9CellAttrs,
                      QStringLiteral("      <div id=\"Layer4\">"),
                      QStringLiteral("        <table width=\"750\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
                      QStringLiteral("          <tr>"),
                      QStringLiteral("            <td width=\"30\" height=\"30\">&nbsp;</td>"),
                      QStringLiteral("            <td width=\"690\">&nbsp;</td>"),
                      QStringLiteral("            <td width=\"30\">&nbsp;</td>"),
                      QStringLiteral("           </tr>"),
                      QStringLiteral("           <tr>"),
                      QStringLiteral("             <td height=\"290\">&nbsp;</td>"),
                      QStringLiteral("             <td align=\"left\" valign=\"top\">"),
                      QStringLiteral("               <table width=\"690\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
                      QStringLiteral("                 <tr>")};
        // The columns 170 + 30 + 170 + 30 + 290 give 690, and area 14 spans three rows of 130 + 30
        // + 130 = 290. The next two rows therefore have four cells each; a fifth would add a
        // column.
        l << PageText::cat(QLatin1String("                   <td width=\"170\" height=\"130\""), A(10), QLatin1String("</td>"));
        l << QStringLiteral("                   <td width=\"30\">&nbsp;</td>");
        l << PageText::cat(QLatin1String("                   <td width=\"170\""), A(11), QLatin1String("</td>"));
        l << QStringLiteral("                   <td width=\"30\">&nbsp;</td>");
        l << PageText::cat(QLatin1String("                   <td width=\"290\" rowspan=\"3\""), A(14), QLatin1String("</td>"));
        l << QStringLiteral("                 </tr>");
        return l;
    });
    addBlock(body, [&] {  // lines 88-112
        QStringList l{QStringLiteral("                 <tr>"),
                      QStringLiteral("                   <td height=\"30\">&nbsp;</td>"),
                      QStringLiteral("                   <td>&nbsp;</td>"),
                      QStringLiteral("                   <td>&nbsp;</td>"),
                      QStringLiteral("                   <td>&nbsp;</td>"),
                      QStringLiteral("                 </tr>"),
                      QStringLiteral("                 <tr>")};
        l << PageText::cat(QLatin1String("                   <td height=\"130\""), A(12), QLatin1String("</td>"));
        l << QStringLiteral("                   <td>&nbsp;</td>");
        l << PageText::cat(QLatin1String("                   <td"), A(13), QLatin1String("</td>"));
        l << QStringLiteral("                   <td>&nbsp;</td>") << QStringLiteral("                 </tr>")
          << QStringLiteral("             </table></td>") << QStringLiteral("             <td>&nbsp;</td>")
          << QStringLiteral("           </tr>") << QStringLiteral("           <tr>")
          << QStringLiteral("             <td height=\"30\">&nbsp;</td>") << QStringLiteral("             <td>&nbsp;</td>")
          << QStringLiteral("             <td>&nbsp;</td>") << QStringLiteral("           </tr>")
          << QStringLiteral("           <tr>") << QStringLiteral("             <td height=\"120\">&nbsp;</td>");
        // The rows of Layer4 are 30 + 290 + 30 + 120 + 30 = 500, the height in its fixed rule;
        // area 15 takes the 120.
        l << PageText::cat(QLatin1String("             <td"), M(15), QLatin1String("</td>"));
        l << QStringLiteral("             <td>&nbsp;</td>") << QStringLiteral("           </tr>");
        return l;
    });
    addBlock(body, [&] {  // lines 113-131
        // Area9Content stands after the Layer4 div in the same cell. The div is positioned
        // absolutely and takes no room, so it lies over this content instead of pushing it down.
        QStringList l{QStringLiteral("           <tr>"),
                      QStringLiteral("             <td height=\"30\">&nbsp;</td>"),
                      QStringLiteral("             <td>&nbsp;</td>"),
                      QStringLiteral("             <td>&nbsp;</td>"),
                      QStringLiteral("           </tr>"),
                      QStringLiteral("        </table>"),
                      QStringLiteral("    </div>") + Area9Content + QStringLiteral("</td>"),
                      QStringLiteral("    </tr>"),
                      QStringLiteral("  </table></td>"),
                      QStringLiteral("    </tr>"),
                      QStringLiteral("    <tr>"),
                      QStringLiteral("      <td height=\"10\" colspan=\"3\" align=\"center\" valign=\"middle\"") + C(334) +
                          QStringLiteral("></td>"),
                      QStringLiteral("    </tr>"),
                      QStringLiteral("    <tr>")};
        l << PageText::cat(QLatin1String("      <td height=\"50\" colspan=\"3\""), A(16), QLatin1String("</td>"));
        l << QStringLiteral("    </tr>") << QStringLiteral("    <tr>");
        l << PageText::cat(QLatin1String("      <td height=\"50\" colspan=\"3\""), A(17), QLatin1String("</td>"));
        l << QStringLiteral("    </tr>");
        return l;
    });
    addBlock(body, [&] {  // lines 132-141
        QStringList l{QStringLiteral("    <tr>")};
        l << PageText::cat(QLatin1String("      <td height=\"290\" colspan=\"3\""), A(18), QLatin1String("</td>"));
        l << QStringLiteral("    </tr>") << QStringLiteral("    <tr>");
        l << PageText::cat(QLatin1String("      <td height=\"50\" colspan=\"3\""), A(19), QLatin1String("</td>"));
        l << QStringLiteral("    </tr>") << QStringLiteral("    </table></td>");
        l << PageText::cat(QLatin1String("   <td width=\"25\""), A(29), QLatin1String("</td>"));
        l << QStringLiteral("  </tr>") << QStringLiteral("</table>");
        return l;
    });
    // CreateGoodsTypeHtml catches and counts a failed piece itself, so this block is still added
    // with the pieces that worked. Its lines start with a CR of their own, which leaves an empty
    // line after the join.
    addBlock(body, [&] { return QStringList{CreateGoodsTypeHtml(v)}; });  // line 142
    addBlock(body, [&] {  // lines 143-158
        QStringList l{QStringLiteral("<table width=\"1000\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"),
                      QStringLiteral("  <tr>"),
                      QStringLiteral("    <td width=\"25\" align=\"center\" valign=\"top\" background=\"") +
                          HtmlAttributeText(ScriptFreeAddress(SiteField(v, 301))) + QStringLiteral("\"></td>")};
        l << PageText::cat(QLatin1String("    <td width=\"950\" height=\"50\""), A(27), QLatin1String("</td>"));
        // Like the left strip, this one takes its picture address straight from a field, 311 here
        // and 301 there. HtmlAttributeText comes last because it has to work on the very text that
        // ends up between the quotes.
        l << QStringLiteral("    <td width=\"25\" align=\"center\" valign=\"top\" background=\"") +
                 HtmlAttributeText(ScriptFreeAddress(SiteField(v, 311))) + QStringLiteral("\"></td>")
          << QStringLiteral("  </tr>") << QStringLiteral("</table>")
          << QStringLiteral("<table width=\"1000\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">")
          << QStringLiteral("  <tr>");
        l << PageText::cat(QLatin1String("    <td height=\"25\""), A(32), QLatin1String("</td>"));
        l << QStringLiteral("  </tr>") << QStringLiteral("  <tr>") << QStringLiteral("    <td height=\"50\">&nbsp;</td>")
          << QStringLiteral("  </tr>") << QStringLiteral("</table>") << QStringLiteral("<br />");
        return l;
    });
    QString sound;
    // Guarded apart from the footer block: if the sound fails, its text stays empty and the footer
    // and closing tags are still written.
    guarded([&] { sound = backgroundSound(v); });
    addBlock(body, [&] {  // lines 159-164
        return QStringList{CreateFootHtml(33, v),          sound,
                           QStringLiteral("<p>&nbsp;</p>"), QStringLiteral("<p>&nbsp;</p>"),
                           QStringLiteral("<p>&nbsp;</p></body>"), QStringLiteral("</html>")};
    });

    QString page = head.join(CR);
    // Done after the generator calls, so LayerCss holds what they added, and before the body is
    // appended, so body text that happens to equal the mark is left alone. If the head block
    // failed there is no mark and nothing is replaced.
    page.replace(kLayerMark, LayerCss);
    page += CR;
    page += body.join(CR);
    return page;
}

}  // namespace

QString CreateSiteHtml(int version, PreviewFiles previews, bool* complete)
{
    // The optional lets the scope object be made on a condition and yet live until the function
    // returns, so it covers the whole build.
    std::optional<PublishBuildScope> publishBuild;
    if (previews == PreviewFiles::None)
        publishBuild.emplace();
    // The count is shared, so failures of an earlier build would otherwise make this page
    // incomplete.
    ResetSiteBlocksSkipped();

    const QString page = buildHomePage(version);

    if (PreviewMode != 0) {
        // Not run through guarded, which would raise the count and so report a whole page as
        // incomplete.
        try {
            WriteSitePage(QStringLiteral("view"), page);
        } catch (const std::exception& e) {
            // The page itself is whole; only the preview file is missing.
            tellFailure(describe(e));
        }
    }
    if (complete)
        *complete = SiteBlocksSkipped() == 0;
    return page;
}

void WriteBuilderAreaPage(int area, int version)
{
    // The calls are made for the pages they write; the returned HTML is dropped. Area 4 goes
    // through CreateMusicAreaHtml here, while the home page takes it from CreateAreaHtml. A number
    // outside 0 to 32 is not refused but ends in the default.
    switch (area) {
    case 2:
    case 5:
    case 15:
    case 23:
    case 24: CreateModuleAreaHtml(area, version); break;
    case 4: CreateMusicAreaHtml(version, 0); break;
    default: CreateAreaHtml(area, version); break;
    }
}

void RebuildAreaPages()
{
    for (const char* name : {"b", "b1", "b2", "b3"})
        CreateBackHtml(QString::fromLatin1(name), WorkingVersion);
    for (int n : {2, 5, 15, 23, 24})
        WriteBuilderAreaPage(n, WorkingVersion);
    // Areas 0 to 32 without the five already written, so 28 pages here and each area once. An area
    // put into just one of the two lists would be written twice or not at all.
    for (int n = 0; n <= 32; ++n)
        if (n != 2 && n != 5 && n != 15 && n != 23 && n != 24)
            WriteBuilderAreaPage(n, WorkingVersion);
    CreateFootHtml(33, WorkingVersion);
}
