// The text lines and their option rows on bare panels, without the editor.
#include "imageeditor/EditorGeometry.h"
#include "imageeditor/WaterMarkLines.h"
#include "imageeditor/WriteTextRules.h"
#include "imaging/WaterMarkLabel.h"
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class WaterMarkLinesTest : public ::testing::Test {
protected:
    WaterMarkLinesTest()
    {
        // The body runs after all members are built, so the rows are constructed before the
        // geometry is loaded; places on the frame count only from here on.
        geo.Load(15, 15360 + 120, 10680 + 465);
        canvas.resize(700, 1300);
    }

    WaterMarkLabel* line(int i) const { return lines.at(i); }
    static QPoint pixels(const WaterMarkPlaces::Place& p) { return {Twips::toPixels(p.left), Twips::toPixels(p.top)}; }
    WaterMarkPlaces::Frame frame() const
    {
        const TwipsRect& f = geo.frame();
        return {f.left, f.top, f.width, f.height};
    }

    EditorGeometry geo;
    QWidget canvas;
    ControlArray<WaterMarkLabel> lines{QStringLiteral("labWaterMark"), &canvas,
                                       [](QWidget* parent) { return new WaterMarkLabel(parent, nullptr); }};
    QWidget waterMarkPanel, captionPanel;
    // The window makes the lines and the panels before the rows.
    const bool made = [this] {
        // As a member initialiser this runs between the panels and the rows; in the constructor
        // body it would come too late.
        for (int i = 0; i < 3; ++i)
            lines.load(i)->hide();
        // Only 100 pixels high, less than the 182 (2730 twips) the first test expects once the
        // rows have made it grow.
        waterMarkPanel.resize(530, 100);
        return true;
    }();
    QPlainTextEdit* captionEntry = new QPlainTextEdit(&captionPanel);
    QLabel* flag = new QLabel(QStringLiteral("Temp"), &waterMarkPanel);
    WaterMarkLines rows{geo, {&lines, &waterMarkPanel, &captionPanel, captionEntry, flag}, QFont()};
};

TEST_F(WaterMarkLinesTest, TheRowsBuildInTheirPanelsAndTheLinesStartAsDesigned)
{
    for (int i = 0; i < 3; ++i) {
        QWidget* panel = i < 2 ? &waterMarkPanel : &captionPanel;
        EXPECT_EQ(rows.cobFont->at(i)->parentWidget(), panel) << i;
        EXPECT_EQ(rows.cheStrikethru->at(i)->parentWidget(), panel) << i;
        EXPECT_TRUE(rows.cheBackStyle->at(i)->isChecked()) << i;
        EXPECT_FALSE(rows.che3DBorder->at(i)->isEnabled()) << i;
    }
    EXPECT_FALSE(rows.txtWaterMark->contains(2));  // the caption has its own entry
    EXPECT_EQ(line(0)->points(), 15.75);
    EXPECT_TRUE(line(0)->isTransparent());
    EXPECT_FALSE(line(2)->isTransparent());
    EXPECT_TRUE(line(2)->hasBorder());
    // The panel grew below its note (from 2100 twips down, 585 at least).
    EXPECT_GE(waterMarkPanel.height(), Twips::toPixels(2100 + 585 + 45));
}

TEST_F(WaterMarkLinesTest, EachRowAppliesToItsOwnLine)
{
    QTest::keyClicks(rows.txtWaterMark->at(1), "  New in  ");
    // Spaces at both ends are trimmed, and text that remains shows the line; an emptied box hides
    // it again.
    EXPECT_EQ(line(1)->text(), "New in");
    EXPECT_FALSE(line(1)->isHidden());
    EXPECT_TRUE(line(0)->isHidden());
    rows.txtWaterMark->at(1)->clear();
    EXPECT_TRUE(line(1)->isHidden());

    rows.styleChosen(0, "粗体");
    // The second style adds to the first instead of replacing it.
    rows.styleChosen(0, "斜体");
    EXPECT_TRUE(line(0)->font().bold());
    EXPECT_TRUE(line(0)->font().italic());
    rows.styleChosen(0, "半粗");  // not an entry of the list: nothing
    EXPECT_TRUE(line(0)->font().bold());
    rows.sizeChosen(1, "二十");
    EXPECT_EQ(line(1)->points(), 12);
    rows.sizeChosen(1, "20");
    EXPECT_EQ(line(1)->points(), 20);
    // Writes the line's own state back to the boxes: bold with italic reads as one combined entry.
    rows.refreshRow(0);
    EXPECT_EQ(rows.cobFontType->at(0)->currentText(), "粗斜体");
    EXPECT_EQ(rows.cobFontSize->at(0)->currentText(), "15.75");

    // The caption's row also sets its own entry's type.
    rows.cheUnderline->at(2)->setChecked(true);
    rows.styleChosen(2, "粗体");
    EXPECT_TRUE(line(2)->font().underline());
    EXPECT_TRUE(captionEntry->font().underline());
    EXPECT_TRUE(captionEntry->font().bold());
    EXPECT_FALSE(line(0)->font().underline());
    rows.cheBorder->at(1)->setChecked(true);
    EXPECT_TRUE(line(1)->hasBorder());
    EXPECT_TRUE(rows.che3DBorder->at(1)->isEnabled());
}

TEST_F(WaterMarkLinesTest, ThePanelPlacesTheEmptyLinesOnTheFrameAndAClearPutsOneBack)
{
    rows.togglePanel();
    EXPECT_FALSE(waterMarkPanel.isHidden());
    EXPECT_EQ(flag->text(), "1");
    const WaterMarkPlaces::Place p0 = WaterMarkPlaces::Line0(frame());
    EXPECT_EQ(line(0)->pos(), pixels(p0));
    EXPECT_EQ(line(1)->pos(), pixels(WaterMarkPlaces::Line1(frame(), p0, Twips::fromPixels(line(0)->height()))));
    rows.togglePanel();
    EXPECT_TRUE(waterMarkPanel.isHidden());

    rows.txtWaterMark->at(0)->setText("水印");
    // Moved off its place first, so that the return is visible.
    line(0)->move(3, 4);
    rows.clearLine(0);
    EXPECT_TRUE(rows.txtWaterMark->at(0)->text().isEmpty());
    EXPECT_EQ(line(0)->pos(), pixels(WaterMarkPlaces::Cleared(frame())));
}

TEST_F(WaterMarkLinesTest, OnlyAPressedLineFollowsThePointer)
{
    line(0)->setText("拖");
    line(0)->show();
    line(0)->move(100, 100);
    const QSize size = line(0)->size();
    rows.drag(0, 600, 600);  // no press yet
    EXPECT_EQ(line(0)->pos(), QPoint(100, 100));
    rows.press(0);
    // 40 and 20 pixels from the corner; half the label's size comes off so its middle lands there.
    rows.drag(0, 600, 300);  // twips from the line's corner
    EXPECT_EQ(line(0)->pos(), QPoint(100 + 40 - size.width() / 2, 100 + 20 - size.height() / 2));
    rows.release(0);
    rows.drag(0, 0, 0);
    EXPECT_EQ(line(0)->pos(), QPoint(100 + 40 - size.width() / 2, 100 + 20 - size.height() / 2));
}

}  // namespace
