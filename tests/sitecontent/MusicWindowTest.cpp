// The music dialog on the offscreen platform with the headless view: what it
// shows after opening, each setting rewriting the preview page, the player
// marks and the tip, driven through its widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/HeadlessWebView.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "sitecontent/MusicSettings.h"
#include "sitecontent/SiteContentForms.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace {

// Drives the music dialog through its widgets and checks three results: the shared DialogParams,
// the preview page on disk and the fields of the working version. SetUp fills the globals and a
// default set of items, which a test may alter before it calls open(), as the dialog takes them up
// when it opens. Messages, modal windows and colour choices go through test doubles whose recorded
// state is static, so tests clear it before they count. A test that needs a second dialog resets
// the forms and registers them again.
class MusicWindowTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterSiteContentForms();
        ResetSiteModel();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        LoginInfo = QStringList(17, QString());
        // This entry is the sub-domain. With it empty, apply leads to the registration instead, so
        // the tests of the address and lyrics refusals need it filled.
        LoginInfo[12] = QStringLiteral("shop1");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        SiteInfo = MakeTable(4, 372);
        SetSiteField(0, 46, QStringLiteral("<p>stored</p>"));
        // What the builder hands over for a site without music settings.
        DialogParams = {QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                        QString(),           QStringLiteral("0"),  QStringLiteral("3000"), QStringLiteral("0"),
                        QStringLiteral("1"), QString(), QString(), QString(), QString(), QString(), QString()};
    }
    void TearDown() override
    {
        Forms::resetForTests();
        ResetSiteModel();
        DataRootTest::TearDown();
    }
    // Gives null when the form cannot be loaded, which callers assert on before using it.
    Form* open()
    {
        // The page is removed before the load, so previewWritten() reports only what this dialog
        // wrote, its opening included.
        QFile::remove(SitePagePath(QStringLiteral("setpic")));
        Form* f = Forms::load(QStringLiteral("frm背景音乐设置"));
        if (f)
            f->show();
        return f;
    }
    // findChild gives null unless both the name and the type match, so T has to fit the widget's
    // real class.
    template <typename T>
    static T* child(Form* f, const char* name)
    {
        return f->findChild<T*>(QString::fromUtf8(name));
    }
    static bool previewWritten() { return QFile::exists(SitePagePath(QStringLiteral("setpic"))); }
    // isVisible is true only when the parents are shown too, so this count means something only
    // after open(). The tests expect 1: exactly one of the two marks, never both or neither.
    static int marksShown(Form* f)
    {
        return int(child<QLabel>(f, "labNowSetShow")->isVisible()) + int(child<QLabel>(f, "labNowSetHide")->isVisible());
    }
};

TEST_F(MusicWindowTest, OpeningShowsTheItemsAndWritesNothing)
{
    Form* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("背景音乐设置"));
    EXPECT_FALSE(previewWritten());
    EXPECT_TRUE(child<QRadioButton>(f, "optMusic_0")->isChecked());
    // The items are turned into the words of the lists: item 1, "50", reads as 50%, and item 6,
    // "3000", as 3.0 seconds.
    EXPECT_EQ(child<QComboBox>(f, "cobTM")->currentText(), QStringLiteral("50%"));
    EXPECT_EQ(child<QComboBox>(f, "cobWH")->currentText(), QStringLiteral("整体"));
    EXPECT_EQ(child<QComboBox>(f, "cobRow")->currentText(), QStringLiteral("3.0秒"));
    // Item 4, the background colour, is empty here, and the box for no background is ticked to
    // match.
    EXPECT_TRUE(child<QCheckBox>(f, "chkFontBackColor")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(f, "optShowPlayer")->isChecked());
    EXPECT_EQ(marksShown(f), 1);
    EXPECT_TRUE(child<QLabel>(f, "labNowSetShow")->isVisible());
    EXPECT_EQ(child<QLabel>(f, "picView")->size(), QSize(280, 210));
    // The item was handed over empty; opening settles it to "1", in step with the ticked option
    // and the visible mark.
    EXPECT_EQ(DialogParams[11], QStringLiteral("1"));
}

TEST_F(MusicWindowTest, EverySettingRewritesThePreviewAndEnablesApply)
{
    // The list entries only send activated and leave the current index alone, so the signal by
    // itself has to cause the rewrite.
    const std::function<void(Form*)> changes[] = {
        [](Form* f) { QTest::mouseClick(child<QCheckBox>(f, "chkNull"), Qt::LeftButton); },
        [](Form* f) { QTest::mouseClick(child<QRadioButton>(f, "optHidePlayer"), Qt::LeftButton); },
        [](Form* f) { QTest::mouseClick(child<QCheckBox>(f, "chkShowLyrics"), Qt::LeftButton); },
        [](Form* f) { QTest::mouseClick(child<QCheckBox>(f, "chkFontBackColor"), Qt::LeftButton); },
        [](Form* f) { child<QComboBox>(f, "cobTX1")->activated(2); },
        [](Form* f) { child<QComboBox>(f, "cobFontType")->activated(1); },
        [](Form* f) { child<QComboBox>(f, "cobRow")->activated(0); },
    };
    for (const auto& change : changes) {
        Form* f = open();
        ASSERT_TRUE(f);
        // Disabled by hand, so the check below passes only if the change itself enabled the
        // button.
        child<QPushButton>(f, "cmdOK")->setEnabled(false);
        change(f);
        EXPECT_TRUE(previewWritten());
        EXPECT_TRUE(child<QPushButton>(f, "cmdOK")->isEnabled());
        EXPECT_EQ(marksShown(f), 1);
        // The next change starts on a new form, but this loop does not put DialogParams back to
        // its defaults.
        Forms::resetForTests();
        RegisterSiteContentForms();
    }
}

TEST_F(MusicWindowTest, ATransparencyChoiceShowsThePlayer)
{
    // Starts with the player hidden, so the switch to shown can only come from the transparency
    // choice.
    DialogParams[11] = QStringLiteral("0");
    Form* f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(child<QLabel>(f, "labNowSetHide")->isVisible());
    auto* tm = child<QComboBox>(f, "cobTM");
    // The index is set first so that the list already shows the choice when activated arrives;
    // entry 3 turns item 1 from "50" into "80".
    tm->setCurrentIndex(3);
    tm->activated(3);
    EXPECT_TRUE(child<QRadioButton>(f, "optShowPlayer")->isChecked());
    EXPECT_EQ(marksShown(f), 1);
    EXPECT_TRUE(child<QLabel>(f, "labNowSetShow")->isVisible());
    EXPECT_EQ(DialogParams[1], QStringLiteral("80"));
    EXPECT_EQ(DialogParams[11], QStringLiteral("1"));
}

TEST_F(MusicWindowTest, TheSwitchedOffTipAndItsSetting)
{
    // Item 10 at "1" means music is switched off, which brings up the tip and locks the address
    // box.
    DialogParams[10] = QStringLiteral("1");
    Form* f = open();
    ASSERT_TRUE(f);
    auto* tip = f->findChild<QWidget*>(QStringLiteral("picOpeMsg"));
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(child<QLineEdit>(f, "txtMusicURL")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(f, "cmdClear")->isVisible());
    // The box is ticked before the tip is closed, and the setting is checked only after both
    // clicks.
    QTest::mouseClick(tip->findChild<QCheckBox*>(QStringLiteral("chkIKnowOpe")), Qt::LeftButton);
    QTest::mouseClick(tip->findChild<QPushButton*>(QStringLiteral("cmdClosOpeMsg")), Qt::LeftButton);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(GetUserSetting(kMusicTipSetting), QStringLiteral("1"));
    // A new form is needed here: the old one has its tip hidden anyway, while a new one can only
    // know of it from the stored setting.
    Forms::resetForTests();
    RegisterSiteContentForms();
    f = open();
    EXPECT_FALSE(f->findChild<QWidget*>(QStringLiteral("picOpeMsg"))->isVisible());
}

TEST_F(MusicWindowTest, RefusedAddressAndOverlongLyricsStoreNothing)
{
    Form* f = open();
    ASSERT_TRUE(f);
    // One address has a scheme that is not accepted, the other a quotation mark, and each must
    // bring its own message.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ftp://a/b.wma"), kBadMusicAddress},
        {QStringLiteral("http://a\"b"), kUnsafeMusicAddress},
    };
    for (const auto& [address, message] : cases) {
        // Cleared for each case, so the count of 1 belongs to this click alone.
        MsgBox::clear();
        child<QLineEdit>(f, "txtMusicURL")->setText(address);
        QTest::mouseClick(child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, message);
        // Apply stays available after a refusal, so the member can correct the address and try
        // again.
        EXPECT_TRUE(child<QPushButton>(f, "cmdOK")->isEnabled());
        EXPECT_TRUE(SiteField(WorkingVersion, 341).isEmpty());
    }
    MsgBox::clear();
    // The refused address is taken out first, or its message could appear in place of the one
    // about the lyrics.
    child<QLineEdit>(f, "txtMusicURL")->clear();
    // Each of these characters counts as two bytes: 1501 of them make 3002, just past 3000. Text
    // set this way is not shortened, unlike a paste, so the refusal on apply can be reached.
    child<QPlainTextEdit>(f, "txtLyrics")->setPlainText(QString(1501, QChar(0x6B4C)));
    EXPECT_EQ(child<QLabel>(f, "labCodeNum")->text(), QStringLiteral("[歌词代码最多3000字节,当前3002字节]"));
    QTest::mouseClick(child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(MsgBox::last().text, LyricsLimitMessage(3002));
    EXPECT_TRUE(SiteField(WorkingVersion, 346).isEmpty());
}

// A paste past the lyrics' limit is held to it where it is pasted, at a whole
// character, and the member is told; what the box shows then applies.
TEST_F(MusicWindowTest, APastePastTheLyricsLimitIsCutAtThePasteWithAWord)
{
    Form* f = open();
    auto* lyrics = child<QPlainTextEdit>(f, "txtLyrics");
    lyrics->setFocus();
    MsgBox::clear();
    // The leading single-byte letter makes the limit fall inside a character: 1 + 1499 * 2 = 2999,
    // and one more would make 3001. So 1500 characters stay, the number the message gives.
    QGuiApplication::clipboard()->setText(QStringLiteral("a") + QString(2 * 1024 * 1024, QChar(0x6B4C)));
    QTest::keyClick(lyrics, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lyrics->toPlainText(), QStringLiteral("a") + QString(1499, QChar(0x6B4C)));
    EXPECT_EQ(child<QLabel>(f, "labCodeNum")->text(), QStringLiteral("[歌词代码最多3000字节,当前2999字节]"));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text,
              QStringLiteral("粘贴的文字太长：此处最多只能有3000字节，只粘贴了前1500个字，其余的没有粘贴。"));
}

TEST_F(MusicWindowTest, WithoutASubDomainApplyOpensTheRegistration)
{
    LoginInfo[12].clear();
    // The hook answers for modal windows, so the registration returns at once and does not wait
    // for a member.
    Forms::setModalHook([](Form&) { return 0; });
    Form* f = open();
    ASSERT_TRUE(f);
    QTest::mouseClick(child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text,
              QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"));
    EXPECT_TRUE(Forms::modalHistory().contains(QStringLiteral("frm注册域名")));
    EXPECT_TRUE(SiteField(WorkingVersion, 345).isEmpty());
}

TEST_F(MusicWindowTest, TheColourPickerStartsFromTheColourAndACancelChangesNothing)
{
    ColorDialog::clear();
    Form* f = open();
    ASSERT_TRUE(f);
    // The answer -1 stands for a cancelled dialog; the colour item and the preview must both stay
    // as they were.
    ColorDialog::queueAnswer(-1);
    QTest::mouseClick(child<QPushButton>(f, "cmdSetFontColor"), Qt::LeftButton);
    EXPECT_EQ(DialogParams[3], QStringLiteral("#FFFF80"));
    EXPECT_FALSE(previewWritten());
    ASSERT_EQ(ColorDialog::requests().size(), 1);
    // The picker's number holds red in the lowest byte and blue in the highest, the reverse of the
    // text's order: #FFFF80 becomes 255 + 65280 + 8388608 = 8454143.
    EXPECT_EQ(ColorDialog::requests().first(), 0xFF + 0xFF * 256 + 0x80 * 65536);

    ColorDialog::queueAnswer(0xFF);  // red
    QTest::mouseClick(child<QPushButton>(f, "cmdSetFontColor"), Qt::LeftButton);
    EXPECT_EQ(DialogParams[3], QStringLiteral("#FF0000"));
    EXPECT_TRUE(previewWritten());

    // A background colour chosen while "无" is ticked is kept.
    ColorDialog::queueAnswer(0xFF00);
    // 0xFF00 fills only the middle byte, so the stored text is #00FF00, and the tick for no
    // background goes away.
    QTest::mouseClick(child<QPushButton>(f, "cmdSetFontBackColor"), Qt::LeftButton);
    EXPECT_EQ(DialogParams[4], QStringLiteral("#00FF00"));
    EXPECT_FALSE(child<QCheckBox>(f, "chkFontBackColor")->isChecked());
    // Neither SetUp nor TearDown clears the picker's queue and requests, so the test does it at
    // both ends.
    ColorDialog::clear();
}

}  // namespace
