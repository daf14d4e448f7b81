// The area designer on the offscreen platform with the headless view, opened
// by the builder's edit steps against the stand-in: the controls an opening
// decodes from the stored area, the panels per area, the tutorial and the
// tip, each edit's rebuild of setpic.html, margins and guide lines, the
// links, apply end to end with what the stand-in stored, reset and closing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "AreaDesignerFixture.h"
#include "platform/forms/ScrollBar.h"
#include "platform/http/Http.h"
#include "platform/text/CodePage.h"
#include "platform/forms/TipPanel.h"
#include "platform/web/HeadlessWebView.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"
#include "tutorial/TeachPanel.h"

using localservice::Fault;

namespace {

// Reads the colour the label is painted with, so a test can compare what the member sees with what
// StyleFields holds.
QColor swatch(const QLabel* l) { return l->palette().color(QPalette::Window); }

// Types through key events, one per character, so the box's change handler runs after each key
// just as for a member. In the text box the cursor goes to the end first, which appends to the
// stored text; a line edit takes the keys at its cursor or over its selection.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, text);
}

// Empties the box with one key, so the handler sees a single change to an empty text.
void clearBox(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
}

using AreaDesignerWindowTest = AreaDesignerTest;

// All ten fields of the area are emptied in versions 0 to 2 before opening, so each value below is
// a default and not something the downloaded site brought along.
TEST_F(AreaDesignerWindowTest, AnAreaWithoutStoredFieldsOpensOnTheDefaults)
{
    for (int k = 0; k <= 9; ++k)
        storeArea(3, k, QString());
    open(3, [&](frm图片设置* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("设置"));
        EXPECT_TRUE(f->IsLoaded);
        EXPECT_EQ(f->labArea->text(), QStringLiteral("3区"));
        EXPECT_EQ(f->labSize->text(), QStringLiteral("%1×%2(像素)]").arg(GetAreaWidth(3)).arg(GetAreaHeight(3)));
        EXPECT_EQ(f->labQJW->text(), QStringLiteral("≤%1").arg(GetAreaWidth(3)));
        // Without a stored size the foreground starts at the full size of the area, which is also
        // the upper limit shown beside the width.
        EXPECT_EQ(f->txtQJW->text(), QString::number(GetAreaWidth(3)));
        EXPECT_EQ(f->txtQJH->text(), QString::number(GetAreaHeight(3)));
        EXPECT_EQ(f->cobQJSP->currentText(), QStringLiteral("居中"));
        EXPECT_EQ(f->cobQJCZ->currentText(), QStringLiteral("居中"));
        EXPECT_TRUE(f->txtTxt->toPlainText().isEmpty());
        EXPECT_EQ(f->cobTC->currentText(), QStringLiteral("在前景图之上"));
        EXPECT_EQ(f->cobTxtSP->currentText(), QStringLiteral("居中"));
        EXPECT_EQ(f->cobTxtCZ->currentText(), QStringLiteral("居中"));
        for (QLineEdit* m : {f->txtBJS, f->txtBJX, f->txtBJZ, f->txtBJY})
            EXPECT_EQ(m->text(), QStringLiteral("0"));
        EXPECT_EQ(f->cobFontSize->currentText(), QStringLiteral("12"));
        EXPECT_EQ(swatch(f->labFontColor), QColor(Qt::black));
        // Ticked means no back colour: the box stands for a transparent background.
        EXPECT_TRUE(f->cheBackStyle->isChecked());
        EXPECT_EQ(f->cobFontType->currentText(), QStringLiteral("常规"));
        EXPECT_EQ(f->cobTX1->currentText(), QStringLiteral("无"));
        EXPECT_EQ(f->cobTX2->currentText(), QStringLiteral("无"));
        EXPECT_EQ(f->cobSpeed->currentText(), QStringLiteral("1"));
        // The speed matters only for a moving text, so its box stays hidden while the movement is
        // "无".
        EXPECT_FALSE(f->cobSpeed->isVisible());
        EXPECT_FALSE(f->picOpeMsg->isVisible());
        EXPECT_FALSE(f->cmdOK->isEnabled());
        EXPECT_FALSE(f->cmdReSet->isEnabled());
        // Filling the controls raises their change signals. None of these may count as an edit, or
        // a mere opening would rebuild the page and offer an apply.
        EXPECT_EQ(f->buildCount, 0);
        EXPECT_FALSE(f->cheFlash->isVisible());
        EXPECT_FALSE(f->cmdQJXZ->isVisible());
        // No foreground and the text above it: only the text's link box.
        EXPECT_TRUE(f->txtTxtLink->isVisible());
        EXPECT_FALSE(f->txtQJLink->isVisible());
        // One row of six columns for each picture that an apply could upload, all blank until one
        // is chosen.
        ASSERT_EQ(UploadList.size(), 3);
        for (const QStringList& row : UploadList)
            EXPECT_EQ(row, QStringList(6, QString()));
        EXPECT_EQ(f->StyleFields.size(), 15);
        EXPECT_TRUE(f->webView->location().endsWith(QStringLiteral("setpic.html")));
        // The advert follows the preview.
        EXPECT_EQ(f->webAD, nullptr);
        // The headless view reports a finished load only when told to. Before that the advert view
        // does not exist, so webAD must be null first and set after.
        qobject_cast<HeadlessWebView*>(f->webView)->simulateLoaded();
        ASSERT_NE(f->webAD, nullptr);
        EXPECT_TRUE(f->webAD->location().contains(QStringLiteral("/setpic.html?k1=")));
    });
    // The checks above run inside a callback. If the designer had not been opened they would all
    // be skipped in silence, and this line would catch it.
    EXPECT_TRUE(modalSeen.contains(areatest::kDesigner));
}

// Offsets from the area's base are 1 foreground address, 2 width, 3 height, 4 position code, 6
// text, 7 style and 8 links. The style leaves its layer and some margins and colours empty on
// purpose, so stored values and defaults mix in one opening.
TEST_F(AreaDesignerWindowTest, AStoredStyleAndForegroundSetTheirControls)
{
    storeArea(3, 1, QStringLiteral("http://x/p.jpg"));
    storeArea(3, 2, QStringLiteral("120"));
    storeArea(3, 3, QStringLiteral("80"));
    storeArea(3, 4, QStringLiteral("1022"));
    storeArea(3, 6, QStringLiteral("a&lt;b<br>c &amp;lt;"));
    storeArea(3, 7, QStringLiteral(",02,5//3/,14,NoSuchFont,,,2,1,1,1,2,3,,,,,,"));
    storeArea(3, 8, QStringLiteral("http://fg%2Cx,http://txt,"));
    open(3, [&](frm图片设置* f) {
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("120"));
        EXPECT_EQ(f->txtQJH->text(), QStringLiteral("80"));
        // Code "1022" ends in vertical 2 and horizontal 2: bottom and right.
        EXPECT_EQ(f->cobQJCZ->currentText(), QStringLiteral("底端"));
        EXPECT_EQ(f->cobQJSP->currentText(), QStringLiteral("右对齐"));
        EXPECT_FALSE(f->cheFlash->isVisible());
        // The text box hands back a plain line feed for the stored <br>, and "&amp;lt;" is shown
        // as the literal "&lt;" that was once typed.
        EXPECT_EQ(f->txtTxt->toPlainText(), QStringLiteral("a<b\nc &lt;"));
        // An empty layer in a style that is otherwise filled reads as "1", so the text lies below
        // the foreground; a wholly empty style puts it above.
        EXPECT_EQ(f->cobTC->currentText(), QStringLiteral("在前景图之下"));
        // The style's "02" is horizontal first: digit 0 is left, digit 2 is bottom.
        EXPECT_EQ(f->cobTxtSP->currentText(), QStringLiteral("左对齐"));
        EXPECT_EQ(f->cobTxtCZ->currentText(), QStringLiteral("底端"));
        EXPECT_EQ(f->txtBJS->text(), QStringLiteral("5"));
        EXPECT_EQ(f->txtBJX->text(), QStringLiteral("0"));
        EXPECT_EQ(f->txtBJZ->text(), QStringLiteral("3"));
        EXPECT_EQ(f->txtBJY->text(), QStringLiteral("0"));
        EXPECT_EQ(f->cobFontSize->currentText(), QStringLiteral("14"));
        // A font that is not in the list leaves the box on another entry instead of showing a name
        // that could not be picked.
        EXPECT_NE(f->cobFont->currentText(), QStringLiteral("NoSuchFont"));
        EXPECT_EQ(f->cobFontType->currentText(), QStringLiteral("粗体"));
        EXPECT_TRUE(f->cheUnderline->isChecked());
        EXPECT_TRUE(f->cheStrikethru->isChecked());
        // Art text with empty colours: white on red, the box cleared.
        EXPECT_EQ(f->cobTX1->currentText(), QStringLiteral("艺术字1"));
        EXPECT_EQ(f->StyleFields[5], QStringLiteral("#FFFFFF"));
        EXPECT_EQ(f->StyleFields[6], QStringLiteral("#FF0000"));
        EXPECT_EQ(swatch(f->labFontColor), QColor(Qt::white));
        EXPECT_EQ(swatch(f->labFontBackColor), QColor(Qt::red));
        EXPECT_FALSE(f->cheBackStyle->isChecked());
        EXPECT_EQ(f->cobTX2->currentText(), QStringLiteral("从左向右"));
        EXPECT_TRUE(f->cobSpeed->isVisible());
        EXPECT_TRUE(f->labSpeed->isVisible());
        // The stored speed is a list index, so 3 selects the fourth entry, "4".
        EXPECT_EQ(f->cobSpeed->currentText(), QStringLiteral("4"));
        // A picture below the text: its link shows, the text's does not.
        EXPECT_TRUE(f->txtQJLink->isVisible());
        EXPECT_FALSE(f->txtTxtLink->isVisible());
        // The link is shown as stored: %2C is not turned back into a comma.
        EXPECT_EQ(f->txtQJLink->text(), QStringLiteral("http://fg%2Cx"));
        EXPECT_EQ(f->txtTxtLink->text(), QStringLiteral("http://txt"));
        EXPECT_FALSE(f->cmdOK->isEnabled());
        EXPECT_FALSE(f->cmdReSet->isEnabled());
    });
}

// The box appears for a .swf foreground whatever the case of its extension, and is ticked for the
// transparent mode. A three-character code gets a "1" in front: "011" becomes "1011", whose second
// character 0 ticks the box, while "11" becomes "111" and leaves it clear.
TEST_F(AreaDesignerWindowTest, AFlashForegroundShowsItsBoxTickedByItsCode)
{
    const struct {
        const char* code;
        bool ticked;
    } cases[] = {{"1011", true}, {"1111", false}, {"011", true}, {"11", false}};  // short: read as "1" + code
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        storeArea(3, 1, QStringLiteral("movie.SWF"));
        storeArea(3, 4, QString::fromUtf8(c.code));
        open(3, [&](frm图片设置* f) {
            EXPECT_TRUE(f->cheFlash->isVisible());
            EXPECT_EQ(f->cheFlash->isChecked(), c.ticked);
            // A movie below the text has no link of its own.
            f->cobTC->setCurrentIndex(0);
            EXPECT_FALSE(f->txtQJLink->isVisible());
        });
    }
}

// Layer 5 would be index 4, and art 9, movement 7 and speed 40 lie beyond their lists too. Each
// box stays on its first entry, and since no movement was selected the speed box remains hidden.
TEST_F(AreaDesignerWindowTest, StoredIndexesOutsideTheListsLeaveTheBoxes)
{
    storeArea(3, 7, QStringLiteral("5,11,0/0/0/0/,12,宋体,#000000,,0,0,0,9,7,40,,,,,,"));
    open(3, [&](frm图片设置* f) {
        EXPECT_EQ(f->cobTC->currentIndex(), 0);
        EXPECT_EQ(f->cobTX1->currentIndex(), 0);
        EXPECT_EQ(f->cobTX2->currentIndex(), 0);
        EXPECT_EQ(f->cobSpeed->currentIndex(), 0);
        EXPECT_FALSE(f->cobSpeed->isVisible());
    });
}

// Opens one area of each kind and compares the full set of visible panels, so a panel that should
// be hidden is noticed as well as one that is missing.
TEST_F(AreaDesignerWindowTest, EachAreaKindShowsItsPanels)
{
    // These three fields switch the music player on: a file, "0" and "1". Area 4 then shows the
    // music panel where its text panel would be.
    SetSiteField(WorkingVersion, 341, QStringLiteral("http://m/a.mp3"));
    SetSiteField(WorkingVersion, 342, QStringLiteral("0"));
    SetSiteField(WorkingVersion, 343, QStringLiteral("1"));
    const struct {
        int area;
        bool background, foreground, text, music, bjNotice, qjNotice;
        int upload;  // the shown upload button, -1 none
    } cases[] = {
        {2, false, true, true, false, true, false, 0},  {4, true, true, false, true, false, false, -1},
        {9, true, true, false, false, false, false, -1}, {15, true, false, false, false, false, true, 3},
        {18, true, true, true, false, false, false, -1}, {23, false, true, true, false, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        open(c.area, [&](frm图片设置* f) {
            EXPECT_EQ(f->picSetBJ->isVisible(), c.background);
            EXPECT_EQ(f->picSetQJ->isVisible(), c.foreground);
            EXPECT_EQ(f->picText->isVisible(), c.text);
            EXPECT_EQ(f->picSetTextInfo->isVisible(), c.music);
            EXPECT_EQ(f->picSetBJInfo->isVisible(), c.bjNotice);
            EXPECT_EQ(f->picSet12QJ->isVisible(), c.qjNotice);
            // Checks all four buttons against the one expected, so exactly that one shows; -1
            // matches no index and requires all of them hidden.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(f->cmdUploadAreaPic[i]->isVisible(), i == c.upload) << i;
            EXPECT_FALSE(f->cmdOK->isEnabled());
            EXPECT_FALSE(f->cmdReSet->isEnabled());
        });
    }
}

// Setting 32 counts the openings that showed the tutorial. An empty value counts as none and
// becomes "1", "2" becomes "3", and at "3" the tutorial stays closed and the count stops.
TEST_F(AreaDesignerWindowTest, TheTutorialOpensByItselfOnTheFirstThreeOpenings)
{
    const struct {
        const char* before;
        bool opens;
        const char* after;
    } cases[] = {{"", true, "1"}, {"2", true, "3"}, {"3", false, "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        SetUserSetting(32, QString::fromUtf8(c.before));
        open(0, [&](frm图片设置* f) {
            // Close and open buttons exclude each other: whichever fits the tutorial's present
            // state is the one on offer.
            EXPECT_EQ(f->teachpicTeach->isVisible(), c.opens);
            EXPECT_EQ(f->cmdCloseTeach->isVisible(), c.opens);
            EXPECT_EQ(f->cmdOpenTeach->isVisible(), !c.opens);
        });
        EXPECT_EQ(GetUserSetting(32), QString::fromUtf8(c.after));
    }
}

// An empty setting 65 lets the tip show; ticking its box and closing it leaves "1" behind. The
// second round starts from "1" and must show nothing.
TEST_F(AreaDesignerWindowTest, TheTextTipFollowsSetting65)
{
    storeArea(3, 6, QStringLiteral("Hello"));
    for (const char* setting : {"", "1"}) {
        SCOPED_TRACE(setting);
        SetUserSetting(65, QString::fromUtf8(setting));
        open(3, [&](frm图片设置* f) {
            const bool shown = !*setting;
            EXPECT_EQ(f->picOpeMsg->isVisible(), shown);
            if (shown) {
                EXPECT_EQ(f->picOpeMsg->labMsgSN()->text(), QStringLiteral("65"));
                // Clear of the picture boxes and their buttons it once lay over.
                EXPECT_EQ(ControlsUnder(f, f->picOpeMsg), QStringList())
                    << ControlsUnder(f, f->picOpeMsg).join(' ').toStdString();
                // The tip must lie wholly inside its parent, or part of it would be clipped.
                EXPECT_TRUE(f->picOpeMsg->parentWidget()->rect().contains(f->picOpeMsg->geometry()));
                // Ticking comes before closing, as closing hides the panel that carries the box.
                f->picOpeMsg->chkIKnowOpe()->setChecked(true);
                QTest::mouseClick(f->picOpeMsg->cmdClosOpeMsg(), Qt::LeftButton);
                EXPECT_FALSE(f->picOpeMsg->isVisible());
            }
        });
        EXPECT_EQ(GetUserSetting(65), QStringLiteral("1"));
    }
}

// Each control that shapes the text must do three things by itself: rebuild the preview page once,
// change its content and enable apply.
TEST_F(AreaDesignerWindowTest, TypingAndEachStyleControlRewriteThePreviewAndEnable)
{
    storeArea(3, 1, QStringLiteral("http://x/p.jpg"));
    open(3, [&](frm图片设置* f) {
        auto* view = qobject_cast<HeadlessWebView*>(f->webView);
        ASSERT_NE(view, nullptr);
        typeInto(f->txtTxt, QStringLiteral("Q"));
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_TRUE(f->cmdReSet->isEnabled());
        EXPECT_TRUE(areatest::PageText(QStringLiteral("setpic")).contains(QStringLiteral("Q")));
        // The edits build on each other. A movement is chosen before the speed, which has no box
        // without one, and the layer entry flips with 1 - index, so it changes from whichever of
        // its two values is current.
        const std::function<void()> edits[] = {
            [&] { f->cobFontType->setCurrentIndex(2); },
            [&] { f->cobTX1->setCurrentIndex(2); },
            [&] { f->cobTxtSP->setCurrentIndex(1); },
            [&] { f->cobTxtCZ->setCurrentIndex(2); },
            [&] { f->cheUnderline->click(); },
            [&] { f->cheStrikethru->click(); },
            [&] { f->cobTC->setCurrentIndex(1 - f->cobTC->currentIndex()); },
            [&] { f->cobTX2->setCurrentIndex(1); },
            [&] { f->cobSpeed->setCurrentIndex(3); },
            [&] { f->cheBackStyle->click(); },
        };
        int i = 0;
        for (const auto& edit : edits) {
            SCOPED_TRACE(i++);
            // Apply is switched off before each edit; otherwise the typing above would have left
            // it on, and an edit that fails to enable it would go unnoticed.
            f->cmdOK->setEnabled(false);
            const int before = f->buildCount;
            const QString page = areatest::PageText(QStringLiteral("setpic"));
            edit();
            // Exactly one rebuild: two would mean that a handler set off a second one by changing
            // another control.
            EXPECT_EQ(f->buildCount, before + 1);
            // Comparing the text catches a rebuild that ran but left the edited setting out of the
            // page.
            EXPECT_NE(areatest::PageText(QStringLiteral("setpic")), page);
            EXPECT_TRUE(f->cmdOK->isEnabled());
        }
    });
}

// A margin typed key by key is judged once it reads as a number or the box is
// left: a lone "-" or an emptied box is an entry on its way.
TEST_F(AreaDesignerWindowTest, AMarginEntryIsJudgedOnceItIsANumberOrTheBoxIsLeft)
{
    open(3, [&](frm图片设置* f) {
        f->activateWindow();
        // Leaving a box is noticed through focus events, which a window receives only while it is
        // active, so nothing is typed before that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // The line positions are taken before any typing; later checks measure their movement
        // against these.
        const int top = Form::topTwips(f->picViewLineS);
        const int left = Form::leftTwips(f->picViewLineZ);
        ASSERT_FALSE(f->cmdOK->isEnabled());
        const int builds = f->buildCount;

        // "-5" over the "0" in effect: the "-" waits, "-5" is below 0 and the
        // box holds 0 again, which changes nothing to apply.
        f->txtBJZ->setFocus();
        // With the "0" selected the first key replaces it, giving "-" and not "0-".
        f->txtBJZ->selectAll();
        QTest::keyClick(f->txtBJZ, Qt::Key_Minus);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_EQ(f->txtBJZ->text(), QStringLiteral("-"));
        QTest::keyClick(f->txtBJZ, Qt::Key_5);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("边距不能小于0，请您重新输入。"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(f->txtBJZ->text(), QStringLiteral("0"));
        // The restored value comes back selected, so the member's next key replaces it at once.
        EXPECT_EQ(f->txtBJZ->selectedText(), QStringLiteral("0"));
        EXPECT_EQ(Form::leftTwips(f->picViewLineZ), left);
        EXPECT_FALSE(f->cmdOK->isEnabled());
        EXPECT_FALSE(f->cmdReSet->isEnabled());
        // A refused entry leaves no trace: the line, the buttons and the number of builds are as
        // before.
        EXPECT_EQ(f->buildCount, builds);

        // Emptied to type anew: nothing said; "12" moves the top line.
        MsgBox::clear();
        clearBox(f->txtBJS);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        EXPECT_TRUE(f->txtBJS->text().isEmpty());
        typeInto(f->txtBJS, QStringLiteral("12"));
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        // 12 pixels at 15 twips each move the line by 180.
        EXPECT_EQ(Form::topTwips(f->picViewLineS), top + 180);
        EXPECT_TRUE(f->cmdOK->isEnabled());

        // Left unfinished, empty or a lone "-": not a number, the box goes
        // back to the last margin taken; the focus goes where the member went.
        for (const char* unfinished : {"", "-"}) {
            SCOPED_TRACE(unfinished);
            f->txtBJS->setFocus();
            clearBox(f->txtBJS);
            typeInto(f->txtBJS, QString::fromUtf8(unfinished));
            EXPECT_TRUE(MsgBox::shown().isEmpty());
            EXPECT_EQ(Form::topTwips(f->picViewLineS), top + 180) << "an entry on its way moves nothing";
            // Tab moves the focus on, and only this makes the unfinished entry count as final.
            QTest::keyClick(f->txtBJS, Qt::Key_Tab);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, frm图片设置::kMarginMessage);
            EXPECT_EQ(f->txtBJS->text(), QStringLiteral("12")) << "the last margin taken";
            EXPECT_EQ(Form::topTwips(f->picViewLineS), top + 180);
            // The message must not pull the focus back, or the member could not leave the box
            // until it held a number.
            EXPECT_NE(QApplication::focusWidget(), f->txtBJS);
            // Back to 12 for the next round.
            MsgBox::clear();
            f->txtBJS->setFocus();
            f->txtBJS->selectAll();
            typeInto(f->txtBJS, QStringLiteral("12"));
        }

        // Below zero, beyond the 16-bit guide line or a fraction: refused,
        // each saying what is wrong.
        const struct {
            const char* bad;
            const char* said;
        } refusals[] = {{"-3", "边距不能小于0，请您重新输入。"},
                        {"2185", "边距不能大于2184像素，请您重新输入。"},
                        {"1e400", "边距不能大于2184像素，请您重新输入。"},
                        {"1.5", "边距必须是整数（像素），请您重新输入。"},
                        {"5px", "边距必须是数字，请您重请设输入。"}};
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.bad);
            MsgBox::clear();
            f->txtBJZ->setText(QString::fromUtf8(r.bad));
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, QString::fromUtf8(r.said));
            // The left margin never took a value in this test, so each refusal falls back to the 0
            // it opened with.
            EXPECT_EQ(f->txtBJZ->text(), QStringLiteral("0"));
        }
        // The first click shows the guide lines and the second hides them again; one line is
        // checked in each state.
        f->chkShowViewLine->click();
        EXPECT_TRUE(f->picViewLineS->isVisible());
        f->chkShowViewLine->click();
        EXPECT_FALSE(f->picViewLineY->isVisible());
    });
}

// A margin or a size typed back to the one in effect leaves nothing to apply
// and closing asks nothing; a refused margin goes back to the last one taken.
TEST_F(AreaDesignerWindowTest, TypingBackToTheValueInEffectLeavesNothingToApply)
{
    open(18, [&](frm图片设置* f) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Two separate conditions, because they are not opposites: with only one of the two
        // buttons enabled both come out false, and such a mixed state fails either check.
        const auto lit = [f] { return f->cmdOK->isEnabled() && f->cmdReSet->isEnabled(); };
        const auto unlit = [f] { return !f->cmdOK->isEnabled() && !f->cmdReSet->isEnabled(); };
        ASSERT_TRUE(unlit());

        // 5 over the 0 in effect, then 0 again.
        const QString margin = f->txtBJZ->text();
        ASSERT_EQ(margin, QStringLiteral("0"));
        f->txtBJZ->setFocus();
        f->txtBJZ->selectAll();
        // The key replaces the selected 0, so 5 becomes the margin taken and differs from the one
        // in effect.
        QTest::keyClick(f->txtBJZ, Qt::Key_5);
        EXPECT_TRUE(lit());
        QTest::keyClick(f->txtBJZ, Qt::Key_Backspace);
        EXPECT_TRUE(lit()) << "an emptied box stands for the 5 taken";
        // Typing 0 again brings the margin back to the value the designer opened with, and with no
        // other change pending both buttons go out.
        QTest::keyClicks(f->txtBJZ, margin);
        EXPECT_TRUE(unlit());

        // The width in effect, changed and typed back.
        const QString width = f->txtQJW->text();
        ASSERT_FALSE(width.isEmpty());
        f->txtQJW->setFocus();
        f->txtQJW->selectAll();
        // A single "1" replaces the whole width, which is a change to apply.
        QTest::keyClick(f->txtQJW, Qt::Key_1);
        EXPECT_TRUE(lit());
        f->txtQJW->selectAll();
        // The width is typed back key by key, so its first digits are still changes; only the
        // complete number matches what is in effect.
        QTest::keyClicks(f->txtQJW, width);
        EXPECT_TRUE(unlit());
        // Leaving the box handles the entry once more, and that must not count as a new edit.
        QTest::keyClick(f->txtQJW, Qt::Key_Tab);
        EXPECT_TRUE(unlit());

        // A refused margin goes back to the last one taken, not to 0.
        MsgBox::clear();
        f->txtBJS->setFocus();
        f->txtBJS->selectAll();
        QTest::keyClicks(f->txtBJS, QStringLiteral("12"));
        const int top = Form::topTwips(f->picViewLineS);
        // A letter after "12" can no longer become a number, so it is refused at the key and not
        // first when the box is left.
        QTest::keyClick(f->txtBJS, Qt::Key_X);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, frm图片设置::kMarginMessage);
        // 12 was taken before and is restored although it has not been applied: the last margin
        // taken and the one in effect are different things.
        EXPECT_EQ(f->txtBJS->text(), QStringLiteral("12"));
        EXPECT_EQ(Form::topTwips(f->picViewLineS), top);
        EXPECT_TRUE(lit());
        f->txtBJS->selectAll();
        QTest::keyClick(f->txtBJS, Qt::Key_0);
        EXPECT_TRUE(unlit());

        MsgBox::clear();
        QTest::mouseClick(f->cmdQuit, Qt::LeftButton);
    });
    // Looks through all messages for the question, so others shown while closing do not disturb
    // the check.
    for (const MsgBox::Shown& said : MsgBox::shown())
        EXPECT_NE(said.text, frm图片设置::kApplyQuestion) << "nothing to apply, nothing asked";
    // Quitting must really have closed the window, or the missing question would prove nothing.
    EXPECT_FALSE(Forms::isLoaded(areatest::kDesigner));
}

// Only the upper of the two layers can be clicked, so only its link box is offered: entry 1 puts
// the text above the picture, entry 0 below it.
TEST_F(AreaDesignerWindowTest, TheLinkBoxesFollowTheLayerAndWriteTheLinks)
{
    storeArea(3, 1, QStringLiteral("http://x/p.jpg"));
    open(3, [&](frm图片设置* f) {
        f->cobTC->setCurrentIndex(1);
        EXPECT_FALSE(f->txtQJLink->isVisible());
        EXPECT_TRUE(f->txtTxtLink->isVisible());
        typeInto(f->txtTxtLink, QStringLiteral("http://a,b"));
        // The links are written while typing. The foreground link is empty, so the value starts
        // with a comma, and the typed comma becomes %2C to keep it from splitting the field.
        EXPECT_EQ(DialogParams[11], QStringLiteral(",http://a%2Cb,"));
        f->cobTC->setCurrentIndex(0);
        EXPECT_TRUE(f->txtQJLink->isVisible());
        EXPECT_FALSE(f->txtTxtLink->isVisible());
        // Choosing a movement brings the speed box up, and returning to the first entry, no
        // movement, hides the box and its label again.
        f->cobTX2->setCurrentIndex(3);
        EXPECT_TRUE(f->cobSpeed->isVisible());
        f->cobTX2->setCurrentIndex(0);
        EXPECT_FALSE(f->cobSpeed->isVisible());
        EXPECT_FALSE(f->labSpeed->isVisible());
    });
}

// Colours are chosen by queued answers of the colour box, where -1 stands for a cancelled one. A
// cancelled box must leave the transparent tick, the field and the buttons alone.
TEST_F(AreaDesignerWindowTest, ACancelledColourBoxChangesNothingAndAChosenOneIsKept)
{
    open(3, [&](frm图片设置* f) {
        const QString page = areatest::PageText(QStringLiteral("setpic"));
        ColorDialog::queueAnswer(-1);
        f->cmdSetBackColor->click();
        EXPECT_TRUE(f->cheBackStyle->isChecked());
        EXPECT_TRUE(f->StyleFields[6].isEmpty());
        EXPECT_FALSE(f->cmdOK->isEnabled());
        ColorDialog::queueAnswer(0x00FF00);
        f->cmdSetBackColor->click();
        EXPECT_FALSE(f->cheBackStyle->isChecked());
        EXPECT_EQ(f->StyleFields[6], QStringLiteral("#00FF00"));
        EXPECT_TRUE(areatest::PageText(QStringLiteral("setpic")).contains(QStringLiteral("#00FF00")));
        // Ticking transparent again empties the field: a back colour and transparency cannot both
        // be stored.
        f->cheBackStyle->click();
        EXPECT_TRUE(f->StyleFields[6].isEmpty());
        // The colour box answers with red in the lowest byte, so 0x0000FF is pure red and has to
        // be stored as "#FF0000".
        ColorDialog::queueAnswer(0x0000FF);
        f->cmdSetFontColor->click();
        EXPECT_EQ(f->StyleFields[5], QStringLiteral("#FF0000"));
        EXPECT_EQ(swatch(f->labFontColor), QColor(Qt::red));
    });
}

// A colour stored as bare digits gets its hash and keeps it through preview, apply and storage;
// one that has a hash gets no second one, and an empty back colour remains empty.
TEST_F(AreaDesignerWindowTest, AColourStoredWithoutItsHashKeepsTheHashTheLayerGaveIt)
{
    const struct {
        const char* stored;  // fields 5 and 6 of the stored style
        const char* kept;    // the same two as the next apply stores them
    } cases[] = {
        {"FFFF80,FF0080", "#FFFF80,#FF0080"},
        {"#00FF00,0000FF", "#00FF00,#0000FF"},
        {"ABCDEF,", "#ABCDEF,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The two colours are fields 5 and 6, so the piece from the table, with its own comma,
        // goes right after the font.
        const QString style = QStringLiteral("2,11,0/0/0/0/,16,宋体,") + QLatin1String(c.stored) +
                              QStringLiteral(",0,0,0,0,0,0,,,,,,");
        storeArea(3, 6, QStringLiteral("Hi"));
        storeArea(3, 7, style);
        open(3, [&](frm图片设置* f) {
            // The first preview after an edit completes the working copy.
            f->cobFontType->setCurrentIndex(2);
            const QStringList kept = QString::fromLatin1(c.kept).split(u',');
            EXPECT_EQ(f->StyleFields[5], kept[0]);
            EXPECT_EQ(f->StyleFields[6], kept[1]);
            f->cmdOK->click();
            EXPECT_EQ(DialogResult, 99);
        });
        const Table site = storedSite();
        ASSERT_FALSE(site.isEmpty());
        // The font before and the comma after pin the colours to their two fields; the same text
        // elsewhere in the style would not match. The third case thus also requires an empty back
        // colour.
        EXPECT_TRUE(site[0][GetAreaFieldBase(3) + 7].contains(QStringLiteral(",宋体,") + QLatin1String(c.kept) + u','))
            << site[0][GetAreaFieldBase(3) + 7].toStdString();
        // The member's own accepted copy must agree with what the service stored, as later
        // openings build on it.
        EXPECT_TRUE(SiteField(AcceptedVersion, GetAreaFieldBase(3) + 7).contains(QLatin1String(c.kept)));
    }
}

// The frame moves left by the scroll value while the settings panel inside it moves right by the
// same 600, so the panel stands still for the member. Vertically only the frame moves.
TEST_F(AreaDesignerWindowTest, ScrollingKeepsTheSettingsAtTheVisibleLeftEdge)
{
    open(0, [&](frm图片设置* f) {
        // The bars get their range by hand, so the test does not depend on whether this area is
        // wide enough to scroll.
        f->hscPic->setEnabled(true);
        f->hscPic->setMaximum(2000);
        f->hscPic->setValue(600);
        EXPECT_EQ(Form::leftTwips(f->picFrame), -600);
        EXPECT_EQ(Form::leftTwips(f->picPicInfo), 600);
        f->vscPic->setMaximum(2000);
        f->vscPic->setValue(300);
        EXPECT_EQ(Form::topTwips(f->picFrame), -300);
    });
}

TEST_F(AreaDesignerWindowTest, DeletingTheTextRebuildsAndEnables)
{
    storeArea(3, 6, QStringLiteral("Hello"));
    open(3, [&](frm图片设置* f) {
        const int before = f->buildCount;
        f->cmdDelTxt->click();
        EXPECT_TRUE(f->txtTxt->toPlainText().isEmpty());
        // At least one rebuild, since clearing the box may set off its own besides the button's.
        EXPECT_GE(f->buildCount, before + 1);
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_FALSE(areatest::PageText(QStringLiteral("setpic")).contains(QStringLiteral("Hello")));
    });
}

// Follows one apply to each place it must reach: the area's page on disk, the publish request, the
// record the service stored and the accepted copy.
TEST_F(AreaDesignerWindowTest, ApplyPublishesTheAreaAndRebuildsTheBuildersAreaPage)
{
    open(0, [&](frm图片设置* f) {
        f->txtTxt->selectAll();
        f->txtTxt->clear();
        f->txtTxt->setFocus();
        f->txtTxt->insertPlainText(QStringLiteral("新<店>"));
        f->cobTxtSP->setCurrentIndex(1);
        f->cobTxtCZ->setCurrentIndex(2);
        // A size beyond 200 keeps the one the area had: the style list stays readable.
        const QString size = f->StyleFields[3];
        // The size is typed into the editable box, which takes text that is not in its list.
        f->cobFontSize->setEditText(QStringLiteral("300"));
        f->cmdOK->click();
        EXPECT_EQ(DialogParams[10].split(u',').value(3), size);
        EXPECT_EQ(DialogResult, 99);
        EXPECT_FALSE(f->cmdOK->isEnabled());
        EXPECT_FALSE(f->cmdReSet->isEnabled());
        // Read while the designer is still open: the page of the area is rebuilt by the apply, not
        // by the closing.
        const QByteArray page = readFileBytes(SitePagePath(QStringLiteral("0")));
        // The page is stored in the program's code page, so the text is encoded before its bytes
        // are searched for; "<" and ">" must appear as entities.
        EXPECT_TRUE(page.contains(CodePage::encode(QStringLiteral("新&lt;店&gt;"))));
        // The preview may refer to pictures on this computer, but a published page with such an
        // address would show nothing to visitors.
        EXPECT_FALSE(page.contains("file:"));
    });
    ASSERT_EQ(publishes().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
    const Table site = storedSite();
    ASSERT_FALSE(site.isEmpty());
    // Area 0 has base 1, so its text (offset 6) is field 7 and its style (offset 7) is field 8.
    EXPECT_EQ(site[0][7], QStringLiteral("新&lt;店&gt;"));
    // Layer 2 is the text above the picture; the chosen alignments 1 and 2 are stored as digits 0
    // and 2.
    EXPECT_TRUE(site[0][8].startsWith(QStringLiteral("2,02,0/0/0/0/,")));
    // The position code of the foreground was not edited and must agree on both sides.
    EXPECT_EQ(site[0][5], SiteField(AcceptedVersion, 5));
    EXPECT_EQ(SiteField(AcceptedVersion, 7), QStringLiteral("新&lt;店&gt;"));
    EXPECT_FALSE(SiteField(AcceptedVersion, 6).isEmpty());
}

// A paste longer than the text box takes is held to it where it is pasted,
// the member is told, and apply stores what the box showed. Two megabytes on
// one line are cut before the box lays them out.
TEST_F(AreaDesignerWindowTest, APasteThatDoesNotFitIsCutAtThePasteWithAWordAndStoredAsShown)
{
    // The first paste mixes wide and narrow characters to show that the limit counts characters
    // and not bytes: 300 of one and 200 of the other remain.
    const struct {
        const char* what;
        QString pasted;
    } cases[] = {
        {"600 characters", QString(300, u'店') + QString(300, u'a')},
        {"2 MB on one line", QString(2 * 1024 * 1024, u'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBox::clear();
        // The log is emptied for each round, so that the single publish counted below belongs to
        // this one.
        service->requestLog().clear();
        QString shown;
        open(0, [&](frm图片设置* f) {
            f->txtTxt->setFocus();
            f->txtTxt->selectAll();
            // Pasting through the clipboard and its key takes the path on which the text is cut;
            // inserting the text directly would not be a paste.
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(f->txtTxt, Qt::Key_V, Qt::ControlModifier);
            shown = f->txtTxt->toPlainText();
            EXPECT_EQ(shown, c.pasted.left(frm图片设置::kMaxTextLength));
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text,
                      QStringLiteral("粘贴的文字太长：此处最多只能有500个字，只粘贴了前500个字，其余的没有粘贴。"));
            EXPECT_TRUE(f->cmdOK->isEnabled());
            // A moving text fits any area: the apply stands or falls by the paste.
            f->cobTX2->setCurrentIndex(1);
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            EXPECT_EQ(DialogResult, 99);
        });
        ASSERT_EQ(publishes().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
        const Table site = storedSite();
        ASSERT_FALSE(site.isEmpty());
        // The pasted text has no "<", "&" or line break, so the stored form equals the shown one
        // character for character.
        EXPECT_EQ(site[0][7], shown);
        EXPECT_EQ(SiteField(AcceptedVersion, 7), shown);
    }
}

// After an apply the builder's page of the area is the one the builder's own
// opening writes: an album area keeps its widget, the music area its music,
// and neither takes the page colour.
TEST_F(AreaDesignerWindowTest, ApplyOnAnAlbumOrTheMusicAreaRebuildsThePageAsTheBuilderDoes)
{
    // Sets the page colour in all three versions to a value easy to find, so that a page which
    // took it over would show it.
    for (int v = 0; v <= 2; ++v)
        SetSiteField(v, 331, QStringLiteral("#123456"));
    const struct {
        int area;
        const char* widget;  // the album widget's page, "" for none
    } cases[] = {{2, "/photo6list001.aspx"},  {5, "/photoslide001.aspx"}, {15, "/photo10list001.aspx"},
                 {23, "/photoslide002.aspx"}, {24, "/photoslide003.aspx"}, {4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        const QString local = picture(QStringLiteral("small.jpg"), 20, 20, Qt::green);
        open(c.area, [&](frm图片设置* f) {
            // Areas that offer no text get a background picture instead, so that each one has some
            // change to apply.
            if (f->picText->isVisible()) {
                typeInto(f->txtTxt, QStringLiteral("album"));
            } else {
                FileDialog::queueAnswer(local);
                f->cmdSearchBJ->click();
            }
            ASSERT_TRUE(f->cmdOK->isEnabled());
            f->cmdOK->click();
            EXPECT_EQ(DialogResult, 99);
            EXPECT_FALSE(f->cmdOK->isEnabled());
        });
        const QString page = areatest::PageText(QString::number(c.area));
        // The widget is an inline frame on a host made from the member's login field 6; the
        // address is checked up to its first key. The music area has no entry and skips this.
        if (*c.widget)
            EXPECT_TRUE(page.contains(QStringLiteral("<iframe src=\"http://") + ServiceHost(HostRole::Frame, LoginField(6))
                                      + QString::fromLatin1(c.widget) + QStringLiteral("?k1=")));
        EXPECT_FALSE(page.contains(QStringLiteral("123456")));
        EXPECT_FALSE(page.contains(QStringLiteral("file:")));
        // The picture was chosen from the test folder, so its local path must have given way to
        // the address of the upload.
        EXPECT_FALSE(page.contains(local));
        // Writes the pages the way the builder does and compares: if the apply had used a
        // different recipe, the page would change as soon as the builder opened.
        RebuildAreaPages();
        EXPECT_EQ(areatest::PageText(QString::number(c.area)), page);
    }
}

// The picture is called x.JPG, but the upload goes by stem, category and area with a lower-case
// extension. The category counts for area 20 alone, as 3 is not a goods area.
TEST_F(AreaDesignerWindowTest, ALocalPictureRowUploadsUnderTheAreasName)
{
    const struct {
        int area;
        const char* category;
        const char* name;
    } cases[] = {{3, "", "shopb3.jpg"}, {20, "女装", "shopb女装20.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The designer reads the category from the builder window's box by name, so it has to be
        // set there before opening.
        Forms::find<QComboBox>(areatest::kBuilder, QStringLiteral("cobGoodsType"))
            ->setEditText(QString::fromUtf8(c.category));
        const QString local = picture(QStringLiteral("x.JPG"), 40, 30, Qt::green);
        open(c.area, [&](frm图片设置* f) {
            // Puts in place by hand what choosing a file leaves behind: the background's address,
            // the row's local path and the flag "1" for a pending upload.
            DialogParams[3] = local;
            UploadList[0][1] = local;
            f->labBJFlag->setText(QStringLiteral("1"));
            // Values set by hand do not enable apply; this key does, and a click on a disabled
            // button would do nothing.
            typeInto(f->txtTxt, QStringLiteral("x"));
            f->cmdOK->click();
            // The apply completes the row: column 2 is the album, 3 the name without extension and
            // 4 the address the picture will have.
            EXPECT_EQ(UploadList[0][2], QStringLiteral("dadivir"));
            EXPECT_EQ(UploadList[0][3] + QStringLiteral(".jpg"), QString::fromUtf8(c.name));
            EXPECT_TRUE(UploadList[0][4].endsWith(QStringLiteral("/dadivir/") + QString::fromUtf8(c.name)));
            // Back at "0", so another apply does not upload the same picture again.
            EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
            EXPECT_EQ(DialogResult, 99);
        });
        EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("背景上传成功！")));
        // The site must store the uploaded address and not the local path the preview used.
        EXPECT_EQ(SiteField(AcceptedVersion, GetAreaFieldBase(c.area)), UploadList[0][4]);
    }
}

// An apply has two steps, the picture's upload and the publish. Here the first succeeds and the
// second is refused, so the picture is done while the edits are still to be applied.
TEST_F(AreaDesignerWindowTest, ARefusedPublishAfterAStoredUploadKeepsApplyAndTheAreaPage)
{
    const QString local = picture(QStringLiteral("bg.jpg"), 40, 30, Qt::green);
    open(3, [&](frm图片设置* f) {
        // The area's page is kept to show that a refused publish leaves it byte for byte as it
        // was.
        const QByteArray page = readFileBytes(SitePagePath(QStringLiteral("3")));
        DialogParams[3] = local;
        UploadList[0][1] = local;
        f->labBJFlag->setText(QStringLiteral("1"));
        typeInto(f->txtTxt, QStringLiteral("y"));
        service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0007", 1});
        f->cmdOK->click();
        // The result is 99 even though the publish was refused, so it cannot serve as proof of
        // success; the buttons and the message tell the difference.
        EXPECT_EQ(DialogResult, 99);
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_TRUE(f->cmdReSet->isEnabled());
        EXPECT_EQ(readFileBytes(SitePagePath(QStringLiteral("3"))), page);
        EXPECT_EQ(MsgBox::last().text,
                  QStringLiteral("背景上传成功！\r\r错误(0007)：抱歉！网页数据更新失败，请您稍后再试..."));
        // The picture is stored: the next apply publishes without uploading it again.
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
    });
}

// The rest is published when a picture's upload fails; the picture stays in
// the preview and pending, so apply stays offered (and closing asks), and the
// next apply uploads it.
TEST_F(AreaDesignerWindowTest, APictureWhoseUploadFailedStaysToBeAppliedAgain)
{
    SetUserSetting(39, QStringLiteral("1"));
    const QString failed = QStringLiteral("上传失败");
    const QString notKnown = QStringLiteral("不能确定图片是否已经上传");
    // An answer that refuses the upload is reported as failed. An error status or a body cut short
    // leaves open whether the picture arrived, and the message must say just that.
    const struct {
        const char* name;
        Fault fault;
        bool foreground;
        QString told;
    } cases[] = {
        {"background refused", Fault{Fault::Kind::Refusal, "UploadFile01", 500, 0, "Error_0004", -1}, false, failed},
        // Without an answer the picture may be stored: not said to have failed.
        {"background error status", Fault{Fault::Kind::HttpStatus, "UploadFile01", 503, 0, {}, -1}, false,
         notKnown},
        {"background cut short", Fault{Fault::Kind::TruncatedBody, "UploadFile01", 500, 0, {}, -1}, false,
         notKnown},
        {"foreground refused", Fault{Fault::Kind::Refusal, "UploadFile01", 500, 0, "Error_0002", -1}, true, failed},
        {"foreground soap fault", Fault{Fault::Kind::SoapFault, "UploadFile01", 500, 0, "boom", -1}, true, failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString local = picture(QStringLiteral("pending.jpg"), 40, 20, Qt::green);
        open(3, [&](frm图片设置* f) {
            // One body serves both pictures: the foreground has its own browse button and flag,
            // and the rest of the course is the same.
            QPushButton* browse = c.foreground ? f->cmdSearchQJ : f->cmdSearchBJ;
            QLabel* flag = c.foreground ? f->labQJFlag : f->labBJFlag;
            FileDialog::queueAnswer(local);
            QTest::mouseClick(browse, Qt::LeftButton);
            // Makes sure that browsing left an upload pending; without one the fault would have
            // nothing to hit.
            ASSERT_EQ(flag->text(), QStringLiteral("1"));
            service->faults().add(c.fault);
            f->cmdOK->click();
            // The fault is lifted before the second apply, so that this one gets through.
            service->faults().clear();
            EXPECT_TRUE(MsgBox::last().text.contains(c.told)) << MsgBox::last().text.toStdString();
            // Checked both ways: "failed" must appear where it is expected and must be absent
            // where the outcome is unknown.
            EXPECT_EQ(MsgBox::last().text.contains(failed), c.told == failed) << MsgBox::last().text.toStdString();
            // Not known: said once, with the time the picture may still be stored until.
            EXPECT_EQ(UploadLandingTimesIn(MsgBox::last().text).size(), c.told == notKnown ? 1 : 0)
                << MsgBox::last().text.toStdString();
            EXPECT_EQ(flag->text(), QStringLiteral("1"));
            // The preview still shows the local picture, so the member sees what remains to be
            // applied.
            EXPECT_TRUE(areatest::PageText(QStringLiteral("setpic")).contains(local));
            EXPECT_TRUE(f->cmdOK->isEnabled());
            EXPECT_TRUE(f->cmdReSet->isEnabled());
            // No edit comes between the two applies; the pending picture alone keeps the button
            // enabled.
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            EXPECT_EQ(flag->text(), QStringLiteral("0"));
            EXPECT_FALSE(f->cmdOK->isEnabled());
        });
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("上传成功"))) << MsgBox::last().text.toStdString();
        // The foreground's address is the field right after the background's, and its file begins
        // with shopp instead of shopb.
        const int b = GetAreaFieldBase(3) + (c.foreground ? 1 : 0);
        EXPECT_TRUE(SiteField(AcceptedVersion, b).endsWith(c.foreground ? QStringLiteral("/shopp3.jpg")
                                                                         : QStringLiteral("/shopb3.jpg")))
            << SiteField(AcceptedVersion, b).toStdString();
    }
}

// Unload returns whether the window may go. Without changes it asks nothing, "No" drops the edits,
// and "Yes" closes only if the apply succeeds.
TEST_F(AreaDesignerWindowTest, ClosingAsksOnlyAfterChangesAndAFailedApplyKeepsTheWindow)
{
    // No change: no question.
    open(3, [&](frm图片设置* f) { EXPECT_TRUE(f->Unload()); });
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    // "No": closed, nothing published.
    open(3, [&](frm图片设置* f) {
        typeInto(f->txtTxt, QStringLiteral("n"));
        // The answer must be queued before Unload, which puts the question and waits for it.
        MsgBox::queueAnswer(MsgBox::Result::No);
        EXPECT_TRUE(f->Unload());
    });
    ASSERT_FALSE(MsgBox::shown().isEmpty());
    // The question is looked up as the first message, so later ones do not matter here.
    EXPECT_EQ(MsgBox::shown().first().text, frm图片设置::kApplyQuestion);
    EXPECT_EQ(MsgBox::shown().first().icon, MsgBox::Icon::Question);
    EXPECT_EQ(MsgBox::shown().first().buttons, MsgBox::Buttons::YesNo);
    EXPECT_TRUE(publishes().isEmpty());

    // "Yes" with a refused publish: the window stays with the edits.
    MsgBox::clear();
    open(3, [&](frm图片设置* f) {
        typeInto(f->txtTxt, QStringLiteral("r"));
        service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
        MsgBox::queueAnswer(MsgBox::Result::Yes);
        // False keeps the window open: closing after a refused publish would lose the edits.
        EXPECT_FALSE(f->Unload());
        EXPECT_TRUE(Forms::isLoaded(areatest::kDesigner));
        EXPECT_TRUE(f->txtTxt->toPlainText().endsWith(QStringLiteral("r")));
        service->faults().clear();
        // "Yes" again, accepted: closed.
        MsgBox::queueAnswer(MsgBox::Result::Yes);
        EXPECT_TRUE(f->Unload());
    });
    // The refused request reached the service too, so it counts along with the accepted one; the
    // "No" above added none.
    EXPECT_EQ(publishes().size(), 2);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
}

// A text its area cannot hold would grow the area on the site (and a line
// that cannot break widen the page) while the builder's canvas clips it: the
// apply says so and stores nothing, and the member can shorten it and apply.
TEST_F(AreaDesignerWindowTest, ATextThatDoesNotFitItsAreaIsRefusedAtApply)
{
    // The record from before is compared whole, so that a change to any field of the site would
    // show.
    const Table before = storedSite();
    open(2, [&](frm图片设置* f) {
        struct Typed {
            const char* what;
            QString text;
            const char* told;
        };
        // Eight short lines are too tall for the area, and 80 letters without a space leave no
        // place to break. The two have different wording, and each is checked for its own.
        const Typed refused[] = {
            {"lines taller than the area", QStringLiteral("sale\n").repeated(7) + QStringLiteral("sale"), "撑高"},
            {"a line that cannot break", QString(80, u'W'), "撑宽"},
        };
        for (const Typed& t : refused) {
            f->txtTxt->selectAll();
            f->txtTxt->clear();
            f->txtTxt->setFocus();
            for (const QString& line : t.text.split(u'\n')) {
                // Return goes before each line except the first, since the box is empty only then;
                // a leading blank line would alter the height being tested.
                if (!f->txtTxt->toPlainText().isEmpty())
                    QTest::keyClick(f->txtTxt, Qt::Key_Return);
                QTest::keyClicks(f->txtTxt, line);
            }
            MsgBox::clear();
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            // Must hold before the last message is read, as there may be none.
            ASSERT_FALSE(MsgBox::shown().isEmpty()) << t.what;
            EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("放不进本区"))) << t.what;
            EXPECT_TRUE(MsgBox::last().text.contains(QString::fromUtf8(t.told))) << t.what;
            EXPECT_TRUE(publishes().isEmpty()) << t.what;
            EXPECT_NE(DialogResult, 99) << t.what;
            EXPECT_TRUE(f->cmdOK->isEnabled()) << t.what;
            // The update window was not even opened, so the refusal comes before anything is sent.
            EXPECT_FALSE(modalSeen.contains(QStringLiteral("frm更新网站"))) << t.what;
        }
        EXPECT_EQ(storedSite(), before);

        f->txtTxt->selectAll();
        f->txtTxt->clear();
        // The window is still usable after the refusals: a short text in the same session applies
        // at once.
        typeInto(f->txtTxt, QStringLiteral("sale"));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        EXPECT_EQ(DialogResult, 99);
    });
    // Just the one from the short text; the refused attempts sent nothing.
    EXPECT_EQ(publishes().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站更新成功！"));
}

// Disturbs each kind of state a reset has to restore: typed text, a style list, the foreground
// width, the background's address and the flags.
TEST_F(AreaDesignerWindowTest, ResetRestoresPicturesTextAndStyle)
{
    storeArea(3, 6, QStringLiteral("Stored"));
    open(3, [&](frm图片设置* f) {
        // The area's own page, from which the reset has to make the preview page again.
        const QByteArray page = readFileBytes(SitePagePath(QStringLiteral("3")));
        typeInto(f->txtTxt, QStringLiteral("++"));
        f->cobFontType->setCurrentIndex(3);
        f->txtQJW->setText(QStringLiteral("7"));
        // Written past the controls, so the reset must restore these from the stored area and not
        // merely undo what the boxes report.
        DialogParams[3] = QStringLiteral("http://elsewhere/b.jpg");
        f->labBJFlag->setText(QStringLiteral("3"));
        f->labXZFlag->setText(QStringLiteral("OK"));
        f->cmdReSet->click();
        EXPECT_EQ(f->txtTxt->toPlainText(), QStringLiteral("Stored"));
        EXPECT_EQ(f->cobFontType->currentIndex(), 0);
        // An area without a stored width shows its full width, so the expected text depends on
        // whether that field is empty.
        EXPECT_EQ(f->txtQJW->text(), SiteField(WorkingVersion, GetAreaFieldBase(3) + 2).isEmpty()
                                         ? QString::number(GetAreaWidth(3))
                                         : SiteField(WorkingVersion, GetAreaFieldBase(3) + 2));
        EXPECT_EQ(DialogParams[3], SiteField(WorkingVersion, GetAreaFieldBase(3)));
        EXPECT_EQ(DialogParams[9], QStringLiteral("Stored"));
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        EXPECT_TRUE(f->labXZFlag->text().isEmpty());
        // Byte equality shows that the preview page is the area's page again and not one rebuilt
        // from the controls.
        EXPECT_EQ(readFileBytes(SitePagePath(QStringLiteral("setpic"))), page);
        EXPECT_FALSE(f->cmdOK->isEnabled());
        EXPECT_FALSE(f->cmdReSet->isEnabled());
    });
    // A reset is local: nothing is sent to the service.
    EXPECT_TRUE(publishes().isEmpty());
}

// A stored text longer than the box holds is shown cut, and the member is
// told so once, as the designer opens: neither a reset nor typing tells it
// again. Nothing stored changes until the member applies; an apply stores
// the text the box shows, as the message says.
TEST_F(AreaDesignerWindowTest, AStoredTextLongerThanTheBoxIsToldOnceAndKeptUntilApply)
{
    const QString told = QStringLiteral("此区域保存的文字超过了500个字，文字框中只显示了前500个字。") + QChar(13) +
                         QStringLiteral("如果应用修改，此区域的文字将只保留这500个字；不应用则此区域的文字保持不变。");
    // Stored as the site keeps it: line breaks as <br>, "<" escaped.
    const QString stored = QString(300, u'店') + QStringLiteral("<br>&lt;") + QString(300, u'a');
    const QString shown = QString(300, u'店') + QStringLiteral("\n<") + QString(198, u'a');
    // The same opening ends once without an apply and once with one, as only the latter may
    // shorten what is stored.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "applied" : "closed");
        storeArea(3, 6, stored);
        MsgBox::clear();
        service->requestLog().clear();
        open(3, [&](frm图片设置* f) {
            EXPECT_EQ(f->txtTxt->toPlainText(), shown);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, told);
            // The working copy still has the full text: showing it cut must not change the value
            // by itself.
            EXPECT_EQ(DialogParams[9], stored);
            EXPECT_FALSE(f->cmdOK->isEnabled());
            // An edit of something else enables the reset, which fills the text box anew and could
            // repeat the message.
            f->cobFontType->setCurrentIndex(2);
            f->cmdReSet->click();
            EXPECT_EQ(f->txtTxt->toPlainText(), shown);
            f->cobFontType->setCurrentIndex(2);
            EXPECT_EQ(MsgBox::shown().size(), 1);
            if (apply) {
                // A moving text fits any area.
                f->cobTX2->setCurrentIndex(1);
                QTest::mouseClick(f->cmdOK, Qt::LeftButton);
                EXPECT_EQ(DialogResult, 99);
            }
        });
        const QList<MsgBox::Shown> all = MsgBox::shown();
        // Counted over the whole session, with the messages of apply and closing among them.
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const MsgBox::Shown& m) { return m.text == told; }), 1);
        if (apply) {
            ASSERT_EQ(publishes().size(), 1);
            // The shown text goes back to its stored form, with the break as <br> and the "<" as
            // an entity, and ends after the 500th character shown.
            EXPECT_EQ(SiteField(AcceptedVersion, GetAreaFieldBase(3) + 6),
                      QString(300, u'店') + QStringLiteral("<br>&lt;") + QString(198, u'a'));
        } else {
            EXPECT_TRUE(publishes().isEmpty());
            // Closing without an apply leaves the long text whole, although the font style was
            // edited.
            EXPECT_EQ(SiteField(WorkingVersion, GetAreaFieldBase(3) + 6), stored);
        }
    }
}

// A stored size is opened as the page reads it; one the size box cannot
// hold is replaced by the style's default as the designer opens, and the
// member told so once. An edit of something else then stores what the box
// shows, and tells nothing more.
TEST_F(AreaDesignerWindowTest, AStoredSizeOpensAsThePageReadsItOrIsReplacedWithAWord)
{
    // The message quotes the stored size exactly as it was, so the member can see what was
    // replaced.
    const auto replaced = [](const QString& stored) {
        return QStringLiteral("字号必须是1到200之间的整数：此区域保存的字号“%1”已改为12。").arg(stored);
    };
    // A blank, a plus sign, a leading zero or a ".0" still mean 14 and pass without a word. An
    // empty size takes the default 12, also silently. Anything else outside the whole numbers 1 to
    // 200 becomes 12 and is reported.
    const struct {
        QString stored;
        QString shown;
        bool told;
    } cases[] = {
        {QStringLiteral("14"), QStringLiteral("14"), false},
        {QStringLiteral(" 14"), QStringLiteral("14"), false},
        {QStringLiteral("+14"), QStringLiteral("14"), false},
        {QStringLiteral("14.0"), QStringLiteral("14"), false},
        {QStringLiteral("014"), QStringLiteral("14"), false},
        {QString(), QStringLiteral("12"), false},
        {QStringLiteral("abc"), QStringLiteral("12"), true},
        {QStringLiteral("300"), QStringLiteral("12"), true},
        {QStringLiteral("14.5"), QStringLiteral("12"), true},
        {QStringLiteral("0"), QStringLiteral("12"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // This style stops after the speed, without the trailing commas, and must still be read
        // field by field.
        storeArea(3, 7, QStringLiteral("1,11,0/0/0/0/,") + c.stored + QStringLiteral(",宋体,,,0,0,0,0,0,0"));
        MsgBox::clear();
        open(3, [&](frm图片设置* f) {
            EXPECT_EQ(f->cobFontSize->currentText(), c.shown);
            QStringList said;
            for (const MsgBox::Shown& m : MsgBox::shown())
                said << m.text;
            // The whole list is compared, so a second message or an unexpected one fails too.
            EXPECT_EQ(said, c.told ? QStringList{replaced(c.stored)} : QStringList{});
            // Edits of something else, then apply with the mouse.
            MsgBox::clear();
            f->cobFontType->setCurrentIndex(2);
            // A moving text is chosen along with the font style; neither edit may touch the size
            // box.
            f->cobTX2->setCurrentIndex(1);
            EXPECT_EQ(f->cobFontSize->currentText(), c.shown);
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            EXPECT_EQ(DialogResult, 99);
            // Field 3 of the composed style is the size, now in its cleaned form even where " 14"
            // or "014" was stored.
            EXPECT_EQ(DialogParams[10].split(u',').value(3), c.shown);
            for (const MsgBox::Shown& m : MsgBox::shown())
                EXPECT_FALSE(m.text.contains(QStringLiteral("字号"))) << m.text.toStdString();
        });
    }
}

// The click is caught by the fixture's hook, which records the address instead of starting a
// browser.
TEST_F(AreaDesignerWindowTest, TheHelpLinkOpensTheDesignersQuestionsPage)
{
    open(3, [&](frm图片设置* f) { QTest::mouseClick(f->labANQ, Qt::LeftButton); });
    // Exactly one address, which also makes reading the first entry below valid.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].contains(QStringLiteral("/setpicqa.html?k1=")));
    // The stand-in serves it.
    const Http::Response r = Http::get(opened[0]);
    // Fetching the recorded address shows that it leads to a page, beyond having the right form.
    EXPECT_TRUE(r.succeeded());
    EXPECT_TRUE(CodePage::decode(r.body).contains(QStringLiteral("常见问题解答")));
}

}  // namespace
