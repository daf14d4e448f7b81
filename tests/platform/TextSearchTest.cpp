#include <gtest/gtest.h>

#include <QString>

#include "platform/text/TextSearch.h"

TEST(TextSearch, FindsWhereQtFinds)
{
    struct Case { const char* text; const char* part; qsizetype from; };
    const Case cases[] = {
        {"a-->b-->", "-->", 0}, {"a-->b-->", "-->", 2}, {"a-->b-->", "-->", 5}, {"a-->b-->", "-->", 6},
        {"--->", "-->", 0}, {"<!<!--x", "<!--", 0}, {"{,{,}", "{,}", 0}, {"ab", "abc", 0}, {"abc", "abc", 0},
        {"abc", "c", 1}, {"abc", "", 1}, {"", "x", 0}, {"a,b", ",", 5}, {"x-->", "-->", -3},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text), part = QString::fromLatin1(c.part);
        EXPECT_EQ(FindText(text, part, c.from), text.indexOf(part, c.from)) << c.text << " / " << c.part << " @" << c.from;
    }
    // Characters outside the Latin range, on either side.
    const QString page = QStringLiteral("中文<!--中-->文{,}");
    EXPECT_EQ(FindText(page, u"-->"), page.indexOf(u"-->"));
    EXPECT_EQ(FindText(page, u"文{,}"), page.indexOf(u"文{,}"));
}
