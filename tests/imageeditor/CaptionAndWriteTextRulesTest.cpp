// The caption box's number boxes and sliders, the watermark lines' starting
// places and the write-text tool's result files, without any window.
#include "imageeditor/CaptionNumbers.h"
#include "imageeditor/WriteTextRules.h"
#include "store/InputChecks.h"
#include "store/MemberContext.h"
#include "store/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

using Box = CaptionNumbers::Box;

// Feeds texts, slider moves and frames to the caption model and compares boxes, sliders, line size
// and messages, then checks the watermark places, the write-text rules and TrimBlanks as plain
// functions. CaptionRig collects the model's messages in order and imitates typing. In the model,
// box and slider follow each other: a valid number moves the slider, and a slider move rewrites
// the box. The expected sizes fit 56.7 units to the millimetre with the fraction cut off, so 88
// gives 4989.
struct CaptionRig {
    CaptionNumbers model;
    QStringList messages;
    // The callback captures this, so a rig has to stay where it was built; a copy would still
    // report into the first one's list.
    CaptionRig()
    {
        model.onMessage = [this](const QString& m) { messages << m; };
    }
    // Typing appends one character at a time, each a change of its own.
    void type(Box box, const QString& text)
    {
        // Reads the box back before each character, so a refused one is not carried along: typing
        // "200" reaches "20", and the last 0 is dropped again.
        for (const QChar c : text)
            model.SetText(box, model.text(box) + c);
    }
    // Emptying the box brings no message and leaves the line's size as it was, so only the new
    // text counts.
    void retype(Box box, const QString& text)
    {
        model.SetText(box, QString());
        type(box, text);
    }
};

// An offset other than zero, so a line placed without adding the frame's origin would fail.
constexpr double kL = 1590, kT = 250;
const CaptionNumbers::Frame kFrame7500{kL, kT, 7500, 7500};

}  // namespace

TEST(CaptionNumbers, TurningOnSizesAndPlacesTheLineFromTheFrame)
{
    CaptionRig rig;
    rig.model.TurnOn(kFrame7500);
    // Two thirds of 7500 is 5000, which the box shows as 88 whole millimetres. Changing the box
    // then sets the slider to 88 * 56.7, cut to 4989.
    EXPECT_EQ(rig.model.text(Box::Width), "88");
    EXPECT_EQ(rig.model.slider(Box::Width), 4989);
    EXPECT_EQ(rig.model.lineWidth(), 4989);
    EXPECT_EQ(rig.model.text(Box::Height), "26");
    EXPECT_EQ(rig.model.slider(Box::Height), 1474);
    EXPECT_EQ(rig.model.lineHeight(), 1474);
    // The line sits 30 units inside the right and bottom edges: 7500 - 4989 - 30 = 2481 across and
    // 7500 - 1474 - 30 = 5996 down.
    EXPECT_EQ(rig.model.lineLeft(), kL + 2481);
    EXPECT_EQ(rig.model.lineTop(), kT + 5996);
    // The entry box is 255 wider than the line: 4989 + 255 = 5244.
    EXPECT_EQ(rig.model.entryWidth(), 5244);

    // Again with the same frame: the boxes already read 88 and 26, so they
    // do not pull the slider back to whole millimetres.
    rig.model.TurnOn(kFrame7500);
    EXPECT_EQ(rig.model.lineWidth(), 5000);
    EXPECT_EQ(rig.model.lineHeight(), 1500);
    EXPECT_EQ(rig.model.lineLeft(), kL + 2470);
    EXPECT_EQ(rig.model.lineTop(), kT + 5970);
    EXPECT_EQ(rig.model.entryWidth(), 5255);
    EXPECT_TRUE(rig.messages.isEmpty());

    // A frame of 1000 pixels would give a line beyond the sliders' range.
    rig.model.TurnOn({0, 0, 15000, 60000});
    // The wanted line is cut to the slider's range first; the box then reads 158, and 158 * 56.7
    // gives 8958.
    EXPECT_EQ(rig.model.slider(Box::Width), 8958);
    EXPECT_LE(rig.model.lineWidth(), CaptionNumbers::kSliderMax);
    EXPECT_LE(rig.model.lineHeight(), CaptionNumbers::kSliderMax);
    EXPECT_EQ(rig.model.text(Box::Width), "158");
    EXPECT_TRUE(rig.messages.isEmpty());
}

TEST(CaptionNumbers, TypedNumbersAndTheirMessages)
{
    // A refused text loses its last character and is checked again until it passes or is empty,
    // with one message per refusal. Pasted "1e9" is too large, then "1e" is no number, then "1"
    // stays. Halves go to the even millimetre: 12.5 counts as 12 and gives 680, 13.5 counts as 14
    // and gives 793. The box still keeps the text as typed.
    const QString notNumber = QStringLiteral("宽度必须是数字！");
    const QString tooLarge = QStringLiteral("宽度不能大于158毫米。");
    // Typed texts arrive a character at a time; pasted ones at once.
    const struct {
        const char* text;
        bool pasted;
        const char* shown;
        int twips;
        QStringList messages;
    } cases[] = {
        {"200", false, "20", 1134, {tooLarge}},
        {"158", false, "158", 8958, {}},
        {"159", false, "15", 850, {tooLarge}},
        {"12.5", false, "12.5", 680, {}},
        {"13.5", false, "13.5", 793, {}},
        {"12a", false, "12", 680, {notNumber}},
        {"1x", false, "1", 56, {notNumber}},
        {" 7 ", true, " 7 ", 396, {}},
        {"1e9", true, "1", 56, {tooLarge, notNumber}},
        {"-5", true, "", 4989, {notNumber, notNumber}},
        {"", true, "", 4989, {}},
    };
    for (const auto& c : cases) {
        CaptionRig rig;
        rig.model.TurnOn(kFrame7500);
        // TurnOn left 88 in the box. Emptying it keeps the width at 4989, which is why "" and "-5"
        // end with that number.
        rig.model.SetText(Box::Width, QString());
        SCOPED_TRACE(c.text);
        if (c.pasted)
            rig.model.SetText(Box::Width, QString::fromUtf8(c.text));
        else
            rig.type(Box::Width, QString::fromUtf8(c.text));
        EXPECT_EQ(rig.model.text(Box::Width), QString::fromUtf8(c.shown));
        EXPECT_EQ(rig.model.lineWidth(), c.twips);
        EXPECT_EQ(rig.model.slider(Box::Width), c.twips);
        EXPECT_EQ(rig.messages, c.messages);
        // Typing never widens the entry box, nor touches the height.
        EXPECT_EQ(rig.model.entryWidth(), 5244);
        EXPECT_EQ(rig.model.lineHeight(), 1474);
    }
}

TEST(CaptionNumbers, HeightBoxHasItsOwnMessagesAndAPasteIsBounded)
{
    CaptionRig rig;
    rig.model.TurnOn(kFrame7500);
    rig.retype(Box::Height, QStringLiteral("9x"));
    EXPECT_EQ(rig.messages, QStringList{QStringLiteral("高度必须是数字！")});
    // The x is dropped and 9 stays: 9 * 56.7, cut to 510.
    EXPECT_EQ(rig.model.lineHeight(), 510);
    rig.messages.clear();
    rig.retype(Box::Height, QStringLiteral("300"));
    EXPECT_EQ(rig.messages, QStringList{QStringLiteral("高度不能大于158毫米。")});
    EXPECT_EQ(rig.model.text(Box::Height), "30");
    EXPECT_EQ(rig.model.lineWidth(), 4989);

    // A long paste keeps ten characters, so at most ten messages come.
    rig.messages.clear();
    rig.model.SetText(Box::Height, QString(500, QLatin1Char('x')));
    EXPECT_EQ(rig.messages.size(), CaptionNumbers::kMaxBoxChars);
    EXPECT_EQ(rig.model.text(Box::Height), "");
    // The emptied box keeps the last good height, 1701 from the 30 before.
    EXPECT_EQ(rig.model.lineHeight(), 1701);
}

TEST(CaptionNumbers, TheWidthSliderPullsTheBoxAndTheEntryWidth)
{
    CaptionRig rig;
    rig.model.TurnOn(kFrame7500);
    rig.model.SliderScrolled(Box::Width, 1000);
    // 1000 / 56.7 is 17.6, shown as 17. The changed box then pulls the slider to 17 * 56.7, cut to
    // 963, and the entry width follows at 963 + 255.
    EXPECT_EQ(rig.model.text(Box::Width), "17");
    EXPECT_EQ(rig.model.slider(Box::Width), 963);
    EXPECT_EQ(rig.model.lineWidth(), 963);
    EXPECT_EQ(rig.model.entryWidth(), 1218);
    // The box already reads 17: the slider keeps the member's value.
    rig.model.SliderScrolled(Box::Width, 1000);
    EXPECT_EQ(rig.model.lineWidth(), 1000);
    EXPECT_EQ(rig.model.entryWidth(), 1255);
    // The height slider leaves the entry box alone.
    rig.model.SliderScrolled(Box::Height, 2000);
    EXPECT_EQ(rig.model.text(Box::Height), "35");
    // Pulled back in the same way: 2000 shows as 35, and 35 * 56.7 is cut to 1984.
    EXPECT_EQ(rig.model.lineHeight(), 1984);
    EXPECT_EQ(rig.model.entryWidth(), 1255);
    EXPECT_TRUE(rig.messages.isEmpty());
}

TEST(WaterMarkPlaces, StartAndClearedPlaces)
{
    const WaterMarkPlaces::Frame frame{1590, 250, 7500, 7500};
    const auto line0 = WaterMarkPlaces::Line0(frame);
    // A quarter of the frame's width in from its left, 1590 + 1875, and halfway down, 250 + 3750.
    EXPECT_EQ(line0.left, 3465);
    EXPECT_EQ(line0.top, 4000);
    const auto line1 = WaterMarkPlaces::Line1(frame, line0, 330);
    EXPECT_EQ(line1.left, 3090);
    EXPECT_EQ(line1.top, 4000 + 330 + 60);
    const auto cleared = WaterMarkPlaces::Cleared(frame);
    EXPECT_EQ(cleared.left, 3565);
    EXPECT_EQ(cleared.top, 4100);
}

TEST(WriteTextRules, ResultFilesByFlagAndArea)
{
    // Only the flag "0" selects the shopb file and item 3; any other text, even an empty one,
    // selects shopp and item 4. The area becomes part of the file name, so an empty one or one
    // with a path separator yields no file. The item depends on the flag alone and is given even
    // then.
    const struct {
        const char *flag, *area;
        const char* file;
        int item;
    } cases[] = {
        {"0", "4", "/temp/shopb4.jpg", 3},
        {"1", "4", "/temp/shopp4.jpg", 4},
        {"OK", "4", "/temp/shopp4.jpg", 4},
        {"", "4", "/temp/shopp4.jpg", 4},
        {"0", "..\\x", nullptr, 3},
        {"1", "a/b", nullptr, 4},
        {"0", "", nullptr, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + "/" + c.area);
        const auto file = WriteTextRules::ResultFile(QStringLiteral("/m"), QString::fromUtf8(c.flag),
                                                     QString::fromUtf8(c.area));
        if (c.file)
            EXPECT_EQ(file, QStringLiteral("/m") + QString::fromUtf8(c.file));
        else
            EXPECT_EQ(file, std::nullopt);
        EXPECT_EQ(WriteTextRules::ResultItem(QString::fromUtf8(c.flag)), c.item);
    }
}

TEST(WriteTextRules, StretchSizeDefaultFontAndBandAddress)
{
    // A size comes back only for flag "1" with two usable numbers. Blanks around them are accepted
    // and 200.5 becomes 200, while text, zero, negative numbers and 5000 give no size.
    const struct {
        const char *flag, *w, *h;
        std::optional<QSize> size;
    } cases[] = {
        {"1", "300", "200", QSize(300, 200)},
        {"1", " 300 ", "200.5", QSize(300, 200)},
        {"1", "abc", "200", std::nullopt},
        {"0", "300", "200", std::nullopt},
        {"1", "5000", "200", std::nullopt},
        {"1", "0", "200", std::nullopt},
        {"1", "-3", "200", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteTextRules::StretchSize(QString::fromUtf8(c.flag), QString::fromUtf8(c.w),
                                              QString::fromUtf8(c.h)),
                  c.size)
            << c.flag << " " << c.w << " " << c.h;

    // 华文新魏 is preferred to 宋体 when both are installed; with neither, the result is empty rather
    // than the first font in the list.
    EXPECT_EQ(WriteTextRules::DefaultFont({"Arial", "华文新魏", "宋体"}), QStringLiteral("华文新魏"));
    EXPECT_EQ(WriteTextRules::DefaultFont({"Arial", "宋体"}), QStringLiteral("宋体"));
    EXPECT_EQ(WriteTextRules::DefaultFont({"Arial", ""}), QString());

    LoginInfo = QStringList(16);
    LoginInfo[11] = QStringLiteral("key");
    LoginInfo[6] = QStringLiteral("demo");
    AppVersion = QStringLiteral("2.0");
    // The path depends on the date, so a fixed day keeps the expected address constant. Login
    // entries 11 and 6 and the version become k1, k2 and k3.
    const QString address = WriteTextRules::AdvertAddress(QDate(2011, 1, 25));
    EXPECT_TRUE(address.startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(address.endsWith(QStringLiteral("/shop2/115/setpic1.html?k1=key&k2=demo&k3=2.0")))
        << address.toStdString();
}

TEST(TrimBlanks, OnlyBlanksGo)
{
    EXPECT_EQ(TrimBlanks(QStringLiteral("  abc ")), QStringLiteral("abc"));
    // Line breaks and tabs count as text here, unlike with QString::trimmed(), which would leave
    // just "ab".
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \r\nab\t ")), QStringLiteral("\r\nab\t"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), QString());
}
