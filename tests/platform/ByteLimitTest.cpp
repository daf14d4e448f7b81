#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/forms/ByteLimit.h"

namespace {
// One keystroke at a time, as the member types.
void type(QLineEdit& box, const QString& text)
{
    for (QChar c : text)
        box.insert(QString(c));
}
}  // namespace

TEST(ByteLimit, ChineseCharactersCountTwice)
{
    QLineEdit box;
    LimitBytes(&box, 20);
    type(box, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(box.text(), QStringLiteral("abcdefghijklmnopqrst"));

    box.clear();
    type(box, QStringLiteral("一二三四五六七八九十百千"));
    EXPECT_EQ(box.text(), QStringLiteral("一二三四五六七八九十"));

    // One byte left: a Chinese character does not fit, a letter does.
    box.clear();
    type(box, QStringLiteral("一二三四五六七八九a"));
    type(box, QStringLiteral("十"));
    EXPECT_EQ(box.text(), QStringLiteral("一二三四五六七八九a"));
}

TEST(ByteLimit, PasteIsCutAtTheCaret)
{
    QLineEdit box;
    LimitBytes(&box, 6);
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(1);
    box.insert(QStringLiteral("中文字符"));  // a paste
    EXPECT_EQ(box.text(), QStringLiteral("a中文b"));
}

TEST(ByteLimit, APasteOfMegabytesIsCutInOneStep)
{
    QLineEdit box;
    LimitBytes(&box, 8);
    box.setText(QStringLiteral("ab"));
    box.setCursorPosition(2);
    // Cut a character at a time, the text was measured whole once for every
    // character dropped; the test just has to end.
    box.insert(QString(2 * 1024 * 1024, QChar(0x4E2D)));
    EXPECT_EQ(box.text(), QStringLiteral("ab") + QString(3, QChar(0x4E2D)));
    EXPECT_EQ(box.cursorPosition(), 5);
}
