/*
 * Checks the parser of the tutorial page texts: one good text is compared field by field, and
 * broken ones must be refused with a message that names the cause. Most cases go through
 * ParseTutorialPages on a string; ReadTutorialPages is used where the file itself is at fault,
 * being absent or too large.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "tutorial/TutorialPages.h"

namespace {

// Besides the plain forms it holds a comment, a blank line and an indented step, which the parser
// must accept too.
const char* const kGood =
    "# comment\n"
    "window: 编辑器\n"
    "tools: 打开 | 保存\n"
    "end: 完\n"
    "\n"
    "== 打开文件\n"
    "- 点击“打开”。 @打开\n"
    "- 选择文件。\n"
    "== 保存\n"
    "  - 点击“保存”。 @保存\n"
    "- 输入文件名。\n";

// A tool mark is taken off the step's text and kept as an index into the tools list, so 打开 gives 0
// and 保存 gives 1. A step without a mark has -1.
TEST(TutorialPagesTest, PagesStepsAndPointedToolsAreRead)
{
    QString error;
    const auto pages = ParseTutorialPages(QString::fromUtf8(kGood), &error);
    ASSERT_TRUE(pages) << error.toStdString();
    EXPECT_EQ(pages->window, "编辑器");
    EXPECT_EQ(pages->tools, QStringList({"打开", "保存"}));
    EXPECT_EQ(pages->endLine, "完");
    ASSERT_EQ(pages->pages.size(), 2u);
    EXPECT_EQ(pages->pages[0].heading, "打开文件");
    ASSERT_EQ(pages->pages[0].steps.size(), 2u);
    EXPECT_EQ(pages->pages[0].steps[0].text, "点击“打开”。");
    EXPECT_EQ(pages->pages[0].steps[0].tool, 0);
    EXPECT_EQ(pages->pages[0].steps[1].tool, -1);
    EXPECT_EQ(pages->pages[1].steps[0].tool, 1);
}

TEST(TutorialPagesTest, BrokenTextsAreRefusedWithTheirLine)
{
    const QString head = QStringLiteral("window: 编辑器\ntools: 打开 | 保存\n");
    struct Case {
        const char* name;
        QString text;
        const char* mentions;
    } cases[] = {
        {"no pages", head, "no pages"},
        {"one step", head + "== 一\n- 步\n", "fewer than 2"},
        {"one step before next page", head + "== 一\n- 步\n== 二\n- 步\n- 步\n", "Line 5"},
        {"six steps", head + "== 一\n- 1\n- 2\n- 3\n- 4\n- 5\n- 6\n", "at most 5"},
        {"unknown tool", head + "== 一\n- 步 @关闭\n- 步\n", "关闭"},
        {"step before heading", head + "- 步\n", "before any heading"},
        {"stray line", head + "== 一\nhello\n", "Line 4"},
        {"long step", head + "== 一\n- " + QString(37, QChar(0x5b57)) + "\n- 步\n", "1 to 36"},
        {"twice named tool", "window: 编辑器\ntools: 打开 | 打开\n== 一\n- 1\n- 2\n", "named twice"},
        {"no tools", "window: 编辑器\n== 一\n- 1\n- 2\n", "tools:"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ParseTutorialPages(c.text, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mentions))) << c.name << ": " << error.toStdString();
    }
}

TEST(TutorialPagesTest, MissingAndOversizedFilesAreRefused)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(ReadTutorialPages(dir.filePath("none.txt"), &error));
    EXPECT_TRUE(error.contains("none.txt"));

    QFile big(dir.filePath("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit, the smallest size that must be refused.
    big.write(QByteArray(TutorialPageRules::kMaxPageFileSize + 1, '#'));
    big.close();
    EXPECT_FALSE(ReadTutorialPages(big.fileName(), &error));
    EXPECT_TRUE(error.contains("larger than"));
}

}  // namespace
