#include <gtest/gtest.h>

#include "shopeditor/MarkedPage.h"

namespace {
QString replaced(const QString& page, const QString& name, const QString& code)
{
    MarkedPage p(page);
    p.replace(p.region(name), code);
    return p.text();
}
}  // namespace

TEST(MarkedPage, ReplacesTheRegionWithItsMarks)
{
    struct Case { const char* page; const char* name; const char* expected; };
    const Case cases[] = {
        {"a<!--X_Star-->old<!--X_End-->b", "X", "aNEWb"},
        // the first start mark through the first end mark
        {"<!--X_Star-->1<!--X_End-->2<!--X_End-->", "X", "NEW2<!--X_End-->"},
        // a missing mark, or the end before the start: left alone
        {"a<!--X_Star-->old", "X", "a<!--X_Star-->old"},
        {"<!--X_End-->a<!--X_Star-->", "X", "<!--X_End-->a<!--X_Star-->"},
        // names are matched exactly: Pic_Code1 is not Pic_Code10
        {"<!--Pic_Code10_Star-->x<!--Pic_Code10_End-->", "Pic_Code1", "<!--Pic_Code10_Star-->x<!--Pic_Code10_End-->"},
        // comments that are not marks are plain text
        {"<!-- X_Star --><!--X_Star-->y<!--X_End--><!--X_Start-->", "X", "<!-- X_Star -->NEW<!--X_Start-->"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaced(QString::fromUtf8(c.page), QString::fromUtf8(c.name), QStringLiteral("NEW")),
                  QString::fromUtf8(c.expected))
            << c.page;
}

TEST(MarkedPage, ARegionTakesTheMarksInsideItAlong)
{
    MarkedPage p(QStringLiteral("<!--A_Star-->a<!--B_Star-->b<!--B_End--><!--A_End-->|<!--C_Star-->c<!--C_End-->"));
    p.replace(p.region(u"A"), QStringLiteral("[A]"));
    EXPECT_FALSE(p.region(u"B").isValid());
    EXPECT_TRUE(p.region(u"C").isValid());
    EXPECT_EQ(p.text(), QStringLiteral("[A]|<!--C_Star-->c<!--C_End-->"));
}

TEST(MarkedPage, SpansFoundBeforeAnOverlappingReplacementAreSkipped)
{
    MarkedPage p(QStringLiteral("<!--A_Star-->a<!--B_Star-->b<!--A_End-->c<!--B_End-->d"));
    const MarkedPage::Span a = p.region(u"A");
    const MarkedPage::Span b = p.region(u"B");
    p.replace(a, QStringLiteral("[A]"));
    EXPECT_FALSE(p.isIntact(b));
    p.replace(b, QStringLiteral("[B]"));
    EXPECT_EQ(p.text(), QStringLiteral("[A]c<!--B_End-->d"));
}

TEST(MarkedPage, MarksInGeneratedCodeAreNotMarks)
{
    // A member's text that happens to hold a mark does not move the region.
    MarkedPage p(QStringLiteral("<!--T_Star-->t<!--T_End--><!--Body_Code_Star-->x<!--Body_Code_End-->"));
    p.replace(p.region(u"T"), QStringLiteral("<!--Body_Code_Star-->typed"));
    EXPECT_EQ(p.text(p.region(u"Body_Code")), QStringLiteral("<!--Body_Code_Star-->x<!--Body_Code_End-->"));
}

TEST(MarkedPage, InsertsBeforeEveryEndMark)
{
    MarkedPage p(QStringLiteral("<!--Body_Code_Star-->a<!--Body_Code_End-->b<!--Body_Code_End-->"));
    EXPECT_TRUE(p.insertBeforeEnd(u"Body_Code", QStringLiteral("M")));
    EXPECT_EQ(p.text(), QStringLiteral("<!--Body_Code_Star-->aM<!--Body_Code_End-->bM<!--Body_Code_End-->"));
    // The region through its end mark holds what went before that mark.
    EXPECT_EQ(p.text(p.region(u"Body_Code")), QStringLiteral("<!--Body_Code_Star-->aM<!--Body_Code_End-->"));
    EXPECT_FALSE(p.insertBeforeEnd(u"Music_Code", QStringLiteral("M")));
    EXPECT_TRUE(p.text(MarkedPage::Span{}).isEmpty());
}

TEST(MarkedPage, KeepsTextWithoutMarksAsItIs)
{
    const QString page = QStringLiteral("<html>\r\n<!--comment--><!--->\n中文<!--");
    EXPECT_EQ(MarkedPage(page).text(), page);
    EXPECT_EQ(MarkedPage(QString()).text(), QString());
}

TEST(MarkedPage, ALaterStepTakesInCodeReplacedBefore)
{
    struct Case { const char* page; const char* expected; };
    const Case cases[] = {
        // nested: the inner region's code goes with the outer region
        {"a<!--O_Star-->[<!--I_Star-->i<!--I_End-->]<!--O_End-->b", "a(O)b"},
        // the inner region at either end of the outer one
        {"<!--O_Star--><!--I_Star-->i<!--I_End--><!--O_End-->", "(O)"},
        // side by side: both stay replaced
        {"<!--I_Star-->i<!--I_End-->|<!--O_Star-->o<!--O_End-->", "(I)|(O)"},
    };
    for (const Case& c : cases) {
        MarkedPage p(QString::fromUtf8(c.page));
        p.replace(p.region(u"I"), QStringLiteral("(I)"));
        p.beginStep();
        const MarkedPage::Span outer = p.region(u"O");
        EXPECT_TRUE(p.isIntact(outer)) << c.page;
        p.replace(outer, QStringLiteral("(O)"));
        EXPECT_EQ(p.text(), QString::fromUtf8(c.expected)) << c.page;
    }
}

TEST(MarkedPage, WithinOneStepARegionHoldingReplacedCodeIsLeftAlone)
{
    // Found together, the outer region is no longer what was found once the
    // inner one is replaced; a step later it may be rebuilt again.
    MarkedPage p(QStringLiteral("<!--O_Star-->[<!--I_Star-->i<!--I_End-->]<!--O_End-->"));
    p.beginStep();
    const MarkedPage::Span inner = p.region(u"I");
    const MarkedPage::Span outer = p.region(u"O");
    p.replace(inner, QStringLiteral("(I)"));
    EXPECT_FALSE(p.isIntact(outer));
    p.replace(outer, QStringLiteral("(O)"));
    EXPECT_EQ(p.text(), QStringLiteral("<!--O_Star-->[(I)]<!--O_End-->"));
    p.beginStep();
    p.replace(p.region(u"O"), QStringLiteral("(O)"));
    EXPECT_EQ(p.text(), QStringLiteral("(O)"));
}
