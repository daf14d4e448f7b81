// The image editor as the member sees it: every text whole, nothing the
// member needs under another control, with each panel open, at the design
// size, at the smallest size and maximised.
#include <QCheckBox>

#include "ControlFit.h"
#include "ImageEditorFixture.h"

namespace {

class ImageEditorLayoutTest : public ImageEditorTest {
protected:
    // The faults of the window as it shows now; the canvas's overlays are the
    // member's own and may lie anywhere.
    QStringList faults() { return ControlFit::faults(editor, {editor->picPic}); }

    // Each panel opened alone through its own button, checked, and closed.
    void expectEveryPanelWhole()
    {
        const struct {
            const char* name;
            std::function<void()> open, close;
        } panels[] = {
            {"no panel", [] {}, [] {}},
            {"help", [&] { click(editor->cmdHelp); }, [&] { click(editor->picCloseHelp); }},
            {"watermark", [&] { click(editor->imgAddWaterMark); },
             [&] { QTest::mouseClick(editor->cmdCloseWaterMark, Qt::LeftButton); }},
            {"caption", [&] { click(editor->imgText); },
             [&] { QTest::mouseClick(editor->cmdCloseAddText, Qt::LeftButton); }},
            {"free size", [&] { QTest::mouseClick(editor->cmdOtherSize, Qt::LeftButton); },
             [&] { QTest::mouseClick(editor->cmdSetSizeCancel, Qt::LeftButton); }},
            {"inserted picture",
             [&] {
                 FileDialog::queueAnswer(fixture("small.png", fourColours(40, 30)));
                 click(editor->imgSetAddPic);
             },
             [&] { click(editor->imgSetAddPic); }},
        };
        for (const auto& p : panels) {
            SCOPED_TRACE(p.name);
            p.open();
            QApplication::processEvents();
            shot(p.name);
            const QStringList found = faults();
            EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
            p.close();
        }
        EXPECT_TRUE(editor->chePicBorder->isHidden());
    }

    void resizeTo(int width, int height)
    {
        EXPECT_TRUE(ResizeAndWait(editor, QSize(width, height)));
    }

    // A control's rectangle in the window.
    QRect inWindow(QWidget* w) const { return QRect(w->mapTo(editor, QPoint(0, 0)), w->size()); }
};

TEST_F(ImageEditorLayoutTest, EveryTextShowsWholeAndNothingCoversAControl)
{
    // The watermark tool shows line one's size, 15.75, in its size box.
    click(editor->imgAddWaterMark);
    EXPECT_EQ(editor->cobFontSize->at(0)->currentText(), QStringLiteral("15.75"));
    QTest::mouseClick(editor->cmdCloseWaterMark, Qt::LeftButton);
    for (const QSize size : {QSize(1024, 712), editor->minimumSize(), QSize(1358, 737)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        resizeTo(size.width(), size.height());
        expectEveryPanelWhole();
    }
}

TEST_F(ImageEditorLayoutTest, TheCaptionPanelLeavesTheToolbarAndTheToolColumnFree)
{
    click(editor->imgText);
    ASSERT_TRUE(editor->picAddText->isVisible());
    const QRect panel = inWindow(editor->picAddText);
    QList<QWidget*> needed = editor->tooPic->findChildren<QWidget*>();
    needed << editor->Picture1->findChildren<QLabel*>().first();
    for (QWidget* w : needed)
        if (w->isVisible())
            EXPECT_FALSE(panel.intersects(inWindow(w))) << w->objectName().toStdString();
}

TEST_F(ImageEditorLayoutTest, TheToolButtonsStandInOneColumnAtOneStep)
{
    const QList<ImageControl*> tools = {editor->imgCutPic,    editor->imgAddWaterMark, editor->imgSetBorder,
                                        editor->imgSetAddPic, editor->imgText,         editor->imgHBPic};
    for (int i = 1; i < tools.size(); ++i) {
        SCOPED_TRACE(tools[i]->objectName().toStdString());
        EXPECT_EQ(tools[i]->x(), tools[0]->x());
        EXPECT_EQ(tools[i]->y() - tools[i - 1]->y(), tools[1]->y() - tools[0]->y());
    }
}

TEST_F(ImageEditorLayoutTest, TheStatusBarRunsAlongTheBottomAtEverySize)
{
    for (const QSize size : {QSize(1024, 712), QSize(1358, 737), editor->minimumSize()}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        resizeTo(size.width(), size.height());
        // Along the bottom, the window's full width, and tall enough for its text.
        const QRect bar = inWindow(editor->staPicInfo);
        EXPECT_EQ(bar.bottom(), editor->height() - 1);
        EXPECT_EQ(bar.left(), 0);
        EXPECT_EQ(bar.width(), editor->width());
        EXPECT_GE(bar.height(), editor->staPicInfo->fontMetrics().height() + 2 * editor->staPicInfo->frameWidth());
    }
}

// At the smallest size every command is in the window and uncovered, and the
// largest preset frame lies wholly on the visible canvas, left of the scroll bar.
TEST_F(ImageEditorLayoutTest, TheSmallestWindowKeepsEveryCommandAndTheLargestFrameInSight)
{
    resizeTo(1, 1);
    const QSize smallest = editor->size();
    EXPECT_EQ(smallest, editor->minimumSize());
    // With its borders and a task bar it fits a 1024 x 768 screen.
    EXPECT_LE(smallest.width() + 8, 1024);
    EXPECT_LE(smallest.height() + 31, 768 - 40);
    QList<QWidget*> commands = {editor->tooPic->findChild<QToolButton*>(QStringLiteral("Open")),
                                editor->tooPic->findChild<QToolButton*>(QStringLiteral("Save"))};
    commands << QList<QWidget*>{editor->cmdHelp,      editor->picBack,      editor->cobSetSize,
                                editor->cmdOtherSize, editor->imgZoomIn,    editor->imgZoomOut,
                                editor->sli1,         editor->imgDown,      editor->cobMoveStep,
                                editor->imgHBPic,     editor->staPicInfo,   editor->vscr1};
    ASSERT_EQ(commands.size(), 14);
    for (QWidget* w : commands) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(editor->rect().contains(inWindow(w))) << w->objectName().toStdString();
        EXPECT_EQ(ControlFit::hiddenPart(w, editor), QString()) << w->objectName().toStdString();
    }
    for (int entry : {0, 1}) {
        editor->cobSetSize->setCurrentIndex(entry);
        editor->cobSetSize_Click();
        SCOPED_TRACE(editor->cobSetSize->currentText().toStdString());
        const QRect frame(editor->shaCut->mapTo(editor->picPic1, QPoint(0, 0)), editor->shaCut->size());
        EXPECT_EQ(frame.width(), 600);
        EXPECT_GE(frame.left(), 0);
        EXPECT_LE(frame.right(), editor->vscr1->x() - 1);
    }
}

}  // namespace
