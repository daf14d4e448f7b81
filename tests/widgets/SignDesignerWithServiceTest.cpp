// The shop-sign designer on the offscreen platform with the headless view,
// opened from the main window after the demo login: its state at opening,
// each handler's rebuild of Sign.html, margins and guide lines, colours, the
// tip, help and closing, the background roads and the save.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "LargeHeaders.h"
#include "SignDesignerFixture.h"
#include "imaging/frm素材.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/PictureBound.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/system/Desktop.h"
#include "platform/system/Fonts.h"
#include "platform/http/Http.h"
#include "localservice/handlers/SignPages.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/ShellPages.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"
#include "widgets/SignDesign.h"

namespace {

// Gives null when the view is of another class, so the tests that use it depend on the fixture's
// headless backend.
HeadlessWebView* view(frm店招图片设置* f) { return qobject_cast<HeadlessWebView*>(f->webView); }

// Copies the entries in list order, so a whole list can be compared at once, an empty last entry
// included.
QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Reads the colour a label is filled with from the `Window` role of its palette, not from rendered
// pixels.
QColor swatch(const QLabel* l) { return l->palette().color(QPalette::Window); }

// The page's one line that holds the background, and the text layer's line.
QString backgroundLine(const QString& page) { return page.split(u'\r').value(20); }

using SignDesignerWindowTest = SignDesignerTest;

// Pins the state right after loading, before the member has done anything. An `ASSERT` that fails
// in the lambda leaves only the lambda; the fixture's hook still unloads the designer afterwards.
TEST_F(SignDesignerWindowTest, OpensWithItsStateControlsAndOneBuild)
{
    run([&](frm店招图片设置* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("店铺招牌/通栏 图片设置"));
        // The 14 entries are numbered 0 to 13. Here 1 and 2 hold the width and height, 3 the
        // background, 9 the text and 10 the text attributes; the tests below read entry 3 again
        // after each change of background.
        ASSERT_EQ(DialogParams.size(), 14);
        EXPECT_EQ(DialogParams[0], QStringLiteral("0"));
        EXPECT_EQ(DialogParams[1], QStringLiteral("950"));
        EXPECT_EQ(DialogParams[2], QStringLiteral("150"));
        EXPECT_EQ(DialogParams[3], QStringLiteral("http://") + ServiceHost(FixedHost::Static) +
                                       QStringLiteral("/shop00000000/shopb0_0.jpg"));
        EXPECT_EQ(DialogParams[9], QStringLiteral("此处输入您的网店名称"));
        // The expected attributes are worked out from the font the box shows, because the fonts
        // present differ from one machine to the next.
        EXPECT_EQ(DialogParams[10], Sign::InitialAttributes(f->cobFont->currentText()));
        for (int i : {4, 5, 6, 7, 8, 11, 12, 13})
            EXPECT_TRUE(DialogParams[i].isEmpty()) << i;

        // The lists and their selections.
        EXPECT_EQ(items(f->cobFontType), (QStringList{"常规", "斜体", "粗体", "粗斜体"}));
        EXPECT_EQ(items(f->cobTX1), (QStringList{"无", "艺术字1", "艺术字2"}));
        EXPECT_EQ(items(f->cobTxtSP), (QStringList{"居中", "左对齐", "右对齐"}));
        EXPECT_EQ(items(f->cobTxtCZ), (QStringList{"居中", "顶端", "底端"}));
        EXPECT_EQ(items(f->cobFontSize).size(), 23);
        EXPECT_EQ(items(f->cobFontSize).last(), QStringLiteral("78"));
        EXPECT_TRUE(f->cobFontSize->isEditable());
        // The font list ends with an empty entry. A later test allows for it when it decides
        // whether there is a second font to switch to.
        EXPECT_TRUE(items(f->cobFont).last().isEmpty());
        EXPECT_EQ(items(f->cobFont), Sign::FontEntries(ScreenFonts()));
        EXPECT_EQ(f->cobFont->currentText(), Sign::DefaultFont(items(f->cobFont)));
        EXPECT_EQ(f->cobFontSize->currentText(), QStringLiteral("30"));
        EXPECT_EQ(f->cobFontType->currentIndex(), 0);
        // Index 2 is the glow effect, so entry 6 below is the colour of the glow and not of a
        // filled background.
        EXPECT_EQ(f->cobTX1->currentIndex(), 2);
        EXPECT_EQ(f->cobTxtSP->currentIndex(), 0);
        EXPECT_EQ(f->cobTxtCZ->currentIndex(), 0);
        for (QLineEdit* box : {f->txtBJS, f->txtBJX, f->txtBJZ, f->txtBJY})
            EXPECT_EQ(box->text(), QStringLiteral("0"));
        EXPECT_FALSE(f->cheUnderline->isChecked());
        EXPECT_FALSE(f->cheStrikethru->isChecked());
        EXPECT_EQ(f->txtTxt->toPlainText(), QStringLiteral("此处输入您的网店名称"));

        // The glow: white text, red effect, the box cleared.
        EXPECT_FALSE(f->cheBackStyle->isChecked());
        EXPECT_EQ(f->SignTextFields[5], QStringLiteral("#FFFFFF"));
        EXPECT_EQ(f->SignTextFields[6], QStringLiteral("#FF0000"));
        EXPECT_EQ(swatch(f->labFontColor), QColor(Qt::white));
        EXPECT_EQ(swatch(f->labFontBackColor), QColor(Qt::red));

        // Hidden state.
        EXPECT_TRUE(f->labSCURL->isHidden());
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        EXPECT_TRUE(f->labBJFlag->isHidden());
        EXPECT_TRUE(f->imgSize->isHidden());
        EXPECT_FALSE(f->imgSize->Stretch());

        // The preview: 950 x 150 pixels, the view 2 pixels up and left of it.
        EXPECT_EQ(f->picView->size(), QSize(950, 150));
        // With this size the view reaches to 1015 by 215 pixels, past the right and lower edges of
        // the 950 x 150 preview as well.
        EXPECT_EQ(f->webView->geometry(), QRect(-2, -2, 1017, 217));
        EXPECT_TRUE(f->webView->silent());

        // One build while loading, and the sign can be saved from there on.
        EXPECT_EQ(f->buildCount, 1);
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_TRUE(f->SignFormReady);
        // The page is navigated to once. Later builds rewrite the same file and refresh the view,
        // which is why the other tests compare `refreshCount` and not the history.
        EXPECT_EQ(view(f)->history(), QStringList{QUrl::fromLocalFile(frm店招图片设置::signPagePath()).toString()});
        const QString page = signPage();
        // The text is looked for together with the tags on both sides, so it must stand in the
        // page exactly and complete.
        EXPECT_TRUE(page.contains(QStringLiteral(">此处输入您的网店名称</SPAN>"))) << page.toStdString();
        EXPECT_EQ(backgroundLine(page), QStringLiteral("    <td height=\"150\" background=\"") + DialogParams[3] +
                                            QStringLiteral("\">"));

        // The advert strip.
        auto* ad = qobject_cast<HeadlessWebView*>(f->webAD);
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->location(), Sign::AdvertUrl(ServiceHost(FixedHost::Pages), QDate::currentDate(), PageKeys()));
        // The last parameter is the `AppVersion` that the fixture sets to "2.0" before the login.
        EXPECT_TRUE(ad->location().contains(QStringLiteral("?k1=") + LoginField(11) + QStringLiteral("&k2=") +
                                            LoginField(6) + QStringLiteral("&k3=2.0")));

        // The tip, since setting 14 is not "1".
        EXPECT_TRUE(f->picOpeMsg->isVisibleTo(f));
        EXPECT_EQ(f->picOpeMsg->labMsgSN()->text(), QStringLiteral("14"));
        EXPECT_EQ(f->picOpeMsg->chkIKnowOpe()->text(), QStringLiteral("我知道了，请不要再提示我了"));
        // Over no control ("S.浏览…" lay under its first spot), whole inside its frame.
        EXPECT_EQ(ControlsUnder(f, f->picOpeMsg), QStringList()) << ControlsUnder(f, f->picOpeMsg).join(' ').toStdString();
        // The tip's geometry is in its parent's coordinates, so it is compared with the parent's
        // own rectangle, which starts at 0, 0.
        EXPECT_TRUE(f->picOpeMsg->parentWidget()->rect().contains(f->picOpeMsg->geometry()));
        EXPECT_EQ(f->picOpeMsg->labOpeMsg()->font().pointSize(), 11);
        EXPECT_TRUE(f->picHowToUpload->isHidden());
    });
}

TEST_F(SignDesignerWindowTest, MaterialSettingIsTheStartingBackground)
{
    // The setting has to be stored before `run`, because the designer takes its starting
    // background from it while it loads.
    SetUserSetting(12, QStringLiteral("http://somewhere/m.jpg"));
    run([&](frm店招图片设置*) {
        EXPECT_EQ(DialogParams[3], QStringLiteral("http://somewhere/m.jpg"));
        EXPECT_TRUE(signPage().contains(QStringLiteral("background=\"http://somewhere/m.jpg\"")));
    });
}

// Walks through the controls in one window and counts how many builds each one costs. The steps
// build on one another: the text, effect and size left by one step are still there in the next.
TEST_F(SignDesignerWindowTest, EachChangeRewritesThePageAndRefreshes)
{
    run([&](frm店招图片设置* f) {
        int builds = f->buildCount;
        int refreshes = view(f)->refreshCount();
        // Checks builds and refreshes together, then takes the new totals as the base. Each call
        // therefore covers just the steps since the one before it; a step left unchecked would be
        // added to the next count.
        const auto expectBuilds = [&](int n, const char* what) {
            EXPECT_EQ(f->buildCount - builds, n) << what;
            EXPECT_EQ(view(f)->refreshCount() - refreshes, n) << what;
            builds = f->buildCount;
            refreshes = view(f)->refreshCount();
        };

        f->txtTxt->setFocus();
        f->txtTxt->moveCursor(QTextCursor::End);
        // Each key changes the text once, so five keys cost five builds. There is no delay that
        // gathers them into one.
        QTest::keyClicks(f->txtTxt, QStringLiteral("abcde"));
        expectBuilds(5, "five characters typed");
        EXPECT_TRUE(f->cmdOK->isEnabled());
        EXPECT_TRUE(signPage().contains(QStringLiteral("此处输入您的网店名称abcde</SPAN>")));

        // Index 0 is no effect. The back colour, used for the glow until now, then appears as a
        // background colour in the font tag.
        f->cobTX1->setCurrentIndex(0);
        expectBuilds(1, "effect");
        EXPECT_TRUE(signPage().contains(QStringLiteral("<font style=\"BACKGROUND-COLOR: #FF0000; FONT-FAMILY: ")));
        f->cobFontType->setCurrentIndex(3);
        f->cobTxtSP->setCurrentIndex(1);
        f->cobTxtCZ->setCurrentIndex(2);
        f->cheUnderline->setChecked(true);
        f->cheStrikethru->setChecked(true);
        // Five controls were changed since the last check, one build each. Style 3 gives both
        // STRONG and EM, place 1 gives left and place 2 gives bottom.
        expectBuilds(5, "style, places, lines");
        const QString page = signPage();
        EXPECT_TRUE(page.contains(QStringLiteral(" align=\"left\" valign=\"bottom\">")));
        EXPECT_TRUE(page.contains(QStringLiteral("<STRONG><EM><span style=\"text-decoration: underline;\"><span "
                                                 "style=\"text-decoration: line-through;\">")));
        // The list's last entry is empty, so more than two entries means at least two named fonts.
        // With fewer there is nothing to switch to and the step is left out.
        if (f->cobFont->count() > 2) {
            // Moves to an index that differs from the present one; choosing the same entry again
            // would be no change and would build nothing.
            f->cobFont->setCurrentIndex(f->cobFont->currentIndex() == 0 ? 1 : 0);
            expectBuilds(1, "font");
            EXPECT_TRUE(signPage().contains(QStringLiteral("FONT-FAMILY: ") + f->cobFont->currentText() +
                                            QStringLiteral("; COLOR")));
        }

        // A size typed is built as it is typed, so the page never holds
        // another size than the box shows; one picked is built too.
        f->cobFontSize->setFocus();
        f->cobFontSize->lineEdit()->selectAll();
        QTest::keyClicks(f->cobFontSize, QStringLiteral("37"));
        EXPECT_EQ(f->cobFontSize->currentText(), QStringLiteral("37"));
        // Typing "37" passes through "3", and the count of builds on the way is left open. Both
        // totals are therefore read again below instead of going through `expectBuilds`.
        EXPECT_GE(f->buildCount - builds, 1) << "size typed";
        EXPECT_TRUE(signPage().contains(QStringLiteral("FONT-SIZE: 37px\">")));
        builds = f->buildCount;
        refreshes = view(f)->refreshCount();
        QTest::mouseClick(f->cmdViewTxt, Qt::LeftButton);
        expectBuilds(1, "preview button");
        EXPECT_TRUE(signPage().contains(QStringLiteral("FONT-SIZE: 37px\">")));
        f->cobFontSize->setCurrentIndex(f->cobFontSize->findText(QStringLiteral("48")));
        // Qt emits `activated` only when the user picks an entry, not for `setCurrentIndex`, so
        // the test sends it itself. The two lines together must cost one build.
        Q_EMIT f->cobFontSize->activated(f->cobFontSize->currentIndex());
        expectBuilds(1, "size picked");
        EXPECT_TRUE(signPage().contains(QStringLiteral("FONT-SIZE: 48px\">")));

        // Removing the text: the page shows the background alone.
        QTest::mouseClick(f->cmdDelTxt, Qt::LeftButton);
        EXPECT_TRUE(f->txtTxt->toPlainText().isEmpty());
        // Removal costs two builds, where a typed character costs one. The page checked below is
        // the one left by the second.
        expectBuilds(2, "text removed");
        // Piece 21 follows the background line, which is piece 20. With the text gone it holds its
        // six spaces of indentation and no tag.
        EXPECT_EQ(signPage().split(u'\r').value(21), QStringLiteral("      "));

        // Guide lines, the path box's tooltip and the help change no page.
        QTest::mouseClick(f->chkShowViewLine, Qt::LeftButton);
        f->txtBJ->setText(QStringLiteral("/a/very/long/path.jpg"));
        EXPECT_EQ(f->txtBJ->toolTip(), QStringLiteral("/a/very/long/path.jpg"));
        QTest::mouseClick(f->cmdHowtoupload, Qt::LeftButton);
        QTest::mouseClick(f->cmdCloseHelp, Qt::LeftButton);
        // Four window-only steps lie behind this check: the guide lines, the path box, and the
        // help opened and closed.
        expectBuilds(0, "window-only changes");
    });
}

TEST_F(SignDesignerWindowTest, TextBoxTakesAtMostFiveHundredCharacters)
{
    run([&](frm店招图片设置* f) {
        // This sets the text from the program, not by typing or pasting, so the limit of 500 has
        // to hold on this road too.
        f->txtTxt->setPlainText(QString(600, u'x'));
        EXPECT_EQ(f->txtTxt->toPlainText().size(), 500);
        EXPECT_TRUE(signPage().contains(QString(500, u'x') + QStringLiteral("</SPAN>")));
    });
}

// A paste longer than the box takes is held to it where it is pasted, the
// member is told, and the sign saved carries what the box showed.
TEST_F(SignDesignerWindowTest, APasteThatDoesNotFitIsCutAtThePasteWithAWordAndSavedAsShown)
{
    QStringList rendered;
    onModal = [&](Form& form) {
        // Copies the request while the renderer's window is being played. The answer `Accepted`
        // stands for a finished rendering, though no picture is written here.
        rendered = DialogArgs;
        return int(QDialog::Accepted);
    };
    run([&](frm店招图片设置* f) {
        // In the first case the limit of 500 keeps all 300 of the first character and 200 of the
        // 300 "b". The second is one line of 2,097,152 characters, which must be cut in the same
        // way.
        const struct {
            const char* what;
            QString pasted;
        } cases[] = {
            {"600 characters", QString(300, u'招') + QString(300, u'b')},
            {"2 MB on one line", QString(2 * 1024 * 1024, u'y')},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            MsgBox::clear();
            f->txtTxt->setFocus();
            // The paste replaces the whole selection, so what the previous case left behind takes
            // up none of the 500 characters.
            f->txtTxt->selectAll();
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(f->txtTxt, Qt::Key_V, Qt::ControlModifier);
            const QString shown = f->txtTxt->toPlainText();
            EXPECT_EQ(shown, c.pasted.left(frm店招图片设置::kMaxTextLength));
            // Exactly one message: the cut is reported once however much was left out. The
            // messages were cleared at the start of the case, and the save that adds its own comes
            // later.
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text,
                      QStringLiteral("粘贴的文字太长：此处最多只能有500个字，只粘贴了前500个字，其余的没有粘贴。"));
            const QString target = file(QStringLiteral("sign.jpg"));
            // The file dialog takes its answer from a queue, so the answer must be there before
            // the click that opens it.
            FileDialog::queueAnswer(target);
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            EXPECT_EQ(rendered.value(0), frm店招图片设置::signPagePath());
            // Compares the page with what the box showed before the save, so a save that changed
            // the text would be noticed.
            EXPECT_TRUE(signPage().contains(QStringLiteral(">") + shown + QStringLiteral("</SPAN>")));
        }
    });
}

// The size box holds only sizes the lettering can use, by every road: what
// it refuses leaves the size it had, with one word, and the page built and
// saved is always lettered in the size the box shows.
TEST_F(SignDesignerWindowTest, SizeBoxTakesOnlyUsableSizesAndTheSignIsSavedAsShown)
{
    // Holds the last request that reached the renderer. Each save clears it first, so an earlier
    // request cannot pass for a new one.
    QStringList rendered;
    onModal = [&](Form&) {
        rendered = DialogArgs;
        return int(QDialog::Accepted);
    };
    run([&](frm店招图片设置* f) {
        QComboBox* size = f->cobFontSize;
        // Saves and checks three things at once: the box shows the expected size, the renderer was
        // given the page, and the page is lettered in that size.
        const auto save = [&](const QString& shown) {
            FileDialog::queueAnswer(file(QStringLiteral("sign.jpg")));
            rendered.clear();
            f->cmdOK->click();  // the save's key: the focus stays in the box
            EXPECT_EQ(size->currentText(), shown);
            EXPECT_EQ(rendered.value(0), frm店招图片设置::signPagePath());
            EXPECT_TRUE(signPage().contains(QStringLiteral("FONT-SIZE: ") + shown + QStringLiteral("px")))
                << shown.toStdString();
        };
        const auto paste = [size](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            // Selecting everything first makes the pasted text replace the size; otherwise it
            // would be put into the digits already there.
            size->lineEdit()->selectAll();
            QTest::keyClick(size, Qt::Key_V, Qt::ControlModifier);
        };
        // How often the member was told of a size the box would not take.
        const auto sizeWords = [] {
            // Counts this one message only, because a successful save also shows a message and the
            // plain number of messages would include it.
            return std::count_if(MsgBox::shown().cbegin(), MsgBox::shown().cend(),
                                 [](const MsgBox::Shown& s) { return s.text == LetteringSizeRule().message; });
        };
        // With an empty string no key is sent and the text is merely selected; the callers then
        // press Delete to empty the box.
        const auto type = [size](const QString& keys) {
            size->lineEdit()->selectAll();
            QTest::keyClicks(size, keys);
        };
        size->setFocus();
        // Pasting a usable size gives no message, which sets the starting point: 30 is the size
        // that every refusal below has to bring back.
        paste(QStringLiteral("30"));
        ASSERT_EQ(size->currentText(), QStringLiteral("30"));
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        save(QStringLiteral("30"));
        const struct {
            const char* what;
            std::function<void()> act;
        } refused[] = {
            {"2 MB pasted", [&] { paste(QString(2 * 1024 * 1024, u'9')); }},
            {"letters pasted", [&] { paste(QStringLiteral("大号")); }},
            {"a size beyond the largest pasted", [&] { paste(QStringLiteral("201")); }},
            {"a letter typed", [&] { type(QStringLiteral("x")); }},
            {"the box emptied and left", [&] {
                 type(QString());
                 QTest::keyClick(size, Qt::Key_Delete);
                 EXPECT_EQ(size->currentText(), QString());
                 // A real mouse click takes the focus from the box. Leaving it is what makes the
                 // empty box get its size back; while it has the focus it may stay empty, as the
                 // check above shows.
                 QTest::mouseClick(f->cmdViewTxt, Qt::LeftButton);
             }},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.what);
            size->setFocus();
            // The save at the end of the previous round shows its own message, so the list must be
            // emptied before the next refusal is counted.
            MsgBox::clear();
            c.act();
            // Refused input is not shortened or rounded to something usable: the box returns to
            // 30, the last size it accepted.
            EXPECT_EQ(size->currentText(), QStringLiteral("30"));
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, LetteringSizeRule().message);
            save(QStringLiteral("30"));
        }
        // Emptied and saved by its key at once: the size comes back, with a word.
        size->setFocus();
        type(QString());
        QTest::keyClick(size, Qt::Key_Delete);
        // Cleared after the box was emptied, so the word counted below is the one given during the
        // save itself.
        MsgBox::clear();
        save(QStringLiteral("30"));
        EXPECT_EQ(sizeWords(), 1);
        // The word about the size comes first, ahead of what the save has to say, so the size is
        // put back before the sign is rendered.
        EXPECT_EQ(MsgBox::shown().value(0).text, LetteringSizeRule().message);
        // A size typed or pasted is built as it stands.
        MsgBox::clear();
        // Typing "48" passes through "4", and no word about the size may be given on the way
        // either; the count of zero at the end covers this.
        type(QStringLiteral("48"));
        EXPECT_TRUE(signPage().contains(QStringLiteral("FONT-SIZE: 48px")));
        save(QStringLiteral("48"));
        paste(QStringLiteral("12"));
        save(QStringLiteral("12"));
        EXPECT_EQ(sizeWords(), 0);
    });
}

// Runs the same inputs through all four margin boxes. A number stays as typed and its line moves
// by the rounded pixels; anything else gives one message, a selected "0" and a line at the edge of
// the preview.
TEST_F(SignDesignerWindowTest, MarginBoxesCheckTheirNumberAndMoveTheirLine)
{
    struct Case {
        const char* typed;
        bool message;
        const char* box;
        int pixels;
    };
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The bound follows from 15 twips a
    // pixel: 2184 x 15 = 32760 still fits a signed 16-bit number, while 2185 x 15 = 32775 does
    // not. Spaces around a number are accepted and stay in the box.
    const Case cases[] = {
        {"", true, "0", 0},         {"-", true, "0", 0},        {"abc", true, "0", 0},
        {"12", false, "12", 12},    {" 12 ", false, " 12 ", 12}, {"2.5", false, "2.5", 2},
        {"3.5", false, "3.5", 4},   {"2184", false, "2184", 2184}, {"2185", true, "0", 0},
        {"-2185", true, "0", 0},
    };
    run([&](frm店招图片设置* f) {
        // The preview's place is read from the window, so the expected positions of the lines do
        // not depend on where the layout puts it.
        const int top = Form::topTwips(f->picView), left = Form::leftTwips(f->picView);
        const int width = Form::widthTwips(f->picView), height = Form::heightTwips(f->picView);
        // 950 x 15 = 14250 and 150 x 15 = 2250, the preview's size in twips.
        EXPECT_EQ(width, 14250);
        EXPECT_EQ(height, 2250);
        struct Box {
            QLineEdit* box;
            QFrame* line;
            // The top and left lines move away from their edge by adding, the bottom and right
            // ones by subtracting. A margin of 12 puts the top line at top + 180 and the bottom
            // one at top + 2250 - 180 = top + 2070.
            std::function<int(int)> where;  // the line's place for a margin
            bool vertical;
        };
        const Box boxes[] = {
            {f->txtBJS, f->picViewLineS, [&](int m) { return top + m * 15; }, false},
            {f->txtBJX, f->picViewLineX, [&](int m) { return top + height - m * 15; }, false},
            {f->txtBJZ, f->picViewLineZ, [&](int m) { return left + m * 15; }, true},
            {f->txtBJY, f->picViewLineY, [&](int m) { return left + width - m * 15; }, true},
        };
        for (const Box& b : boxes) {
            for (const Case& c : cases) {
                SCOPED_TRACE(b.box->objectName().toStdString() + " \"" + c.typed + "\"");
                MsgBox::clear();
                // Every case starts from "7". Qt reports no change when a line edit is given the
                // text it already has, so without this step two like values in a row could leave
                // the handler uncalled.
                b.box->setText(QStringLiteral("7"));
                MsgBox::clear();
                const int before = f->buildCount;
                b.box->setText(QString::fromUtf8(c.typed));
                EXPECT_EQ(b.box->text(), QString::fromUtf8(c.box));
                if (c.message) {
                    ASSERT_EQ(MsgBox::shown().size(), 1);
                    EXPECT_EQ(MsgBox::last().text, QStringLiteral("边距必须是数字，请您重请设输入。"));
                    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
                    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
                    // The "0" is put back selected, so the next digit the member types replaces it
                    // instead of standing beside it.
                    EXPECT_EQ(b.box->selectedText(), QStringLiteral("0"));
                } else {
                    EXPECT_TRUE(MsgBox::shown().isEmpty());
                }
                // One build also for refused input, although the handler changes the text a second
                // time when it puts the "0" back.
                EXPECT_EQ(f->buildCount - before, 1);
                EXPECT_EQ(b.vertical ? Form::leftTwips(b.line) : Form::topTwips(b.line), b.where(c.pixels));
            }
            // Leaves the margin at 0 again, so each box is tried while the other three have no
            // margin.
            b.box->setText(QStringLiteral("0"));
        }
        // While the window loads, a margin or text change moves the line and builds nothing.
        f->SignFormReady = false;
        const int builds = f->buildCount;
        f->txtBJS->setText(QStringLiteral("12"));
        f->txtTxt->setPlainText(QStringLiteral("x"));
        // 12 pixels x 15 = 180 twips: the line follows the number even while building is held
        // back.
        EXPECT_EQ(Form::topTwips(f->picViewLineS), top + 180);
        EXPECT_EQ(f->buildCount, builds);
        f->SignFormReady = true;

        // Deleting the only digit puts a selected "0" back; the next key replaces it.
        f->txtBJS->setText(QStringLiteral("5"));
        f->txtBJS->setFocus();
        f->txtBJS->end(false);
        MsgBox::clear();
        // Leaves the box empty for a moment, which counts as no number: hence one message and the
        // "0".
        QTest::keyClick(f->txtBJS, Qt::Key_Backspace);
        EXPECT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(f->txtBJS->text(), QStringLiteral("0"));
        QTest::keyClick(f->txtBJS, Qt::Key_8);
        // The result is "8" and not "08" or "80", which shows that the "0" was still selected when
        // the key arrived.
        EXPECT_EQ(f->txtBJS->text(), QStringLiteral("8"));
        EXPECT_TRUE(signPage().contains(QStringLiteral("<td height=\"8\"></td>")));
    });
}

// Guide lines and scroll bars are checked together because both are placed in twips within the
// canvas `picFrame`, while Qt's own `width`, `height` and `childAt` work in pixels.
TEST_F(SignDesignerWindowTest, GuideLinesLieAboveThePreviewAndScrollBarsMoveTheCanvas)
{
    run([&](frm店招图片设置* f) {
        const QList<QFrame*> lines{f->picViewLineS, f->picViewLineX, f->picViewLineZ, f->picViewLineY};
        for (QFrame* l : lines) {
            EXPECT_TRUE(l->isHidden());
            EXPECT_EQ(l->palette().color(QPalette::Window), QColor(128, 255, 255));
        }
        // Each line is a frame one pixel thick that runs the whole length of the 950 x 150
        // preview.
        EXPECT_EQ(f->picViewLineS->height(), 1);
        EXPECT_EQ(f->picViewLineZ->width(), 1);
        EXPECT_EQ(f->picViewLineS->width(), 950);
        EXPECT_EQ(f->picViewLineZ->height(), 150);
        // All four margins are set while the lines are hidden. The lines must already be in place
        // when the button shows them.
        f->txtBJS->setText(QStringLiteral("12"));
        f->txtBJY->setText(QStringLiteral("12"));
        f->txtBJX->setText(QStringLiteral("20"));
        f->txtBJZ->setText(QStringLiteral("30"));
        QTest::mouseClick(f->chkShowViewLine, Qt::LeftButton);
        for (QFrame* l : lines) {
            EXPECT_TRUE(l->isVisibleTo(f));
            // Whatever lies under the line's middle in the canvas is the line.
            EXPECT_EQ(f->picFrame->childAt(l->geometry().center()), l) << l->objectName().toStdString();
        }
        EXPECT_EQ(Form::topTwips(f->picViewLineS) - Form::topTwips(f->picView), 180);
        // Measured from the right edge: 14250 twips less the line's distance from the left leaves
        // 12 x 15 = 180.
        EXPECT_EQ(Form::leftTwips(f->picView) + 14250 - Form::leftTwips(f->picViewLineY), 180);
        QTest::mouseClick(f->chkShowViewLine, Qt::LeftButton);
        for (QFrame* l : lines)
            EXPECT_TRUE(l->isHidden());

        // The scroll bars follow the viewport the screen leaves (the offscreen
        // screen is narrower than the sign).
        const int viewW = Form::widthTwips(f->picSet);
        // The horizontal part needs a screen narrower than the sign; on a wider one this stops the
        // test instead of letting the checks below mean nothing.
        ASSERT_LT(QGuiApplication::primaryScreen()->availableGeometry().width(), 950);
        ASSERT_TRUE(f->hscPic->isEnabled());
        EXPECT_EQ(Form::widthTwips(f->picFrame), 14250);
        {
            // The range is just the part of the canvas that does not fit, so at the maximum the
            // canvas's right edge meets the edge of the viewport.
            EXPECT_EQ(f->hscPic->maximum(), 14250 - viewW);
            // Takes 300 twips or less, because a scroll bar would cut a larger value to its
            // maximum.
            f->hscPic->setValue(qMin(300, f->hscPic->maximum()));
            EXPECT_EQ(Form::leftTwips(f->picFrame), -f->hscPic->value());
            // `picPicInfo` moves right by as much as the canvas moves left, so the two shifts
            // cancel out.
            EXPECT_EQ(Form::leftTwips(f->picPicInfo), f->hscPic->value());
        }
        // The vertical bar is enabled only when height is lacking, which depends on the screen, so
        // these checks run just in that case.
        if (f->vscPic->isEnabled()) {
            EXPECT_EQ(f->vscPic->maximum(), Form::heightTwips(f->picFrame) - Form::heightTwips(f->vscPic));
            f->vscPic->setValue(f->vscPic->maximum());
            EXPECT_EQ(Form::topTwips(f->picFrame), -f->vscPic->maximum());
        }
        EXPECT_EQ(f->hscPic->pageStep(), 1000);
    });
}

// Follows the two colours through their three places: the text field, the label's fill and the
// page. The steps depend on their order, since each starts from the colours and the effect left by
// the one before.
TEST_F(SignDesignerWindowTest, ColoursChosenAndCancelled)
{
    run([&](frm店招图片设置* f) {
        int builds = f->buildCount;
        // Cancelled: nothing changes.
        ColorDialog::queueAnswer(-1);
        QTest::mouseClick(f->cmdSetFontColor, Qt::LeftButton);
        // An answer of -1 stands for a dialog that was cancelled. One is queued for each click,
        // since a click uses up its answer.
        ColorDialog::queueAnswer(-1);
        QTest::mouseClick(f->cmdSetBackColor, Qt::LeftButton);
        EXPECT_EQ(f->buildCount, builds);
        EXPECT_EQ(f->SignTextFields[5], QStringLiteral("#FFFFFF"));
        EXPECT_EQ(f->SignTextFields[6], QStringLiteral("#FF0000"));
        EXPECT_EQ(swatch(f->labFontColor), QColor(Qt::white));

        // The dialog's number has red in its lowest byte, so 0x0000FF becomes "#FF0000" in the
        // page and 0xFF0000 further down becomes "#0000FF".
        ColorDialog::queueAnswer(0x0000FF);  // red
        QTest::mouseClick(f->cmdSetFontColor, Qt::LeftButton);
        EXPECT_EQ(f->SignTextFields[5], QStringLiteral("#FF0000"));
        EXPECT_EQ(swatch(f->labFontColor), QColor(255, 0, 0));
        EXPECT_EQ(f->buildCount, ++builds);
        EXPECT_TRUE(signPage().contains(QStringLiteral("COLOR:#FF0000;")));

        // Ticking "no background colour" under the glow: the builder's own colour.
        QTest::mouseClick(f->cheBackStyle, Qt::LeftButton);
        // The empty field means no colour was chosen, and the glow, which needs one, falls back to
        // #00CCCC.
        EXPECT_TRUE(f->SignTextFields[6].isEmpty());
        EXPECT_TRUE(signPage().contains(QStringLiteral("glow(color=#00CCCC,strength=3)")));
        QTest::mouseClick(f->cheBackStyle, Qt::LeftButton);
        // Clearing the box brings the red back although the field was empty meanwhile, so the
        // chosen colour is kept outside that field.
        EXPECT_EQ(f->SignTextFields[6], QStringLiteral("#FF0000"));
        builds = f->buildCount;

        // A back colour while the box is ticked: the box is cleared, two builds.
        QTest::mouseClick(f->cheBackStyle, Qt::LeftButton);
        // Read again after the box was ticked, so the build for the tick is not counted among the
        // two expected below.
        builds = f->buildCount;
        ColorDialog::queueAnswer(0xFF0000);  // blue
        QTest::mouseClick(f->cmdSetBackColor, Qt::LeftButton);
        EXPECT_FALSE(f->cheBackStyle->isChecked());
        EXPECT_EQ(f->SignTextFields[6], QStringLiteral("#0000FF"));
        EXPECT_EQ(f->buildCount - builds, 2);
        EXPECT_TRUE(signPage().contains(QStringLiteral("glow(color=#0000FF,strength=3)")));

        // No effect, box ticked: the font tag has no background colour.
        f->cobTX1->setCurrentIndex(0);
        QTest::mouseClick(f->cheBackStyle, Qt::LeftButton);
        // The style now begins with the font family. With a back colour it would begin with
        // BACKGROUND-COLOR, as the test of each change shows for no effect.
        EXPECT_TRUE(signPage().contains(QStringLiteral("<font style=\"FONT-FAMILY: ")));
        EXPECT_FALSE(signPage().contains(QStringLiteral("BACKGROUND-COLOR")));
    });
}

TEST_F(SignDesignerWindowTest, TipHelpAndClosing)
{
    std::optional<QUrl> opened;
    // Replaces the fixture's hook, so the address is caught and still no browser starts.
    // `TearDown` removes the hook.
    Desktop::setOpenUrlHook([&](const QUrl& url) {
        opened = url;
        return true;
    });
    run([&](frm店招图片设置* f) {
        EXPECT_TRUE(f->picOpeMsg->isVisibleTo(f));
        // The box is ticked before the tip is closed, and the pair leaves setting 14 at "1". The
        // second `run` at the end relies on that value.
        QTest::mouseClick(f->picOpeMsg->chkIKnowOpe(), Qt::LeftButton);
        QTest::mouseClick(f->picOpeMsg->cmdClosOpeMsg(), Qt::LeftButton);
        EXPECT_TRUE(f->picOpeMsg->isHidden());
        EXPECT_EQ(GetUserSetting(14), QStringLiteral("1"));

        QTest::mouseClick(f->cmdHowtoupload, Qt::LeftButton);
        EXPECT_TRUE(f->picHowToUpload->isVisibleTo(f));
        // Collects the eight labels `labHelp(0)` to `labHelp(7)` by object name. A label with
        // another name would come back as null and be dereferenced here, so a change of the names
        // has to be made here too.
        const QStringList lines = [&] {
            QStringList out;
            for (int i = 0; i < 8; ++i)
                out << f->findChild<QLabel*>(QStringLiteral("labHelp(%1)").arg(i))->text();
            return out;
        }();
        EXPECT_EQ(lines.first(), QStringLiteral("第一步：点击“                    ”按钮，把店招图片保存在您的计算机中。"));
        EXPECT_EQ(lines.last(), QStringLiteral("若淘宝的操作流程发生变动则以淘宝的操作流程为准。"));
        // The face in the help does nothing.
        const int builds = f->buildCount;
        // `cmdSaveFace` is a picture of the save button inside the help text: it carries the same
        // caption as `cmdOK`, but a click must neither build nor open a file dialog.
        QTest::mouseClick(f->cmdSaveFace, Qt::LeftButton);
        EXPECT_EQ(f->buildCount, builds);
        EXPECT_EQ(f->cmdSaveFace->text(), f->cmdOK->text());
        EXPECT_TRUE(FileDialog::requests().isEmpty());
        // The help has two ways to be closed, this picture and the `cmdCloseHelp` button; the
        // other one is used in the test that counts builds.
        f->picCloseHelp->click();
        EXPECT_TRUE(f->picHowToUpload->isHidden());

        f->labANQ->click();
        const QString help = QStringLiteral("http://") + ServiceHost(FixedHost::Pages) +
                             QStringLiteral("/setsign.html?k1=") + LoginField(11) + QStringLiteral("&k2=") + LoginField(6);
        // The address is both kept in `WebPageURL` and handed to the desktop, and the two must
        // agree.
        EXPECT_EQ(WebPageURL, help);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->toString(), help);

        // The library, once opened, goes with the designer.
        onModal = [](Form& lib) { return 0; };
        // The library's window is answered without being unloaded, so it stays loaded behind the
        // designer, as the next check confirms.
        QTest::mouseClick(f->CmdBJSC, Qt::LeftButton);
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm素材")));
    });
    // Checked after `run` has returned, because the fixture unloads the designer at the end of its
    // hook and the library must have gone with it.
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm素材")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm店招图片设置")));

    // With setting 14 "1" the tip stays hidden.
    run([&](frm店招图片设置* f) { EXPECT_TRUE(f->picOpeMsg->isHidden()); });
}

TEST_F(SignDesignerWindowTest, QuitButtonUnloadsTheWindow)
{
    // Here the designer is gone before the function returns, the case for which the fixture guards
    // its pointer.
    run([&](frm店招图片设置* f) {
        QPointer<frm店招图片设置> alive(f);
        QTest::mouseClick(f->cmdQuit, Qt::LeftButton);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm店招图片设置")));
    });
}

TEST_F(SignDesignerWindowTest, MaterialChosenAndCancelled)
{
    const QString material = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + QStringLiteral("/m/1.jpg");
    run([&](frm店招图片设置* f) {
        // The hook holds this by reference, so setting it to true changes what the same hook does
        // at the second opening.
        bool choose = false;
        onModal = [&](Form& form) {
            auto* lib = dynamic_cast<frm素材*>(&form);
            EXPECT_NE(lib, nullptr);
            if (!lib)
                return 0;
            // The designer sets this number before it opens the library.
            EXPECT_EQ(PicEditorId, 1);
            auto* web = qobject_cast<HeadlessWebView*>(lib->webSC);
            EXPECT_EQ(web->location(), QStringLiteral("http://") + ServiceHost(FixedHost::Pages) +
                                           QStringLiteral("/shop/sc01/bj0.aspx"));
            if (choose) {
                // The picked address is put between triple braces in the page's text, and the
                // library's OK takes it from there; the designer then receives it without the
                // braces.
                web->setPageText(QStringLiteral("{{{") + material + QStringLiteral("}}}"));
                lib->cmdOK_Click();
            } else {
                lib->cmdCancel_Click();
            }
            return 0;
        };
        const QString before = DialogParams[3];
        int builds = f->buildCount;
        QTest::mouseClick(f->CmdBJSC, Qt::LeftButton);
        EXPECT_EQ(DialogParams[3], before);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("0"));
        // Cancelling still costs one build, though background and flag stay as they were.
        EXPECT_EQ(f->buildCount, builds + 1);

        choose = true;
        QTest::mouseClick(f->CmdBJSC, Qt::LeftButton);
        EXPECT_EQ(f->labSCURL->text(), QStringLiteral("http://") + ServiceHost(FixedHost::Pages) +
                                           QStringLiteral("/shop/sc01/bj0.aspx"));
        EXPECT_EQ(DialogParams[3], material);
        // The chosen address is also stored as setting 12, the one from which the next opening
        // takes its starting background.
        EXPECT_EQ(GetUserSetting(12), material);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("3"));
        EXPECT_TRUE(backgroundLine(signPage()).contains(material));
    });
}

class SignBackgroundTest : public SignDesignerTest {
protected:
    // Plays the size prompt: the crop writes `cropped` when `crop` is set.
    void playPrompt(bool crop, QColor cropped = Qt::green)
    {
        // The arguments are captured by value because the hook is called long after `playPrompt`
        // has returned.
        onModal = [this, crop, cropped](Form& form) {
            EXPECT_EQ(form.formName(), QStringLiteral("frm背景图片设置"));
            // The request is copied before it is answered, so the recorded entry 1 is still "0"
            // even when the prompt sets it to "1".
            requests << CutPicArgs;
            if (crop) {
                QImage img(950, 150, QImage::Format_RGB32);
                img.fill(cropped);
                // Entry 5 is the path at which the designer expects the cropped file. It has to be
                // written before entry 1 reports the crop as done.
                EXPECT_TRUE(img.save(CutPicArgs[5], "JPG", 95));
                CutPicArgs[1] = QStringLiteral("1");
            }
            return 0;
        };
    }
    // One entry for each prompt opened, so its size also shows that a file was taken without a
    // prompt.
    QList<QStringList> requests;
};

// Chooses file after file in one window, so each step starts from the background the last accepted
// one left. From the .png onwards every refusal must leave that .png in place.
TEST_F(SignBackgroundTest, LocalFilesMeasuredCroppedTiledOrRefused)
{
    // The pictures lie on both sides of the limit: well over it, exactly 950 x 150, and one pixel
    // too high. The upper-case ending of the second must be recognised like the lower-case one.
    const QString large = picture(QStringLiteral("large.jpg"), 1200, 300);
    const QString exact = picture(QStringLiteral("exact.JPG"), 950, 150, Qt::blue, "JPG");
    const QString taller = picture(QStringLiteral("taller.bmp"), 950, 151);
    const QString gif = file(QStringLiteral("big.gif"));
    // 600 x 1024 = 614,400 bytes, over the 500K allowed. The content is no real GIF, and the
    // expected message still speaks of the file's size.
    writeFileBytes(gif, QByteArray(600 * 1024, 'G'));
    const QString notPicture = file(QStringLiteral("broken.jpg"));
    writeFileBytes(notPicture, QByteArray("this is no picture"));
    // The blank and the "#" are there on purpose: in an address a bare "#" would start a fragment
    // and cut the name short, so the page must have them as %20 and %23.
    const QString png = picture(QStringLiteral("a b#c.png"), 100, 20);

    run([&](frm店招图片设置* f) {
        const QString cropOut = frm店招图片设置::cropOutputPath();
        const auto choose = [&](const QString& path) {
            FileDialog::queueAnswer(path);
            QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
        };

        // Cancelled open box: nothing.
        const QString start = DialogParams[3];
        int builds = f->buildCount;
        // No answer is queued, which the dialog treats as cancelled.
        QTest::mouseClick(f->cmdSearchBJ, Qt::LeftButton);
        EXPECT_EQ(FileDialog::requests().last().filter, frm店招图片设置::kOpenFilter);
        EXPECT_EQ(DialogParams[3], start);
        EXPECT_EQ(f->buildCount, builds);

        // Larger: the prompt with the crop request, then the cropped file.
        playPrompt(true);
        choose(large);
        ASSERT_EQ(requests.size(), 1);
        // Entries 2 and 3 are the wanted size, 4 the source and 5 the target. Entry 1 is still
        // "0", meaning that nothing has been cropped yet.
        EXPECT_EQ(requests[0], (QStringList{"4", "0", "950", "150", large, cropOut, ""}));
        EXPECT_EQ(f->imgSize->Picture().size(), QSize(1200, 300));
        // The background is the cropped file, while the path box goes on naming the file the
        // member chose.
        EXPECT_EQ(DialogParams[3], cropOut);
        EXPECT_EQ(f->txtBJ->text(), large);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("1"));
        EXPECT_EQ(backgroundLine(signPage()), QStringLiteral("    <td height=\"150\" background=\"") +
                                                  QUrl::fromLocalFile(cropOut).toString(QUrl::FullyEncoded) +
                                                  QStringLiteral("\">"));

        // Tiled: the prompt leaves the request; the chosen file stays.
        playPrompt(false);
        // The same file again, but with entry 1 left at "0" the designer uses the original instead
        // of the crop written a moment ago.
        choose(large);
        EXPECT_EQ(requests.size(), 2);
        EXPECT_EQ(DialogParams[3], large);

        // 950 x 150 opens no prompt, 950 x 151 does.
        choose(exact);
        EXPECT_EQ(requests.size(), 2);
        EXPECT_EQ(DialogParams[3], exact);
        // One pixel of height too many is enough to open the prompt.
        choose(taller);
        EXPECT_EQ(requests.size(), 3);
        EXPECT_EQ(DialogParams[3], taller);

        // A .png is never measured; its name is written so that the engine finds it.
        choose(png);
        EXPECT_EQ(requests.size(), 3);
        EXPECT_EQ(DialogParams[3], png);
        EXPECT_TRUE(signPage().contains(QStringLiteral("a%20b%23c.png\">")));

        // Refused: the message, the background as it was and the box naming it.
        MsgBox::clear();
        builds = f->buildCount;
        choose(gif);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误！文件：") + gif + QStringLiteral(" 的大小超出500K！"));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        // The path box names the background in use and not the file that was refused.
        EXPECT_EQ(f->txtBJ->text(), png);
        EXPECT_EQ(DialogParams[3], png);
        EXPECT_EQ(f->buildCount, builds);

        // Not a picture: our message, the background as it was.
        MsgBox::clear();
        // No step sets the flag to "x", so finding it still there afterwards proves that a refused
        // file does not touch the flag at all.
        f->labBJFlag->setText(QStringLiteral("x"));
        choose(notPicture);
        EXPECT_EQ(MsgBox::last().text,
                  QStringLiteral("无法打开图像文件“%1”：它不是 JPG、GIF、PNG 或 BMP 图片。").arg(notPicture));
        EXPECT_EQ(DialogParams[3], png);
        EXPECT_EQ(f->txtBJ->text(), png);
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("x"));
        EXPECT_EQ(f->buildCount, builds);

        // Announcing more than the program opens: refused from the header,
        // the member told the size; the background as it was.
        const QtReaderLimit limit;
        for (const LargePicture& big : LargePictures()) {
            SCOPED_TRACE(big.name);
            // The name ending in .jpg sends these files down the road on which pictures are
            // measured; the loop after this one uses other endings.
            const QString path = QDir(root()).filePath(QString::fromLatin1(big.name) + QStringLiteral(".jpg"));
            writeFileBytes(path, big.bytes);
            MsgBox::clear();
            choose(path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_TRUE(MsgBox::last().text.contains(big.sizeText())) << MsgBox::last().text.toStdString();
            EXPECT_EQ(DialogParams[3], png);
            EXPECT_EQ(f->buildCount, builds);
        }
        // The same under their own names, which the page would show without
        // measuring them (an 11000 x 10000 PNG of a few hundred bytes among
        // them), and under a name of no known type.
        QList<LargePicture> ownNames = LargePictures();
        // A .png is taken without measuring for the prompt, so the limit on the announced size has
        // to be checked apart from that. The second entry holds PNG data under a .jpeg name, where
        // the ending says nothing about the content.
        ownNames.append({"photo.png", pngAnnouncing(11000, 10000), {11000, 10000}});
        ownNames.append({"photo.jpeg", pngAnnouncing(11000, 10000), {11000, 10000}});
        for (const LargePicture& big : std::as_const(ownNames)) {
            SCOPED_TRACE(big.name);
            const QString path = QDir(root()).filePath(QStringLiteral("own-") + QString::fromLatin1(big.name));
            writeFileBytes(path, big.bytes);
            MsgBox::clear();
            choose(path);
            ASSERT_EQ(MsgBox::shown().size(), 1);
            // The message must name the size found in the header, here 11000 x 10000 for the added
            // files, so it is compared as a whole.
            EXPECT_EQ(MsgBox::last().text, PictureTooLargeMessage(path, big.size));
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            EXPECT_EQ(f->txtBJ->text(), png);
            EXPECT_EQ(DialogParams[3], png);
            EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("x"));
            EXPECT_EQ(f->buildCount, builds);
            // The prefix "own-" occurs only in the names of these files, so its absence shows that
            // none of them reached the page.
            EXPECT_FALSE(signPage().contains(QStringLiteral("own-")));
        }

        // Removal: no background attribute; the path box keeps its text.
        f->txtBJ->setText(QStringLiteral("kept"));
        QTest::mouseClick(f->cmdDelBJ, Qt::LeftButton);
        EXPECT_TRUE(DialogParams[3].isEmpty());
        EXPECT_EQ(f->labBJFlag->text(), QStringLiteral("2"));
        EXPECT_EQ(f->txtBJ->text(), QStringLiteral("kept"));
        // The whole attribute is left out; an empty one would not match this line.
        EXPECT_EQ(backgroundLine(signPage()), QStringLiteral("    <td height=\"150\">"));
    });
}

// A member who likes the sign as it opens saves it at once.
TEST_F(SignDesignerWindowTest, TheSignAsItOpensIsSavedAtOnce)
{
    QStringList rendered;
    onModal = [&](Form& form) {
        EXPECT_EQ(form.formName(), QStringLiteral("frm网络截图"));
        rendered = DialogArgs;
        return int(QDialog::Accepted);
    };
    run([&](frm店招图片设置* f) {
        // Waits until the window is really on screen, the earliest moment at which a member could
        // click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        EXPECT_TRUE(f->cmdOK->isEnabled());
        const QString target = file(QStringLiteral("sign.jpg"));
        FileDialog::queueAnswer(target);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        // The request holds the page, width, height, target and an empty last entry. The target
        // already ends in .jpg and is passed on unchanged.
        EXPECT_EQ(rendered, (QStringList{frm店招图片设置::signPagePath(), "950", "150", target, ""}));
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("图片成功保存到 ") + target);
        // Saving uses the page written while the window loaded and does not build again, so the
        // count stays at 1.
        EXPECT_EQ(f->buildCount, 1);
        EXPECT_TRUE(signPage().contains(QStringLiteral(">此处输入您的网店名称</SPAN>")));
    });
}

TEST_F(SignDesignerWindowTest, SaveHandsTheRequestToTheRendererAndTrustsOnlyItsAnswer)
{
    run([&](frm店招图片设置* f) {
        // Held by reference in the hook, so a later part of the test can make the renderer refuse
        // without a new hook.
        int answer = QDialog::Accepted;
        QStringList seen;
        onModal = [&](Form& form) {
            EXPECT_EQ(form.formName(), QStringLiteral("frm网络截图"));
            seen = DialogArgs;
            return answer;
        };
        // Cancelled save box: nothing.
        QTest::mouseClick(f->cmdViewTxt, Qt::LeftButton);
        // Calls the handler directly with no answer queued. The dialog is recorded, with its
        // suggested name, and counts as cancelled.
        f->cmdOK_Click();
        EXPECT_EQ(FileDialog::requests().last().fileName, QStringLiteral("店铺招牌.jpg"));
        EXPECT_EQ(FileDialog::requests().last().filter, QStringLiteral("jpg 文件(*.jpg)|*.jpg"));
        EXPECT_EQ(FileDialog::requests().last().kind, FileDialog::Request::Save);
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_TRUE(MsgBox::shown().isEmpty());

        const QString target = file(QStringLiteral("my sign"));
        FileDialog::queueAnswer(target);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        // The name was given without an ending, so ".jpg" is added before the renderer, the
        // message and setting 10 get to see it.
        EXPECT_EQ(seen, (QStringList{frm店招图片设置::signPagePath(), "950", "150", target + ".jpg", ""}));
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("图片成功保存到 ") + target + QStringLiteral(".jpg"));
        EXPECT_EQ(GetUserSetting(10), target + QStringLiteral(".jpg"));

        // The next save offers that path while the file exists.
        writeFileBytes(target + QStringLiteral(".jpg"), "x");
        // An empty answer also counts as cancelled; the step is only there to see which name the
        // dialog suggests.
        FileDialog::queueAnswer(QString());
        f->cmdOK_Click();
        EXPECT_EQ(FileDialog::requests().last().fileName, target + QStringLiteral(".jpg"));

        // Not written: no success, setting 10 kept.
        answer = QDialog::Rejected;
        MsgBox::clear();
        FileDialog::queueAnswer(file(QStringLiteral("other.JPG")));
        f->cmdOK_Click();
        // An ending in capitals is accepted as it stands, so the path does not become
        // "other.JPG.jpg".
        EXPECT_EQ(seen.value(3), file(QStringLiteral("other.JPG")));
        EXPECT_EQ(MsgBox::last().text, frm店招图片设置::kNotSaved);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        // Setting 10 still names the last file that was really saved, so a failed save does not
        // change the next suggestion.
        EXPECT_EQ(GetUserSetting(10), target + QStringLiteral(".jpg"));

        // A name typed without ".jpg" whose ".jpg" file exists: the member is
        // asked about that file, and No renders nothing.
        answer = QDialog::Accepted;
        // Emptied so that a request left from the refused save cannot be taken for one made after
        // the answer No.
        seen.clear();
        MsgBox::clear();
        // The file dialog only knows the name without its ending and cannot ask about the .jpg
        // file, so the designer has to ask once it has added the ending.
        FileDialog::queueAnswer(target);
        MsgBox::queueAnswer(MsgBox::Result::No);
        f->cmdOK_Click();
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("my sign.jpg 已存在。\n要替换它吗？"));
        EXPECT_TRUE(seen.isEmpty());
        // The one byte written earlier is still there: the answer No leaves the existing file
        // untouched.
        EXPECT_EQ(readFileBytes(target + QStringLiteral(".jpg")), QByteArray("x"));
    });
}

}  // namespace

namespace {

TEST_F(SignDesignerWindowTest, StandInServesTheDefaultBackgroundAdvertAndHelp)
{
    run([&](frm店招图片设置* f) {
        const Http::Response jpeg = Http::get(DialogParams[3]);
        ASSERT_TRUE(jpeg.succeeded()) << jpeg.errorText.toStdString();
        const QImage img = QImage::fromData(jpeg.body, "JPG");
        ASSERT_EQ(img.size(), QSize(950, 150));
        // JPEG does not keep colours exactly, so each channel may be off by up to 8.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
                   std::abs(a.blue() - b.blue()) <= 8;
        };
        EXPECT_TRUE(near(img.pixelColor(5, 5), localservice::kDefaultSignColour));
        // The mirror point of 5, 5 in a 950 x 150 picture: 949 - 5 = 944 and 149 - 5 = 144. Both
        // lie in the plain ground, while the centre lies in the band.
        EXPECT_TRUE(near(img.pixelColor(944, 144), localservice::kDefaultSignColour));
        EXPECT_TRUE(near(img.pixelColor(475, 75), localservice::kDefaultSignBand));

        const Http::Response ad = Http::get(f->webAD->location());
        ASSERT_TRUE(ad.succeeded()) << f->webAD->location().toStdString();
        // Field 6 was sent as the parameter k2, and the strip's page has to show it again.
        EXPECT_TRUE(CodePage::decode(ad.body).contains(LoginField(6)));

        // `WebPageURL` is filled by this click, so it must come before the request that reads it.
        f->labANQ->click();
        const Http::Response help = Http::get(WebPageURL);
        ASSERT_TRUE(help.succeeded()) << WebPageURL.toStdString();
        EXPECT_TRUE(CodePage::decode(help.body).contains(QStringLiteral("常见问题解答")));
    });
}

}  // namespace
