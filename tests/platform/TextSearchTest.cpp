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

TEST(TextSearch, FindsTheFirstOfAFewUnitsWhereverItStands)
{
    // Every length around the eight units looked at together, one unit
    // looked for at every place, from every place; the others never match,
    // whatever their high byte.
    for (qsizetype length = 0; length <= 20; ++length) {
        for (qsizetype at = -1; at < length; ++at) {
            QString text(length, QChar(0x7B00 + u'x'));
            if (at >= 0)
                text[at] = at % 3 == 0 ? u'{' : at % 3 == 1 ? u'&' : u'<';
            for (qsizetype from = 0; from <= length; ++from) {
                const qsizetype expected = at >= from ? at : length;
                EXPECT_EQ(FindAnyUnit(text, from, u'{', u'&', u'<'), expected) << length << " " << at << " " << from;
            }
        }
    }
    EXPECT_EQ(FindAnyUnit(u"\u7B7Bx{", 0, u'{', u'{', u'{'), 2);  // the high byte of a unit is no match
}
