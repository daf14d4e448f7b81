/*
 * Checks CreateGoodsTypeHtml, which returns one HTML block for each category in GoodsArea and
 * nothing for the closing spare record. For each category the record's entries 1 to 70 go into
 * site fields 201 to 270 of the version being built, and the block is made from them. Afterwards
 * the fields are filled again from the current category's record. CurrentGoodsType and those
 * fields are shared state, so the tests look at them after the call as well as at the HTML.
 */
#include "SiteFixture.h"
#include "platform/forms/MsgBox.h"
#include "platform/text/CodePage.h"
#include "site/GoodsSection.h"

namespace {

class GoodsSectionTest : public SitePageTest {
protected:
    // A category record: name, its 70 area fields with backgrounds "bg<tag>-<area>"
    // and three-character codes, and its frame colour.
    static QStringList category(const QString& name, const QString& tag, const QString& colour)
    {
        QStringList r(101);
        r[0] = name;
        for (int area = 20; area <= 26; ++area) {
            // Each area owns ten entries: area 20 starts at entry 1 and area 26 at entry 61.
            // Adding 200 gives the site field, so the code at entry 5 is field 205.
            r[10 * area + 1 - 200] = QStringLiteral("bg%1-%2").arg(tag).arg(area);
            r[10 * area + 5 - 200] = QStringLiteral("111");
        }
        r[100] = colour;
        return r;
    }
    static QStringList fields(int version)
    {
        // Collects the 70 area fields in record order, so the result can be compared directly with
        // mid(1, 70) of a category record.
        QStringList f;
        for (int k = 201; k <= 270; ++k)
            f << SiteField(version, k);
        return f;
    }
};

// An album name as a widget's address carries it: the page's GBK bytes,
// percent-encoded.
QString albumQuery(const QString& album) { return QString::fromLatin1(CodePage::encode(album).toPercentEncoding()); }

QString frame(const QString& page, const QString& album)
{
    // Compared character for character, so the two blanks before "scrolling" are part of the
    // expected text.
    return "<iframe src=\"http://frm1001.velmora.localhost:8710" + page + "?k1=k1001&k2=" + albumQuery(album)
           + "&k3=www1001&k4=0\" width=\"100\" height=\"440\" frameborder=\"0\"  scrolling=\"No\"></iframe>";
}

TEST_F(GoodsSectionTest, OneEmptyCategoryGivesTheBlockOfFiftyLines)
{
    // The second, empty record is the spare. The first has a name and a frame colour but no area
    // fields, which leaves the bare frame of the block with empty cells.
    GoodsArea = {{"女装"}, {}};
    GoodsArea[0].resize(101);
    GoodsArea[0][100] = "#00FF00";
    const QString c = " bgcolor=\"#00FF00\"";
    const QStringList lines = {
        "<table width=\"1000\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">",
        "  <tr>",
        "    <td width=\"25\"></td>",
        "    <td width=\"950\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
        "              <tr>",
        "                <td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
        "                  <tr>",
        "                    <td width=\"100\" height=\"70\"></td>",
        "                    <td width=\"160\"></td>",
        "                    <td width=\"690\"></td>",
        "                  </tr>",
        "                </table></td>",
        "              </tr>",
        "              <tr>",
        "                <td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
        "                  <tr>",
        "                    <td width=\"100\" rowspan=\"2\" align=\"left\" valign=\"top\"><table width=\"100\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
        "                      <tr>",
        "                        <td height=\"440\">" + frame("/photoslide002.aspx", "dadivir女装三图滚动_上") + "</td>",
        "                      </tr>",
        "                      <tr>",
        "                        <td height=\"10\"" + c + "></td>",
        "                      </tr>",
        "                      <tr>",
        "                        <td height=\"440\">" + frame("/photoslide003.aspx", "dadivir女装三图滚动_下") + "</td>",
        "                      </tr>",
        "                    </table></td>",
        "                    <td width=\"850\"><table width=\"850\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
        "                        <tr>",
        "                          <td width=\"160\" height=\"880\" align=\"center\" valign=\"bottom\"" + c + "><table width=\"158\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">",
        "                              <tr>",
        "                                <td height=\"879\" align=\"left\" valign=\"top\" bgcolor=\"#FFFFFF\"></td>",
        "                              </tr>",
        "                          </table></td>",
        "                          <td width=\"690\" align=\"center\" valign=\"middle\"></td>",
        "                        </tr>",
        "                    </table></td>",
        "                  </tr>",
        "                  <tr>",
        "                    <td height=\"10\"" + c + "></td>",
        "                  </tr>",
        "                </table></td>",
        "              </tr>",
        "              <tr>",
        "                <td height=\"10\"></td>",
        "              </tr>",
        "    </table></td>",
        "    <td width=\"25\"></td>",
        "  </tr>",
        "</table>",
    };
    ASSERT_EQ(lines.size(), 50);
    // Every line is preceded by \r and none follows the last, so blocks can be put one after
    // another without a separator.
    EXPECT_EQ(CreateGoodsTypeHtml(1), "\r" + lines.join("\r"));
    EXPECT_EQ(CurrentGoodsType, 0);
}

TEST_F(GoodsSectionTest, OnlyTheSpareGivesNothing)
{
    GoodsArea = {category("", "spare", "")};
    // Must be overwritten: field 205 is entry 5 of the spare record, which holds "111". Even with
    // no category to build, the fields are filled from the current record.
    SetSiteField(1, 205, "kept?");
    CurrentGoodsType = 0;
    EXPECT_EQ(CreateGoodsTypeHtml(1), "");
    EXPECT_EQ(CurrentGoodsType, 0);
    EXPECT_EQ(fields(1), GoodsArea[0].mid(1, 70));  // step back to the current record, the spare here
}

TEST_F(GoodsSectionTest, EveryCategoryInTurnAndTheCurrentOneBack)
{
    GoodsArea = {category("女装", "0", "#111111"), category("男装", "1", ""), category("鞋", "2", "#333333"),
                 category("", "spare", "")};
    // The current category is the middle one, so neither the first nor the last record left in the
    // fields would pass for it.
    CurrentGoodsType = 1;
    QString section;
    {
        PublishBuildScope publishing;
        section = CreateGoodsTypeHtml(1);
    }
    EXPECT_EQ(CurrentGoodsType, 1);
    EXPECT_EQ(fields(1), GoodsArea[1].mid(1, 70));  // three-character codes again
    EXPECT_EQ(SiteField(1, 205), "111");
    // A publish build returns the HTML but leaves no area pages on disk.
    for (int area = 20; area <= 26; ++area)
        EXPECT_FALSE(pageExists(QString::number(area))) << area;

    // Three blocks in order, each with its own fields, albums and colour.
    EXPECT_EQ(section.count("<table width=\"1000\""), 3);
    const qsizetype first = section.indexOf("bg0-20"), second = section.indexOf("bg1-20"), third = section.indexOf("bg2-20");
    EXPECT_TRUE(first >= 0 && first < second && second < third);
    // The last album of one category must come before the first album of the next, which shows
    // that the blocks are whole and not interleaved.
    EXPECT_LT(section.indexOf(albumQuery("dadivir女装三图滚动_下")), section.indexOf(albumQuery("dadivir男装三图滚动_上")));
    EXPECT_LT(section.indexOf(albumQuery("dadivir男装三图滚动_下")), section.indexOf(albumQuery("dadivir鞋三图滚动_上")));
    // A frame colour appears three times in a block: in the two 10-high cells and in the 160-wide
    // menu cell. 男装 has no colour and adds none, so two coloured categories give the 6 counted
    // below.
    EXPECT_EQ(section.count(" bgcolor=\"#111111\""), 3);
    EXPECT_EQ(section.count(" bgcolor=\"#333333\""), 3);
    EXPECT_EQ(section.count(" bgcolor="), 6 + 3);  // the three white menu cells

    // The working version writes the area pages; the last category's stay.
    CreateGoodsTypeHtml(0);
    // The page names depend on the area alone, so each category overwrites the seven pages of the
    // one before, and the tag of the third record, bg2, is what remains.
    for (int area = 20; area <= 26; ++area)
        EXPECT_TRUE(pageBytes(QString::number(area)).contains(QStringLiteral("bg2-%1").arg(area).toLatin1())) << area;
}

TEST_F(GoodsSectionTest, TemplatePreviewReadsTheTemplateAndWritesNothing)
{
    GoodsArea = {category("女装", "site", ""), {}};
    // The two tables carry different names and tags, so the checks can tell which one each part of
    // the block was read from.
    TemplateGoodsArea = {category("模板", "template", "#222222"), {}};
    PreviewMode = 1;
    const QString section = CreateGoodsTypeHtml(3);
    EXPECT_TRUE(section.contains("bgtemplate-22"));
    EXPECT_FALSE(section.contains("bgsite-22"));
    EXPECT_TRUE(section.contains(albumQuery("dadivir女装三图滚动_上")));  // album names from the site's own categories
    // In a template preview the fields are also filled again from the template's record, not from
    // the site's.
    EXPECT_EQ(fields(3), TemplateGoodsArea[0].mid(1, 70));
    EXPECT_TRUE(QDir(dataPath("UserData/demo/temp")).isEmpty());
}

TEST_F(GoodsSectionTest, AFailedPieceIsLeftOutAndCounted)
{
    GoodsArea = {category("女装", "0", ""), category("男装", "1", ""), {}};
    // The album slides cannot write their pages: the middle piece of each block fails.
    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    writeFileBytes(dataPath("UserData/demo/temp"), "a file where the folder should be");
    ResetSiteBlocksSkipped();
    const QString section = CreateGoodsTypeHtml(0);
    // One failed piece for each of the two categories. The failure does not end the run: the
    // second category is still built.
    EXPECT_EQ(SiteBlocksSkipped(), 2);
    EXPECT_FALSE(section.contains("photoslide002"));
    // The 690-wide cell belongs to the piece after the failed one, so finding it twice shows that
    // the rest of each block was still added.
    EXPECT_EQ(section.count("<td width=\"690\" align=\"center\" valign=\"middle\""), 2);
    ASSERT_EQ(MsgBox::shown().size(), 2);
    EXPECT_EQ(MsgBox::last().text, "遇到意外误。");
    EXPECT_EQ(MsgBox::last().title, "提示");
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
    EXPECT_EQ(CurrentGoodsType, 0);
    // The current record must be back in the fields even after pieces have failed, or later edits
    // would start from the last category built.
    EXPECT_EQ(fields(0), GoodsArea[0].mid(1, 70));
}

}  // namespace
