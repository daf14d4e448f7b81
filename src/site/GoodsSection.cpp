#include "site/GoodsSection.h"

#include <exception>

#include "platform/forms/MsgBox.h"
#include "site/AreaPages.h"
#include "site/ModuleAreas.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/HtmlEscape.h"

namespace {

constexpr int kFirstField = 201;   // SiteInfo fields 201-270: the areas 20 to 26
constexpr int kCategoryFields = 70;
constexpr int kFrameColourField = 100;

void loadCategory(const Table& source, int record, int version)
{
    for (int k = 1; k <= kCategoryFields; ++k)
        SetSiteField(version, kFirstField - 1 + k, SiteValue(source, record, k));
}

QString indent(int blanks, const QString& text) { return QLatin1Char('\r') + QString(blanks, QLatin1Char(' ')) + text; }

QString cell(int blanks, const QString& open, const QString& fragment)
{
    return indent(blanks, open + fragment + QStringLiteral("</td>"));
}

// Lines 1 to 16 of a category block: the left bar, the header row.
QString headerPiece(int version)
{
    QString s;
    s += indent(0, QStringLiteral("<table width=\"1000\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    s += indent(2, QStringLiteral("<tr>"));
    s += cell(4, QStringLiteral("<td width=\"25\""), CreateAreaHtml(30, version));
    s += indent(4, QStringLiteral("<td width=\"950\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    s += indent(14, QStringLiteral("<tr>"));
    s += indent(16, QStringLiteral("<td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    s += indent(18, QStringLiteral("<tr>"));
    s += cell(20, QStringLiteral("<td width=\"100\" height=\"70\""), CreateAreaHtml(20, version));
    s += cell(20, QStringLiteral("<td width=\"160\""), CreateAreaHtml(21, version));
    s += cell(20, QStringLiteral("<td width=\"690\""), CreateAreaHtml(22, version));
    s += indent(18, QStringLiteral("</tr>"));
    s += indent(16, QStringLiteral("</table></td>"));
    s += indent(14, QStringLiteral("</tr>"));
    s += indent(14, QStringLiteral("<tr>"));
    s += indent(16, QStringLiteral("<td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    s += indent(18, QStringLiteral("<tr>"));
    return s;
}

// Lines 17 to 34: the two album slides and the menu.
QString slidesPiece(int version, const QString& colour)
{
    QString s;
    s += indent(20, QStringLiteral("<td width=\"100\" rowspan=\"2\" align=\"left\" valign=\"top\"><table width=\"100\" "
                                   "border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    s += indent(22, QStringLiteral("<tr>"));
    s += cell(24, QStringLiteral("<td height=\"440\""), CreateModuleAreaHtml(23, version));
    s += indent(22, QStringLiteral("</tr>"));
    s += indent(22, QStringLiteral("<tr>"));
    s += indent(24, QStringLiteral("<td height=\"10\"") + colour + QStringLiteral("></td>"));
    s += indent(22, QStringLiteral("</tr>"));
    s += indent(22, QStringLiteral("<tr>"));
    s += cell(24, QStringLiteral("<td height=\"440\""), CreateModuleAreaHtml(24, version));
    s += indent(22, QStringLiteral("</tr>"));
    s += indent(20, QStringLiteral("</table></td>"));
    s += indent(20, QStringLiteral("<td width=\"850\"><table width=\"850\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    s += indent(24, QStringLiteral("<tr>"));
    s += indent(26, QStringLiteral("<td width=\"160\" height=\"880\" align=\"center\" valign=\"bottom\"") + colour
                        + QStringLiteral("><table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    s += indent(30, QStringLiteral("<tr>"));
    s += cell(32, QStringLiteral("<td height=\"879\" align=\"left\" valign=\"top\" bgcolor=\"#FFFFFF\""),
              CreateAreaHtml(25, version));
    s += indent(30, QStringLiteral("</tr>"));
    s += indent(26, QStringLiteral("</table></td>"));
    return s;
}

// Lines 35 to 50: the goods list, the closing strips and the right bar.
QString listPiece(int version, const QString& colour)
{
    QString s;
    s += cell(26, QStringLiteral("<td width=\"690\" align=\"center\" valign=\"middle\""), CreateAreaHtml(26, version));
    s += indent(24, QStringLiteral("</tr>"));
    s += indent(20, QStringLiteral("</table></td>"));
    s += indent(18, QStringLiteral("</tr>"));
    s += indent(18, QStringLiteral("<tr>"));
    s += indent(20, QStringLiteral("<td height=\"10\"") + colour + QStringLiteral("></td>"));
    s += indent(18, QStringLiteral("</tr>"));
    s += indent(16, QStringLiteral("</table></td>"));
    s += indent(14, QStringLiteral("</tr>"));
    s += indent(14, QStringLiteral("<tr>"));
    s += indent(16, QStringLiteral("<td height=\"10\"></td>"));
    s += indent(14, QStringLiteral("</tr>"));
    s += indent(4, QStringLiteral("</table></td>"));
    s += cell(4, QStringLiteral("<td width=\"25\""), CreateAreaHtml(31, version));
    s += indent(2, QStringLiteral("</tr>"));
    s += indent(0, QStringLiteral("</table>"));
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
            putBack();
            MsgBox::show(QStringLiteral("遇到意外误。"), MsgBox::Icon::Information);
            NoteSiteBlockSkipped();
            return QString();
        }
    };

    QString section;
    const qsizetype categories = source.size() - 1;  // the last record is the spare
    for (qsizetype i = 0; i < categories; ++i) {
        const int record = int(i);
        loadCategory(source, record, version);
        for (int area = 20; area <= 26; ++area) {
            const int codeField = GetAreaFieldBase(area) + 4;
            const QString code = SiteField(version, codeField);
            if (code.size() < 4)
                SetSiteField(version, codeField, QLatin1Char('1') + code);
        }
        CurrentGoodsType = record;
        const QString frameColour = SiteValue(source, record, kFrameColourField);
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
