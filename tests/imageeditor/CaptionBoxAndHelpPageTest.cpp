// The caption's size boxes kept in step with their numbers, and the help
// page's lines with the toolbar's icons, each on a bare panel.
#include "imageeditor/CaptionBox.h"
#include "imageeditor/HelpPage.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The canvas and the caption line come before the box because members are built in declaration
// order, and the box takes the panel's address and the line's pointer.
class CaptionBoxTest : public ::testing::Test {
protected:
    // Messages gathered by an earlier test would otherwise satisfy the check for a message further
    // down.
    void SetUp() override { MsgBox::clear(); }

    // The model works in twips and the widget in pixels, so the expected size goes through the
    // same conversion as the line's position.
    QSize lineSize() const
    {
        return {Twips::toPixels(box.model().lineWidth()), Twips::toPixels(box.model().lineHeight())};
    }

    QWidget panel, canvas;
    WaterMarkLabel* line = new WaterMarkLabel(&canvas, nullptr);
    CaptionBox box{&panel, line};
};

TEST_F(CaptionBoxTest, TurningOnSizesTheLineFromTheFrameAndTheBoxesShowIt)
{
    // The rectangle is left, top, width and height in twips. The checks compare the controls with
    // the model, not with fixed numbers, so they test agreement and not the sizing rule.
    box.turnOn({1500, 3000, 7500, 7500});
    EXPECT_EQ(box.txtWidth->text(), box.model().text(CaptionNumbers::Box::Width));
    EXPECT_EQ(box.txtHeight->text(), box.model().text(CaptionNumbers::Box::Height));
    // Two empty texts would also be equal, so this makes the comparison above mean something.
    EXPECT_FALSE(box.txtWidth->text().isEmpty());
    EXPECT_EQ(box.sliWidth->Value(), box.model().slider(CaptionNumbers::Box::Width));
    EXPECT_EQ(line->size(), lineSize());
    EXPECT_EQ(line->pos(), QPoint(Twips::toPixels(box.model().lineLeft()), Twips::toPixels(box.model().lineTop())));
    EXPECT_EQ(box.txtCaptionText->width(), Twips::toPixels(box.model().entryWidth()));
}

TEST_F(CaptionBoxTest, TypedAndSlidSizesMoveTheOtherControlAndTheLine)
{
    box.turnOn({1500, 3000, 7500, 7500});
    // Selecting first lets the typed digits replace the old number instead of joining it.
    box.txtHeight->selectAll();
    QTest::keyClicks(box.txtHeight, "20");
    EXPECT_EQ(box.sliHeight->Value(), CaptionNumbers::sliderOf(20));
    EXPECT_EQ(line->size(), lineSize());

    // The text box is put at a wrong width on purpose, so the width check below passes only if the
    // slide sets it again.
    box.txtCaptionText->resize(10, box.txtCaptionText->height());
    // In Qt triggerAction goes the way of a user's action and emits actionTriggered; setValue,
    // used below, does not.
    box.sliWidth->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(box.txtWidth->text(), box.model().text(CaptionNumbers::Box::Width));
    EXPECT_EQ(line->size(), lineSize());
    // The text box is as wide as the caption again.
    EXPECT_EQ(box.txtCaptionText->width(), Twips::toPixels(box.model().entryWidth()));

    // A value set by code is no move of the member's.
    const QString width = box.txtWidth->text();
    box.sliWidth->setValue(0);
    EXPECT_EQ(box.txtWidth->text(), width);

    // A number too large is told and not taken.
    box.txtHeight->selectAll();
    // The keys arrive one at a time, so the box passes through 9 and 99 before 999.
    QTest::keyClicks(box.txtHeight, "999");
    EXPECT_FALSE(MsgBox::shown().isEmpty());
    EXPECT_EQ(box.sliHeight->Value(), box.model().slider(CaptionNumbers::Box::Height));
}

TEST(HelpPage, AnIconStandsBetweenTheQuotesOfTheLineThatNamesIt)
{
    // The split falls at the blanks between the quotes: the opening quote stays in before, the
    // closing quote starts after, and the blanks are in neither.
    const HelpLine open = SplitAtIcon("第一步：点击打开“    ”按钮，打开要编辑的图像。");
    EXPECT_EQ(open.before, "第一步：点击打开“");
    EXPECT_EQ(open.icon, HelpLine::Icon::Open);
    EXPECT_EQ(open.after, "”按钮，打开要编辑的图像。");
    const HelpLine save = SplitAtIcon("第五步：点击保存“    ”按钮");
    EXPECT_EQ(save.icon, HelpLine::Icon::Save);
    EXPECT_EQ(save.after, "”按钮");
    // Quotes around words are no place for an icon, so the whole line stays in before.
    const HelpLine plain = SplitAtIcon("点击“剪裁图像”按钮即可。");
    EXPECT_EQ(plain.icon, HelpLine::Icon::None);
    EXPECT_EQ(plain.before, "点击“剪裁图像”按钮即可。");

    QWidget area;
    const HelpPage page(&area);
    EXPECT_TRUE(page.panel->isHidden());
    const QList<QLabel*> icons = page.panel->findChildren<QLabel*>("imgHelpIcon");
    ASSERT_EQ(icons.size(), 2);
    for (const QLabel* icon : icons) {
        // Some line ends just before the icon and another starts just after.
        bool before = false, after = false;
        for (const QLabel* l : page.panel->findChildren<QLabel*>("labHelp")) {
            if (l->y() != icon->y())
                continue;
            // QRect::right() is the last pixel inside the rectangle, so 3 more leaves two empty
            // pixels: a label ending at 109 puts the icon at 112.
            before = before || l->geometry().right() + 3 == icon->x();
            after = after || l->x() == icon->geometry().right() + 3;
        }
        EXPECT_TRUE(before && after);
    }
}

}  // namespace
