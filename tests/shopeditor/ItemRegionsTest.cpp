#include <gtest/gtest.h>

#include "TemplateFixtures.h"
#include "shopeditor/ItemRegions.h"

namespace {

const QString CR = QStringLiteral("\r");
const QString kSpacer5 = QStringLiteral("    <tr><td height=\"5\" align=\"center\"></td></tr>");
const QString kSpacer20 = QStringLiteral("    <tr><td height=\"20\" align=\"center\"></td></tr>");
const QString kTable = QStringLiteral("<table width=\"600\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");

// Item pictures with layout 0, maximum width 600, no height limit.
QString itemPictures(const QString& pictures, const QString& captionMode = QStringLiteral("0"),
                     const QString& captions = QString(), const QString& layout = QStringLiteral("0"))
{
    const QString header = "1," + layout + ",,,,,,,,," + captionMode + ",600,,600,500,75,400,";
    const QStringList f = MakeRecord({{16, header}, {17, pictures}, {18, QString()}, {19, captions}});
    return ItemPictureCode(TemplateRecord(f)).value_or("<none>");
}

QString belowCaption(const QString& src, const QString& caption)
{
    return CR + "    <tr><td width=\"600\" align=\"center\" valign=\"middle\"><img src=\"" + src + "\" border=\"0\" /></td></tr>" +
           CR + kSpacer5 + CR + "    <tr><td align=\"center\"><font size=\"2\">" + caption + "</font></td></tr>" + CR + kSpacer20;
}

}  // namespace

TEST(ItemPictureSize, ScaledIntoTheLimitsRoundingHalfToEven)
{
    struct Case { const char* size; const char* maxW; const char* maxH; const char* expected; };
    const Case cases[] = {
        {"800,600", "600", "", " width=\"600\" height=\"450\""},
        {"800,600", "600", "0", " width=\"600\" height=\"450\""},
        {"800,600", "600", "400", " width=\"533\" height=\"400\""},   // 600 x 400 / 450 = 533.33
        {"300,500", "600", "400", " width=\"240\" height=\"400\""},
        {"465,800", "600", "400", " width=\"232\" height=\"400\""},   // 232.5 to the even 232
        {"1,3", "600", "2", " width=\"1\" height=\"2\""},              // 0.666 to 1
        {"5,2", "600", "1", " width=\"2\" height=\"1\""},              // 2.5 to the even 2
        {"7,2", "600", "1", " width=\"4\" height=\"1\""},              // 3.5 to the even 4
        // h1 = 4.5 is rounded to the even 4 before w2 = 600 x 3 / 4 (not 600 x 3 / 4.5 = 400)
        {"800,6", "600", "3", " width=\"450\" height=\"3\""},
        {"1000,3", "400", "", " width=\"400\" height=\"1\""},          // 1.2 to 1
        {"1000,5", "400", "", " width=\"400\" height=\"2\""},          // 2 exactly
        // fits both limits
        {"600,400", "600", "400", ""},
        {"300,300", "600", "", ""},
        // no size, or a dimension or the maximum width missing: no attribute rather than a 0
        {"0,0", "600", "400", ""},
        {",", "600", "400", ""},
        {"", "600", "400", ""},
        {"800,", "600", "400", ""},
        {",800", "600", "400", ""},
        {"0,800", "600", "400", ""},
        {"800,600", "", "400", ""},
        {"800,600", "0", "400", ""},
        {"800,600", "wide", "400", ""},
        // a maximum height that is not a number sets no limit
        {"300,500", "600", "tall", ""},
        // sizes far beyond 16 bits
        {"100000,80000", "50000", "", " width=\"50000\" height=\"40000\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemPictureSize(QString::fromUtf8(c.size), QString::fromUtf8(c.maxW), QString::fromUtf8(c.maxH)),
                  QString::fromUtf8(c.expected))
            << c.size << " / " << c.maxW << " / " << c.maxH;
}

TEST(ItemPictureRegion, BlocksOfTheFilledPictures)
{
    // Entries 0 and 3 of eight: two blocks, only entry 0's with the spacer row above it.
    EXPECT_EQ(itemPictures(Entries({"a", "", "", "d"}, 8), "0", Entries({"ca", "", "", "cd"}, 8)),
              kTable + CR + CR + kSpacer5 + belowCaption("a", "ca") + CR + belowCaption("d", "cd") + "</table>");
    // Only entry 2: its block begins with CR and has no spacer row.
    EXPECT_EQ(itemPictures(Entries({"", "", "c"}, 8)), kTable + CR + CR + belowCaption("c", "") + "</table>");
    // All eight empty: an empty table.
    EXPECT_EQ(itemPictures(Entries({}, 8)), kTable + CR + "</table>");
}

TEST(ItemPictureRegion, CaptionAsTipWithLayoutOne)
{
    // Entries 0 and 1, caption mode 1: the table tag, an empty line, the 5-pixel
    // spacer, picture 0, the 20-pixel spacer, an empty line, picture 1, and the
    // 20-pixel spacer directly followed by the table's end.
    const QString expected = kTable + CR + CR + kSpacer5 + CR +
                             "    <tr><td align=\"center\"><img src=\"a\" alt=\"front\" border=\"0\" /></td></tr>" + CR +
                             kSpacer20 + CR + CR +
                             "    <tr><td align=\"center\"><img src=\"b\" alt=\"say &quot;hi&quot;\" border=\"0\" /></td></tr>" + CR +
                             kSpacer20 + "</table>";
    EXPECT_EQ(itemPictures(Entries({"a", "b"}, 8), "1", Entries({"front", "say \"hi\""}, 8), "1"), expected);
    EXPECT_EQ(expected.split(CR).size(), 8);
}

TEST(ItemPictureRegion, SwitchedOffEmptyOrWithoutLayout)
{
    // Another layout: the region goes and nothing takes its place.
    EXPECT_EQ(itemPictures(Entries({"a"}, 8), "0", QString(), "2"), QString());
    // Off, or no pictures field: the template's content stays.
    EXPECT_FALSE(ItemPictureCode(TemplateRecord(MakeRecord({{16, "0,0,"}, {17, "a{,}"}}))));
    EXPECT_FALSE(ItemPictureCode(TemplateRecord(MakeRecord({{16, "1,0,"}}))));
    // The stored size is scaled into the table's width.
    const QStringList f = MakeRecord({{16, "1,0,,,,,,,,,1,600,400,"}, {17, "a{,}"}, {18, "800,600{,}"}});
    EXPECT_TRUE(ItemPictureCode(TemplateRecord(f))->contains("<img src=\"a\" alt=\"\" width=\"533\" height=\"400\" border=\"0\" />"));
}

TEST(ItemTextRegions, DescriptionAndNotesVerbatim)
{
    const QStringList on = MakeRecord({{20, "1,600,300,75,1000,"}, {21, "<p>\"a\"</p>"}, {22, "1"}, {23, ""}});
    EXPECT_EQ(ItemDescriptionCode(TemplateRecord(on)).value_or("<none>"), "<p>\"a\"</p>");
    // On with an empty field: the region vanishes.
    EXPECT_EQ(NotesCode(TemplateRecord(on)).value_or("<none>"), QString());
    const QStringList off = MakeRecord({{20, "0"}, {21, "x"}, {23, "y"}});
    EXPECT_FALSE(ItemDescriptionCode(TemplateRecord(off)));
    EXPECT_FALSE(NotesCode(TemplateRecord(off)));
}
