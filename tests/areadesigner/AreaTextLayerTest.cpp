// The area text layer from the designer's controls, without a window: the
// inputs the layer takes, the colours it completes in the working style, and
// the style Apply stores read back as the designer reads a stored one.
#include <gtest/gtest.h>

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaTextLayer.h"

// Field 3 of the style holds the font size, and each row pairs a typed size with the one the
// inputs must take. Surrounding blanks are dropped, so " 12 " gives 12, while 300, 0, 1.5 and an
// empty box fall back to the stored 14.
TEST(AreaTextLayer, ATypedFontSizeThatIsNoSizeKeepsTheStoredOne)
{
    QStringList style;
    // The list starts empty. Padding it to kStyleFieldCount entries is what makes the writes by
    // index below valid.
    PadStyleFields(style);
    ASSERT_EQ(style.size(), kStyleFieldCount);
    // No row types 14, so a result of 14 can only have come from the stored style.
    style[3] = QStringLiteral("14");
    const struct {
        const char* typed;
        const char* taken;
    } cases[] = {{"20", "20"}, {" 12 ", "12"}, {"300", "14"}, {"0", "14"}, {"1.5", "14"}, {"", "14"}};
    for (const auto& c : cases) {
        AreaTextControls controls;
        controls.typedSize = QString::fromUtf8(c.typed);
        EXPECT_EQ(AreaTextInputsOf(controls, QString(), QStringLiteral("950"), QStringLiteral("150"), style).size,
                  QString::fromUtf8(c.taken))
            << c.typed;
    }
}

// Each margin and text gets its own value, so a mix-up between controls shows. The lone line feed
// in the text must come out as a carriage return and line feed, and a height that is no number
// gives 0.
TEST(AreaTextLayer, TheInputsTakeTheAreaLinesMarginsAndColours)
{
    QStringList style;
    PadStyleFields(style);
    style[5] = QStringLiteral("#112233");
    AreaTextControls c;
    c.text = QStringLiteral("a\nb");
    c.top = QStringLiteral("3");
    c.right = QStringLiteral("7");
    c.moving = 2;
    c.speedText = QStringLiteral("5");
    const AreaTextInputs in = AreaTextInputsOf(c, QStringLiteral("x,y,"), QStringLiteral("100.5"), QStringLiteral("abc"), style);
    EXPECT_EQ(in.text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(in.links, QStringLiteral("x,y,"));
    EXPECT_EQ(in.width, 100) << "a half goes to the even neighbour";
    EXPECT_EQ(in.height, 0);
    EXPECT_EQ(in.top, QStringLiteral("3"));
    EXPECT_EQ(in.right, QStringLiteral("7"));
    EXPECT_EQ(in.colour, QStringLiteral("#112233"));
    EXPECT_EQ(in.scrollPosition, 2);
    EXPECT_EQ(in.speed, QStringLiteral("5"));
}

// The calls depend on their order: the inputs are taken first, building the layer then writes the
// completed colours back into the style, and only after that is the style composed for storing.
// Colours without a leading # gain one on the way.
TEST(AreaTextLayer, TheLayerCompletesTheColoursAndTheStoredStyleReadsBack)
{
    QStringList style;
    PadStyleFields(style);
    // This differs from the typed 18, so the 18 read back below shows that the typed size is
    // stored and not the one in the working style.
    style[3] = QStringLiteral("16");
    style[5] = QStringLiteral("FF0000");
    style[6] = QStringLiteral("00FF00");
    AreaTextControls c;
    c.text = QStringLiteral("店");
    c.layer = 1;
    c.top = QStringLiteral("1");
    c.bottom = QStringLiteral("2");
    c.left = QStringLiteral("3");
    c.right = QStringLiteral("4");
    c.font = QStringLiteral("宋体");
    c.typedSize = QStringLiteral("18");
    c.underline = true;
    const AreaTextInputs in = AreaTextInputsOf(c, QString(), QStringLiteral("950"), QStringLiteral("150"), style);
    const AreaTextBlock block = BuildAreaTextLayer(in, style);
    EXPECT_TRUE(block.html.contains(QStringLiteral("店")));
    EXPECT_EQ(style[5], QStringLiteral("#FF0000"));
    EXPECT_EQ(style[6], QStringLiteral("#00FF00"));

    const QStringList stored = ReadStyleFields(ComposeAreaTextStyle(c, in, style));
    // The margins are stored in the order top, bottom, left, right, and the four different values
    // catch a swapped pair.
    EXPECT_EQ(MarginBoxes(stored.value(2)),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(stored.value(3), QStringLiteral("18"));
    EXPECT_EQ(stored.value(4), QStringLiteral("宋体"));
    EXPECT_EQ(stored.value(5), QStringLiteral("#FF0000"));
    EXPECT_EQ(stored.value(6), QStringLiteral("#00FF00"));
    EXPECT_EQ(stored.value(8), QStringLiteral("1"));
}

// The style is read twice: first with its fields only padded, to fix what each control gets when
// nothing is stored, then with values that include some the reader must turn down.
TEST(AreaTextLayer, AStoredStyleSetsTheControlsItNames)
{
    QStringList style;
    PadStyleFields(style);
    const AreaTextStored none = ReadAreaTextStyle(style);
    EXPECT_EQ(none.layer, -1) << "no layer stored: the list is left as it was";
    EXPECT_FALSE(none.horizontal);
    EXPECT_FALSE(none.art);
    EXPECT_FALSE(none.backColour);
    EXPECT_EQ(none.margins, (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(none.fontStyle, 0);

    // The stored layer is one above the position in the list, so "2" reads as 1.
    style[0] = QStringLiteral("2");
    // One field holds both alignments: the first character is the horizontal one, the second the
    // vertical one.
    style[1] = QStringLiteral("12");
    // The slashes part four boxes, and an empty box reads as 0: "5//3/" gives 5, 0, 3, 0.
    style[2] = QStringLiteral("5//3/");
    style[7] = QStringLiteral("4");
    style[8] = QStringLiteral("1");
    style[9] = QStringLiteral("true");
    style[5] = QStringLiteral("#0000FF");
    style[6] = QStringLiteral("#FF0000");
    // Blanks around the art number are ignored, so this reads as 2, while the "x" in the next
    // field leaves the moving position unset.
    style[10] = QStringLiteral(" 2 ");
    style[11] = QStringLiteral("x");
    const AreaTextStored s = ReadAreaTextStyle(style);
    EXPECT_EQ(s.layer, 1);
    EXPECT_EQ(s.horizontal, AlignIndex(u'1'));
    EXPECT_EQ(s.vertical, AlignIndex(u'2'));
    EXPECT_EQ(s.margins, (QStringList{"5", "0", "3", "0"}));
    EXPECT_EQ(s.fontStyle, 0) << "only 1 to 3 name a style";
    EXPECT_TRUE(s.underline);
    EXPECT_FALSE(s.strikethru) << "ticked only for 1";
    EXPECT_EQ(s.colour, 0xFF0000) << "blue, as red + 256 green + 65536 blue";
    EXPECT_EQ(s.backColour, 0x0000FF);
    EXPECT_EQ(s.art, 2);
    EXPECT_FALSE(s.moving);

    SetTextColour(style, 0x00FF00);
    // No colour clears the field instead of storing black, which is a colour of its own.
    SetTextBackColour(style, std::nullopt);
    EXPECT_EQ(style[5], QStringLiteral("#00FF00"));
    EXPECT_TRUE(style[6].isEmpty());
}

// The working style is changed by the call as well as read: it takes the applied size, 20 in place
// of 16.
TEST(AreaTextLayer, ApplyStoresTheLayerTheTextAndTheStyleWithTheSizeTaken)
{
    QStringList style;
    PadStyleFields(style);
    style[3] = QStringLiteral("16");
    style[5] = QStringLiteral("FF0000");
    AreaTextControls c;
    c.text = QStringLiteral("a<b\nc");
    c.typedSize = QStringLiteral("20");
    const AreaTextApplied applied =
        AreaTextForApply(c, QString(), QStringLiteral("950"), QStringLiteral("150"), style);
    // The line ends are converted before the text is put into its stored form, so the expected
    // value starts from the converted text.
    EXPECT_EQ(applied.text, StoredAreaText(QStringLiteral("a<b\r\nc")));
    EXPECT_FALSE(applied.layer.isEmpty());
    EXPECT_EQ(style[3], QStringLiteral("20")) << "the working style keeps the size applied";
    EXPECT_EQ(ReadStyleFields(applied.style).value(5), QStringLiteral("#FF0000"))
        << "the style stores the colour the layer completed";
}

// The answer is a position in the list passed in. In the first list the later font wins over 宋体 at
// position 0, so preference decides and not list order; with no preferred font there is no answer.
TEST(AreaTextLayer, ANewTextStartsInTheFirstPreferredFontThereIs)
{
    EXPECT_EQ(DefaultAreaFont({QStringLiteral("宋体"), QStringLiteral("华文新魏")}), 1);
    EXPECT_EQ(DefaultAreaFont({QStringLiteral("黑体"), QStringLiteral("宋体")}), 1);
    EXPECT_FALSE(DefaultAreaFont({QStringLiteral("黑体")}));
}
