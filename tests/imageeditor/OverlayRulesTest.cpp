// The rules behind the text lines' option boxes and the overlays' places.
#include "imageeditor/OverlayRules.h"

#include <gtest/gtest.h>

namespace {

using OverlayRules::FontStyle;

TEST(OverlayRules, StyleEntriesAddToTheStyleOrReplaceIt)
{
    const FontStyle plain{false, false}, bold{true, false}, italic{false, true}, both{true, true};
    const struct {
        const char* entry;
        FontStyle now;
        std::optional<FontStyle> after;
    } cases[] = {
        {"常规", both, plain},  {"斜体", bold, both},  {"粗体", italic, both}, {" 粗斜体 ", plain, both},
        {"斜体", plain, italic}, {"粗体", plain, bold}, {"Bold", plain, std::nullopt}, {"", bold, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverlayRules::StyleOfEntry(QString::fromUtf8(c.entry), c.now), c.after) << c.entry;
    for (const FontStyle s : {plain, bold, italic, both})
        EXPECT_EQ(OverlayRules::StyleOfEntry(OverlayRules::EntryOfStyle(s), plain), s);
}

TEST(OverlayRules, SizesAndColoursAsTheBoxesAndTheDialogTakeThem)
{
    EXPECT_EQ(OverlayRules::PointsOfEntry(" 15.75 "), 15.75);
    EXPECT_EQ(OverlayRules::PointsOfEntry("12"), 12);
    EXPECT_EQ(OverlayRules::PointsOfEntry("十二"), std::nullopt);
    EXPECT_EQ(OverlayRules::PointsOfEntry(""), std::nullopt);
    // Stored as &H00BBGGRR, counted by the dialog the same way.
    EXPECT_EQ(OverlayRules::DialogColour(0x123456), 0x123456);
    // A system colour comes out as the colour itself, never as its index.
    EXPECT_LT(OverlayRules::DialogColour(0x80000008), 0x1000000);
}

TEST(OverlayRules, ADragPutsTheMiddleUnderThePointerAndAnInsertCentresOnTheFrame)
{
    EXPECT_EQ(OverlayRules::Dragged({100, 200}, 300, 150, 45, 15), (OverlayRules::Place{-5, 140}));
    EXPECT_EQ(OverlayRules::Dragged({100, 200}, 300, 150, 150, 75), (OverlayRules::Place{100, 200}));
    EXPECT_EQ(OverlayRules::CentredOn({1000, 2000, 7500, 6000}, 1500, 900), (OverlayRules::Place{4000, 4550}));
    // Larger than the frame: it spills over evenly.
    EXPECT_EQ(OverlayRules::CentredOn({0, 0, 7500, 7500}, 10500, 7500), (OverlayRules::Place{-1500, 0}));
}

}  // namespace
