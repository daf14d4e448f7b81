/*
 * Exercises the input checks with tables of cases: which texts pass, how one character is classed,
 * what a refused domain name is told to change, and how active tags are disarmed. Each table test
 * loops over its cases and streams the input into the failure text. Expected domain messages are
 * assembled from shared pieces, so numbering, punctuation and carriage returns are all compared
 * exactly.
 */
#include <gtest/gtest.h>

#include "store/InputChecks.h"

namespace {
// A refusal starts with this heading and two carriage returns; a name that passes gives an empty
// string, without the heading.
const QString kHeading = QStringLiteral("您要注册的域名有以下方面需要修改才能成功注册：");
const QString kCr(QChar(13));
QString message(const QString& items) { return kHeading + kCr + kCr + items; }
}  // namespace

TEST(InputChecks, IsSafeText)
{
    struct Case { const char* text; bool safe; };
    // Matching ignores case and reaches inside words, so "selection" is refused. "Net User" is
    // refused with one blank between the words, but "net  user" with two passes.
    const Case cases[] = {
        {"my shop", true}, {"selection", false}, {"net  user", true}, {"Net User admin", false},
        {"drop; delete from t", false}, {"UpDaTe", false}, {"insert", false}, {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeText(QString::fromUtf8(c.text)), c.safe) << c.text;
}

TEST(InputChecks, GetCharType)
{
    struct Case { QString ch; int type; };
    // The classes are 0 for a letter, 1 for a double-byte character, 2 for a digit, 3 for the
    // underscore and 5 for the blank and punctuation listed here.
    const Case cases[] = {
        {"_", 3}, {"中", 1}, {"~", 5}, {"5", 2}, {"Z", 0}, {"a", 0}, {" ", 5}, {"-", 5}, {".", 5},
        {QString(QChar(127)), 4},         // the delete character
        {QString(QChar(0xD83D)), 4},      // a unit the code page cannot represent
        {QString::fromUtf8("\xC3\xA9"), 1},  // é is a double-byte character of the code page
        {"ab", 0},                        // the first character counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCharType(c.ch), c.type) << c.ch.toStdString();
}

TEST(InputChecks, CheckDomainName)
{
    const QString length = QStringLiteral("、域名的长度必须大于或等于4位");
    const QString chars = QStringLiteral("、域名只能由字母a~z、数字0~9组成");
    // This rule needs a number right after the three letters: "12", "-1" and "2e3" count as one,
    // "abc1" does not.
    const auto prefix = [](const char* p) {
        return QStringLiteral("1、不能注册前三位字符是“") + QLatin1String(p) +
               QStringLiteral("”而后面紧跟着数字串的域名(因为有特殊用途)。");
    };
    struct Case { QString name; QString result; };
    // An item's number is its place in the list: the character rule is 1 for "my.shop" but 2 for
    // "a.". It brings its own carriage return even when it comes first. When another item follows,
    // "；" replaces the closing "。", hence chopped(1).
    const Case cases[] = {
        {"ab", message("1" + length + "。")},
        {"www", message("1" + length + "。")},
        {"wwwshop", message(QStringLiteral("1、不能注册前三位字符是“www”的域名(因为有特殊用途)。"))},
        {"web12", message(prefix("web"))},
        {"sys2011", message(prefix("sys"))},
        {"bbs-1", message(prefix("bbs").chopped(1) + "；" + kCr + "2" + chars + "。")},
        {"img2e3", message(prefix("img"))},
        {"webabc1", QString()},
        {"webinf", QString()},  // a word is no number
        {"my.shop", message(kCr + "1" + chars + "。")},
        {"a.", message("1" + length + "；" + kCr + "2" + chars + "。")},
        {"  MyShop2011 ", QString()},
        {"MYKOVASHOP", message(kCr + QStringLiteral("1、域名不能包含“Kova”。"))},
        {"myshop2011", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckDomainName(c.name), c.result) << c.name.toStdString();
    EXPECT_EQ(CheckDomainName("WWWShop"), CheckDomainName("wwwshop"));
}

TEST(InputChecks, FilterActiveTagsDisarmsTagsInPlace)
{
    struct Case { const char* text; const char* filtered; };
    // Just the tag name is replaced; the slash, attributes and line breaks around it stay.
    const Case cases[] = {
        {"<script src=x></script>", "<img src=x></img>"},
        {"<IFrame>", "<img>"},
        {"<OBJECT data=a><embed src=b></Object>", "<img data=a><img src=b></img>"},
        {"<script\nsrc=x>", "<img\nsrc=x>"},
        {"<script/src=x>", "<img/src=x>"},
        {"a<function>b", "a<img>b"},
        {"<script", "<img"},
        {"x<</SCRIPT>", "x<</img>"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(FilterActiveTags(text), QString::fromUtf8(c.filtered)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.filtered)) << c.text;  // the caller's text changes too
    }
}

TEST(InputChecks, FilterActiveTagsOfATemporary)
{
    // A temporary leaves no caller's variable to inspect, so the returned text alone is compared.
    EXPECT_EQ(FilterActiveTags(QStringLiteral("<EMBED src=a>")), QStringLiteral("<img src=a>"));
}

TEST(InputChecks, FilterActiveTagsLeavesOrdinaryWords)
{
    // A name counts only right after "<" or "</" and only if it ends there: "<scripts>" runs on
    // and "< script>" has a blank in between.
    const char* unchanged[] = {
        "description", "functional", "An object of desire", "Embedded script support", "<scripts>",
        "<b>subscription</b>", "< script>", "no words here", "",
    };
    for (const char* s : unchanged) {
        QString text = QString::fromUtf8(s);
        EXPECT_EQ(FilterActiveTags(text), QString::fromUtf8(s)) << s;
    }
}
