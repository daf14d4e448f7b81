/*
 * Builds the table blocks of the goods categories by running the same area generators once per
 * category record. The generators take just an area number and a version, so the category reaches
 * them through shared state: its fields are copied into the version's SiteInfo fields and
 * CurrentGoodsType is set before the pieces are built. Three pieces make up one block, and their
 * order is fixed because tags opened in one are closed in a later one. The remembered category is
 * loaded again before the section is returned.
 */
#include "site/GoodsSection.h"

#include <exception>

#include "platform/forms/MsgBox.h"
#include "site/AreaPages.h"
#include "site/ModuleAreas.h"
#include "site/PageColours.h"
#include "site/PageText.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/HtmlEscape.h"

namespace {

constexpr int kFirstField = 201;   // SiteInfo fields 201-270: the areas 20 to 26
constexpr int kCategoryFields = 70;
// Read straight from the record, since it lies beyond the 70 fields that loadCategory copies.
constexpr int kFrameColourField = 100;

void loadCategory(const Table& source, int record, int version)
{
    // Record fields count from 1, so field 1 lands in 201 and field 70 in 201 - 1 + 70 = 270. The
    // version's previous values there are overwritten.
    for (int k = 1; k <= kCategoryFields; ++k)
        SetSiteField(version, kFirstField - 1 + k, SiteValue(source, record, k));
}

// A line of the block: a CR, `blanks` blanks and the pieces.
template <class... Pieces>
void addLine(QString& s, int blanks, const Pieces&... pieces)
{
    // Must be at least as long as the deepest indent, because left() cannot give more than the
    // string holds; the deepest used here is 32.
    static const QString kBlanks(40, QLatin1Char(' '));
    PageText::append(s, QLatin1Char('\r'), QStringView(kBlanks).left(blanks), pieces...);
}

// A cell line: its opening tag, the area's fragment and the closing tag.
void addCell(QString& s, int blanks, QLatin1String open, const QString& fragment)
{
    // The opening tag arrives without its ">", so the fragment has to supply any further
    // attributes, the ">" and the cell's content.
    addLine(s, blanks, open, fragment, QLatin1String("</td>"));
}

// Lines 1 to 16 of a category block: the left bar, the header row.
QString headerPiece(int version)
{
    QString s;
    addLine(s, 0, QLatin1String("<table width=\"1000\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    addLine(s, 2, QLatin1String("<tr>"));
    // The side bars, areas 30 and 31, lie outside fields 201 to 270, so loading a category does
    // not change them. The row's widths are 25 + 950 + 25 = 1000.
    addCell(s, 4, QLatin1String("<td width=\"25\""), CreateAreaHtml(30, version));
    addLine(s, 4, QLatin1String("<td width=\"950\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    addLine(s, 14, QLatin1String("<tr>"));
    addLine(s, 16, QLatin1String("<td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    addLine(s, 18, QLatin1String("<tr>"));
    addCell(s, 20, QLatin1String("<td width=\"100\" height=\"70\""), CreateAreaHtml(20, version));
    addCell(s, 20, QLatin1String("<td width=\"160\""), CreateAreaHtml(21, version));
    addCell(s, 20, QLatin1String("<td width=\"690\""), CreateAreaHtml(22, version));
    addLine(s, 18, QLatin1String("</tr>"));
    addLine(s, 16, QLatin1String("</table></td>"));
    addLine(s, 14, QLatin1String("</tr>"));
    addLine(s, 14, QLatin1String("<tr>"));
    addLine(s, 16, QLatin1String("<td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    addLine(s, 18, QLatin1String("<tr>"));
    return s;
}

// Lines 17 to 34: the two album slides and the menu.
QString slidesPiece(int version, const QString& colour)
{
    QString s;
    // This cell spans two rows: its slides and strip, 440 + 10 + 440 = 890, stand beside the 880
    // high menu row plus the 10 high strip that listPiece adds as the second row.
    addLine(s, 20, QLatin1String("<td width=\"100\" rowspan=\"2\" align=\"left\" valign=\"top\"><table width=\"100\" "
                                 "border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    addLine(s, 22, QLatin1String("<tr>"));
    addCell(s, 24, QLatin1String("<td height=\"440\""), CreateModuleAreaHtml(23, version));
    addLine(s, 22, QLatin1String("</tr>"));
    addLine(s, 22, QLatin1String("<tr>"));
    addLine(s, 24, QLatin1String("<td height=\"10\""), colour, QLatin1String("></td>"));
    addLine(s, 22, QLatin1String("</tr>"));
    addLine(s, 22, QLatin1String("<tr>"));
    addCell(s, 24, QLatin1String("<td height=\"440\""), CreateModuleAreaHtml(24, version));
    addLine(s, 22, QLatin1String("</tr>"));
    addLine(s, 20, QLatin1String("</table></td>"));
    addLine(s, 20, QLatin1String("<td width=\"850\"><table width=\"850\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    addLine(s, 24, QLatin1String("<tr>"));
    // The inner table is 158 wide and 879 high, centred at the bottom of a 160 by 880 cell, so one
    // pixel of the cell's colour shows as a line at the left, right and top.
    addLine(s, 26, QLatin1String("<td width=\"160\" height=\"880\" align=\"center\" valign=\"bottom\""), colour,
            QLatin1String("><table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    addLine(s, 30, QLatin1String("<tr>"));
    addCell(s, 32, QLatin1String("<td height=\"879\" align=\"left\" valign=\"top\" bgcolor=\"#FFFFFF\""),
              CreateAreaHtml(25, version));
    addLine(s, 30, QLatin1String("</tr>"));
    addLine(s, 26, QLatin1String("</table></td>"));
    return s;
}

// Lines 35 to 50: the goods list, the closing strips and the right bar.
QString listPiece(int version, const QString& colour)
{
    QString s;
    addCell(s, 26, QLatin1String("<td width=\"690\" align=\"center\" valign=\"middle\""), CreateAreaHtml(26, version));
    addLine(s, 24, QLatin1String("</tr>"));
    addLine(s, 20, QLatin1String("</table></td>"));
    addLine(s, 18, QLatin1String("</tr>"));
    addLine(s, 18, QLatin1String("<tr>"));
    addLine(s, 20, QLatin1String("<td height=\"10\""), colour, QLatin1String("></td>"));
    addLine(s, 18, QLatin1String("</tr>"));
    addLine(s, 16, QLatin1String("</table></td>"));
    addLine(s, 14, QLatin1String("</tr>"));
    addLine(s, 14, QLatin1String("<tr>"));
    addLine(s, 16, QLatin1String("<td height=\"10\"></td>"));
    addLine(s, 14, QLatin1String("</tr>"));
    addLine(s, 4, QLatin1String("</table></td>"));
    addCell(s, 4, QLatin1String("<td width=\"25\""), CreateAreaHtml(31, version));
    addLine(s, 2, QLatin1String("</tr>"));
    addLine(s, 0, QLatin1String("</table>"));
    return s;
}

}  // namespace

QString CreateGoodsTypeHtml(int version)
{
    const Table source = PreviewMode != 0 ? TemplateGoodsArea : GoodsArea;
    const int remembered = CurrentGoodsType;
    auto putBack = [&] {
        CurrentGoodsType = remembered;
        loadCategory(source, remembered, version);
    };
    // A piece that fails is left out after telling the member; the section is
    // then incomplete and the home page that holds it is not published.
    auto piece = [&](auto&& build) {
        try {
            return build();
        } catch (const std::exception&) {
            // The put-back comes before the message, so the shared fields already hold the
            // remembered category when the box is shown.
            putBack();
            MsgBox::show(QStringLiteral("遇到意外误。"), MsgBox::Icon::Information);
            NoteSiteBlockSkipped();
            return QString();
        }
    };

    QString section;
    // With four records, 0 to 2 are built; with one, there is no block at all.
    const qsizetype categories = source.size() - 1;  // the last record is the spare
    for (qsizetype i = 0; i < categories; ++i) {
        const int record = int(i);
        loadCategory(source, record, version);
        CurrentGoodsType = record;
        const QString frameColour = PageColour(SiteValue(source, record, kFrameColourField));
        // The leading blank lets the text follow a tag's last attribute directly; when PageColour
        // gives nothing, the tag gets no bgcolor.
        const QString colour = frameColour.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" bgcolor=\"") + HtmlAttributeText(frameColour) + QLatin1Char('"');
        section += piece([&] { return headerPiece(version); });
        section += piece([&] { return slidesPiece(version, colour); });
        section += piece([&] { return listPiece(version, colour); });
    }
    putBack();
    return section;
}
