/*
 * Pins the results of the text, colour, file name, random number and week helpers, mostly through
 * tables of inputs and expected values that a loop compares, with the input streamed so that a
 * failing row can be told. Two kinds of state outlive a single call: the random generator, which
 * the tests seed before drawing, and the grid reader hook, which the last test installs and clears
 * again. The week cases also underlie the address patterns, where year and week are filled into a
 * URL.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "store/TextHelpers.h"

namespace {
// Decodes each literal as UTF-8, so that expected items such as "宋体" compare equal to the helpers'
// QStrings.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}
}  // namespace

// The text is read as if it ended with a separator, and one empty item closes the list: "a{,}b"
// and "a{,}b{,}" both give a, b and "". Empty items in the middle are kept, so an index into the
// result still matches its position in the text.
TEST(TextHelpers, SplitText)
{
    struct Case { const char* text; const char* sep; QStringList items; };
    const Case cases[] = {
        {"a{,}b{,}", "{,}", L({"a", "b", ""})},
        {"a{,}b", "{,}", L({"a", "b", ""})},
        {"a,,b,", ",", L({"a", "", "b", ""})},
        {",a", ",", L({"", "a", ""})},
        {"", "{,}", L({"", ""})},
        {"{,}", "{,}", L({"", ""})},
        {"a", ",", L({"a", ""})},
        {"a,,,", ",,", L({"a,", ""})},  // a separator that overlaps itself: the last item stays empty
        {"ab", "", L({"ab", ""})},      // no separator at all: one entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitText(QString::fromUtf8(c.text), QString::fromUtf8(c.sep)), c.items) << c.text;
}

// Only the space character is trimmed. A tab or line end at the edge stops the trimming, so the
// spaces inside "\r\n x \r\n" stay too.
TEST(TextHelpers, TrimBlanksTakesOnlyBlanks)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  店招 文字  ", "店招 文字"}, {"", ""}, {"   ", ""}, {"\t a\t", "\t a\t"}, {"\r\n x \r\n", "\r\n x \r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimBlanks(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The two functions choose different marks. GetTextBetweenMarks takes what lies between the last
// start mark and the last end mark, without them; GetTextBetween runs from the first start mark to
// the first end mark and includes both. So "x{1}y{2}" gives "2" from the one and "{1}" from the
// other.
TEST(TextHelpers, MarksAndFields)
{
    struct Case { const char* text; const char* a; const char* b; const char* between_marks; const char* between; };
    const Case cases[] = {
        {"a/b/c[12]", "/", "[", "c", "/b/c["},
        {"x{1}y{2}", "{", "}", "2", "{1}"},
        {"{1}{", "{", "}", "", "{1}"},             // the last end mark lies before the last start mark
        {"x{1", "{", "}", "", ""},                 // only a start mark
        {"ab<s>cd<e>ef", "<s>", "<e>", "cd", "<s>cd<e>"},
        {"ab<e>cd<s>ef", "<s>", "<e>", "", ""},    // the first end mark ends before the first start mark
        {"xab", "ab", "b", "", "ab"},              // the end mark begins inside the start mark
        {"abc", "", "c", "", ""},                  // an empty mark finds nothing
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text), a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(GetTextBetweenMarks(text, a, b), QString::fromUtf8(c.between_marks)) << c.text;
        // With an empty start mark only GetTextBetweenMarks is checked; the last column of that
        // row is not compared.
        if (!a.isEmpty()) {
            EXPECT_EQ(GetTextBetween(text, a, b), QString::fromUtf8(c.between)) << c.text;
        }
    }

    // Without the separator the result is empty, not the whole text. A null and an empty QString
    // compare equal, so this does not tell them apart.
    EXPECT_EQ(GetTextBefore(QStringLiteral("abc"), QStringLiteral(",")), QString());
    EXPECT_EQ(GetTextBefore(QStringLiteral("a,b,"), QStringLiteral(",")), QStringLiteral("a"));
    EXPECT_EQ(GetTextBefore(QStringLiteral("12/5"), QStringLiteral("/")), QStringLiteral("12"));
    EXPECT_EQ(GetTextBefore(QString(), QStringLiteral(",")), QString());

    // Fields count from 1, and a field exists only if a separator closes it: field 4 of "1,2,3,4"
    // is empty, while "1,2,3,4," gives "4". Numbers out of range give an empty text.
    struct Field { const char* text; int n; const char* field; };
    const Field fields[] = {
        {"1,2,3,4", 4, ""}, {"1,2,3,4,", 4, "4"}, {"1,2,3,4,", 1, "1"}, {"1,2,3,4,", 2, "2"},
        {"1,2,3,4,", 0, ""}, {"1,2,3,4,", 5, ""}, {",,x,", 3, "x"}, {"", 1, ""},
    };
    for (const auto& f : fields)
        EXPECT_EQ(GetFieldText(QString::fromUtf8(f.text), f.n, QStringLiteral(",")), QString::fromUtf8(f.field))
            << f.text << " " << f.n;
}

TEST(TextHelpers, PositionsBeyondSixteenBits)
{
    // 70000 is past 65535, so a position held in 16 bits, signed or not, would wrap and these
    // lookups would miss.
    const QString pad(70000, QLatin1Char('x'));
    EXPECT_EQ(GetTextBetweenMarks(pad + "{mid}" + pad, "{", "}"), QStringLiteral("mid"));
    EXPECT_EQ(GetTextBetween(pad + "<s>1<e>", "<s>", "<e>"), QStringLiteral("<s>1<e>"));
    // The third field starts at position 140002, after two pads and two commas.
    EXPECT_EQ(GetFieldText(pad + "," + pad + ",last,", 3, ","), QStringLiteral("last"));
    EXPECT_EQ(GetFileName(pad + "\\b.jpg"), QStringLiteral("b.jpg"));
    // 40000 exceeds 32767, the largest signed 16-bit count. The 40001 entries come back as 40002
    // because the sorted list gains one empty item.
    QStringList many(40000, QStringLiteral("a"));
    many << QStringLiteral("z");
    const QStringList sorted = SortTextList(many);
    ASSERT_EQ(sorted.size(), 40002);
    EXPECT_EQ(sorted.front(), QStringLiteral("z"));
    EXPECT_EQ(SplitText(pad + "," + pad, ",").size(), 3);
}

// Only the code of the first character counts, highest first, so "courier" (0x63) precedes
// "Batang" (0x42). Ties keep their given order, as "Ab" and "Aa" show. Empty entries sort last,
// ahead of or among the one empty item that is added even to an empty list.
TEST(TextHelpers, SortTextListByFirstCharacterDescending)
{
    const QStringList given = L({"Arial", "宋体", "courier", "Batang"});
    EXPECT_EQ(SortTextList(given), L({"宋体", "courier", "Batang", "Arial", ""}));
    EXPECT_EQ(given, L({"Arial", "宋体", "courier", "Batang"}));  // the given list is not changed
    EXPECT_EQ(SortTextList(L({"Ab", "Aa"})), L({"Ab", "Aa", ""}));
    EXPECT_EQ(SortTextList(L({"", "1x", "b", ""})), L({"b", "1x", "", "", ""}));
    EXPECT_EQ(SortTextList({}), L({""}));
}

TEST(TextHelpers, ColourTexts)
{
    // Red is the lowest byte of the number, so 0x123456 is written as 56, 34, 12.
    struct Out { qint32 colour; const char* html; };
    const Out outs[] = {
        {255, "#FF0000"}, {0, "#000000"}, {1, "#010000"}, {65280, "#00FF00"}, {0x123456, "#563412"},
        {0x7FABCDEF, "#EFCDAB"},  // a byte above the three colour bytes does not leak into the text
        {-1, "#FFFFFF"},
    };
    for (const auto& o : outs)
        EXPECT_EQ(ColorToHtml(o.colour), QLatin1String(o.html)) << o.colour;

    // HtmlToColor also changes its argument: `after` is the text left once the "#" signs are gone.
    // Short text counts as padded with zeros on the left, so "12" is 000012, blue 0x12, giving
    // 0x120000. Empty text means white.
    struct In { const char* text; qint32 colour; const char* after; };
    const In ins[] = {
        {"", 0xFFFFFF, ""},
        {"#FF0000", 255, "FF0000"},
        {"#0000FF", 16711680, "0000FF"},
        {"12", 0x120000, "12"},
        {"#ffffff", 0xFFFFFF, "ffffff"},
        {"#abcdef", 0xEFCDAB, "abcdef"},       // lower-case digits read as hexadecimal
        {"#aBc123", 0x23C1AB, "aBc123"},
        {"##12#34#56", 0x563412, "123456"},    // every "#" goes
        {"FF00112233", 0x332211, "FF00112233"},  // the last six characters count
        {"#GG0000", 255, "GG0000"},            // beyond F a component is held at 255
        {"#-10000", 0, "-10000"},              // ... and at 0 below zero
    };
    for (const auto& i : ins) {
        QString text = QString::fromUtf8(i.text);
        EXPECT_EQ(HtmlToColor(text), i.colour) << i.text;
        EXPECT_EQ(text, QString::fromUtf8(i.after)) << i.text;
    }
    EXPECT_EQ(HtmlToColor(QStringLiteral("#00ff00")), 0x00FF00);
    // These colours fit in three bytes; a higher byte would be lost in the text and could not come
    // back.
    for (qint32 c : {0, 1, 0x123456, 0xABCDEF, 0xFFFFFF}) {
        QString html = ColorToHtml(c).toLower();
        EXPECT_EQ(HtmlToColor(html), c);
    }
}

// A name is found only after a slash or backslash, so a bare "b.jpg" gives an empty result.
TEST(TextHelpers, FileNames)
{
    struct Case { const char* path; const char* name; };
    const Case cases[] = {
        {"C:\\a\\b.jpg", "b.jpg"}, {"b.jpg", ""}, {"C:\\a\\", ""}, {"/home/m/pics/c.png", "c.png"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

TEST(TextHelpers, RandomIntStaysInItsBoundsAndCoversThem)
{
    // A fixed seed makes the draws the same on each run, so the coverage counts below cannot fail
    // by chance now and then.
    SeedRandom(1);
    QSet<int> seen, reversed;
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomInt(5, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        seen.insert(v);
        const int w = RandomInt(1, 51);  // the bounds the other way round: 2 to 51 (51 only for r = 0)
        ASSERT_GE(w, 2);
        ASSERT_LE(w, 51);
        reversed.insert(w);
    }
    EXPECT_EQ(seen.size(), 5);
    // 51 comes up only for r = 0, so one of the 50 possible values may be missing.
    EXPECT_GE(reversed.size(), 49);
    EXPECT_EQ(RandomInt(7, 7), 7);
}

TEST(TextHelpers, RandomIntDrawsFromOneGeneratorSeededOnce)
{
    // Calls in quick succession differ (no re-seeding from the clock on every
    // call), and a seed repeats the sequence.
    SeedRandom(42);
    QList<int> first;
    for (int i = 0; i < 50; ++i)
        first << RandomInt(1000000, 1);
    // The set drops duplicates. A few chance repeats among 50 draws are allowed, but a generator
    // restarted between calls would repeat far more.
    EXPECT_GT(QSet<int>(first.begin(), first.end()).size(), 45);
    SeedRandom(42);
    QList<int> again;
    for (int i = 0; i < 50; ++i)
        again << RandomInt(1000000, 1);
    EXPECT_EQ(first, again);
}

// Weeks start on Monday, and week 1 starts on 1 January however short that makes it. In 2012 it is
// a single Sunday; day 366 is a Monday 52 weeks after 2 January, which gives week 2 + 52 = 54.
TEST(TextHelpers, WeekOfYear)
{
    struct Case { QDate date; int week; };
    const Case cases[] = {
        {QDate(2012, 1, 1), 1},    // a Sunday
        {QDate(2012, 1, 2), 2},    // the first Monday after 1 January starts week 2
        {QDate(2012, 12, 31), 54},
        {QDate(2018, 1, 1), 1},    // 1 January is a Monday: still week 1
        {QDate(2018, 1, 7), 1},
        {QDate(2018, 1, 8), 2},
        {QDate(2011, 5, 25), 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWeekOfYear(c.date), c.week) << c.date.toString().toStdString();
    // The year has two digits, zero included, but the week is not padded: week 1 of 2024 is "241",
    // week 10 of 2009 is "0910".
    EXPECT_EQ(YearWeek(QDate(2024, 1, 1)), QStringLiteral("241"));
    EXPECT_EQ(YearWeek(QDate(2023, 12, 31)), QStringLiteral("2353"));
    EXPECT_EQ(YearWeek(QDate(2009, 3, 2)), QStringLiteral("0910"));
}

TEST(TextHelpers, ExpandDatePattern)
{
    // The first "*" of a pattern becomes the year and week, the second the last field of row 1 in
    // the other table. Today, 25 May 2011, falls in week 22 and gives "1122".
    const Table addresses = {{"key", "pattern"},
                             {"100", "http://x/a.html"},
                             {"133", "http://img.x/*/pic//*.html"},
                             {"133", "second row with the same key is never read"}};
    const QDate today(2011, 5, 25);
    const Table noDate = {{"", "", "", "", "", "", ""}, {"", "", "", "", "", "", "news"}};
    EXPECT_EQ(ExpandDatePattern("133", addresses, noDate, today), QStringLiteral("http://img.x/1122/pic//news.html"));
    // The date in this row wins over `today`: 2012-12-31 gives "1254".
    const Table withDate = {{"", "", "", "", "", "", ""}, {"1", "", "", "2012-12-31", "", "", "f"}};
    EXPECT_EQ(ExpandDatePattern("133", addresses, withDate, today), QStringLiteral("http://img.x/1254/pic//f.html"));
    EXPECT_EQ(ExpandDatePattern("100", addresses, noDate, today), QStringLiteral("http://x/a.html"));
    EXPECT_EQ(ExpandDatePattern("999", addresses, noDate, today), QString());
    EXPECT_EQ(ExpandDatePattern("key", addresses, noDate, today), QString());  // row 0 is no entry
    // Nothing fills the grids: the lookup finds no row.
    EXPECT_EQ(ExpandDatePattern("133"), QString());
    // Without tables as arguments the function reads them through this hook, by grid number. No
    // date is passed either, so only the fixed start of the address can be compared.
    SetGridReader([&](int n) { return n == 8 ? addresses : noDate; });
    EXPECT_TRUE(ExpandDatePattern("133").startsWith(QStringLiteral("http://img.x/")));
    // The lambda refers to this test's local tables, so it must be removed before they go out of
    // scope.
    SetGridReader({});
}
