// The colour dialog without the service: what a typed code becomes, which
// colour each preview page shows (against hand-written pages), the picker,
// clearing the colour, and the refusals before anything is published.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "ColourDialogFixture.h"
#include "TestSupport.h"
#include "areadesigner/ColourPages.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "store/MemberContext.h"

using namespace colourtest;

namespace {

// Each test starts from an empty site model, headless views and a signed-in member with a
// sub-domain, so a test sets up only what differs. The static helpers read page files back from
// disk: a preview check compares the bytes the dialog wrote with a golden page, not what a view
// painted.
class ColourDialogTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        RegisterAreaDesignerForms();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        // Sixteen empty entries make index 12 valid. A filled entry 12 gets an apply past the
        // registration check; NoSubDomainOpensTheRegistration empties it again.
        LoginInfo = QStringList(16, QString());
        LoginInfo[12] = QStringLiteral("shop1");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        // The preview pages live in this temp folder. It has to exist before a dialog opens,
        // because QFile::copy creates no directories.
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        SiteInfo = MakeTable(4, kSiteFields);
        DialogResult = 0;
        MsgBox::clear();
        ColorDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        ResetSiteModel();
        ColorDialog::clear();
        DataRootTest::TearDown();
    }
    static QByteArray page(const char* name) { return readFileBytes(SitePagePath(QString::fromUtf8(name))); }
    static QByteArray golden(const char* name) { return readFileBytes(TEST_FILE("golden/") + QString::fromUtf8(name)); }
    static HeadlessWebView* view(const char* name) { return Control<HeadlessWebView>(name); }
};

TEST(ColourCode, TypedCodes)
{
    const struct {
        const char* typed;
        // Two outcomes must stay apart: nullopt means the text is refused, while an engaged empty
        // string means "no colour", which is a valid choice. Blank text gives the second, "red"
        // the first.
        std::optional<QString> code;
    } cases[] = {
        {"#12ab00", QStringLiteral("#12AB00")},
        {"12ab00", QStringLiteral("#12AB00")},
        {" #Fa0 ", QStringLiteral("#FFAA00")},
        {"", QString()},
        {"   ", QString()},
        {"fa0", QStringLiteral("#FFAA00")},
        {"00f", QStringLiteral("#0000FF")},
        {"red", std::nullopt},
        {"#12ab0", std::nullopt},
        {"#12ab000", std::nullopt},
        {"#12ab0g", std::nullopt},
        {"#fff;}</style><script>", std::nullopt},
        {"##fff", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalisedColourCode(QString::fromUtf8(c.typed)), c.code) << c.typed;
}

TEST_F(ColourDialogTest, LoadShowsThePublishedColourAndTheTitle)
{
    // The two versions differ on purpose. The old-colour box must show the published #222222,
    // while DialogParams[1], the value an apply would use, keeps the working #111111 until
    // something is typed.
    SiteInfo[WorkingVersion][333] = QStringLiteral("#111111");
    SiteInfo[PublishVersion][333] = QStringLiteral("#222222");
    frm颜色设置* dialog = OpenColourDialog(333, QStringLiteral("设置分店边框颜色"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置分店边框颜色"));
    EXPECT_EQ(Control<QLineEdit>("txtOldColor")->text(), QStringLiteral("#222222"));
    EXPECT_EQ(Control<QLineEdit>("txtNewColor")->text(), QString());
    EXPECT_FALSE(Control<QPushButton>("cmdOK")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("cmdDel")->isEnabled());
    EXPECT_EQ(DialogParams[1], QStringLiteral("#111111"));
    // Asserted rather than expected, since last() must not be called on an empty list.
    ASSERT_FALSE(view("webOldColor")->history().isEmpty());
    EXPECT_TRUE(view("webOldColor")->history().last().endsWith(QStringLiteral("/temp/setpic.html")));
    EXPECT_TRUE(view("webNewColor")->history().last().endsWith(QStringLiteral("/temp/viewcolor.html")));
    EXPECT_EQ(view("webOldColor")->pos(), QPoint(-2, -2));
    EXPECT_EQ(Control<QWidget>("picOldColor")->size(), QSize(190, 62));
    EXPECT_EQ(Control<QWidget>("picNewColor")->size(), QSize(190, 62));
    EXPECT_TRUE(Control<QWidget>("picNetToService")->isHidden());
}

TEST_F(ColourDialogTest, PreviewPagesWithAndWithoutAColour)
{
    // Field 331 is the home background that other fields fall back to. With 334 left empty the
    // page shows #336699; with 331 itself emptied the page has no colour, although the model still
    // holds #336699.
    SiteInfo[WorkingVersion][331] = QStringLiteral("#336699");
    const struct {
        const char* what;
        int field;
        const char* typed;
        const char* golden;
    } cases[] = {
        {"a typed colour", 333, "12ab00", "colour-12AB00.html"},
        {"no colour of its own shows the home background", 334, "", "colour-home-336699.html"},
        {"the home background itself has no fallback", 331, "", "colour-none.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SiteInfo[PublishVersion][c.field] = QStringLiteral("#000000");
        ASSERT_NE(OpenColourDialog(c.field), nullptr);
        // Fills the box first, so that the cases typing "" really change its text. Pressing Delete
        // in an already empty box would change nothing and rebuild no page.
        Type(QStringLiteral("#000001"));
        const int refreshes = view("webNewColor")->refreshCount();
        Type(QString::fromUtf8(c.typed));
        EXPECT_EQ(page("viewcolor"), golden(c.golden));
        // Typed a key at a time: "12a" on the way is a colour too.
        EXPECT_GT(view("webNewColor")->refreshCount(), refreshes);
        EXPECT_EQ(view("webNewColor")->pos(), QPoint(-2, -2));
        EXPECT_TRUE(Control<QPushButton>("cmdOK")->isEnabled());
        // The next round then loads a new dialog with its own field and an empty box.
        Forms::unload(kDialog);
    }
}

TEST_F(ColourDialogTest, TextThatIsNoColourCodeGoesNowhere)
{
    SiteInfo[PublishVersion][335] = QStringLiteral("#000000");
    ASSERT_NE(OpenColourDialog(335), nullptr);
    // A valid colour first gives a known state: the page and DialogParams[1] both hold #12AB00,
    // and the refused texts below must leave both alone.
    Type(QStringLiteral("#12ab00"));
    ASSERT_EQ(page("viewcolor"), golden("colour-12AB00.html"));
    auto* hint = Control<QLabel>("labColorHint");
    // isVisibleTo asks whether the label would show with its window, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(hint->isVisibleTo(hint->window()));
    for (const char* bad : {"red", "#12ab00}</style>", "#12"}) {
        SCOPED_TRACE(bad);
        const int refreshes = view("webNewColor")->refreshCount();
        // Pasted, not typed: key by key, "#12ab00}</style>" would pass through "#12a" and
        // "#12ab00", both valid, and the refresh count would rise before the text turned bad.
        Paste(QString::fromUtf8(bad));
        EXPECT_EQ(Control<QLineEdit>("txtNewColor")->text(), QString::fromUtf8(bad));
        EXPECT_FALSE(Control<QPushButton>("cmdOK")->isEnabled());
        // Said beside the disabled button, whole.
        EXPECT_TRUE(hint->isVisibleTo(hint->window()));
        EXPECT_EQ(hint->text(), kNotAColourCode);
        // The label must be at least as tall as its wrapped text needs at this width, or the
        // message would be cut off.
        EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
        EXPECT_FALSE(hint->geometry().intersects(Control<QPushButton>("cmdOK")->geometry()));
        EXPECT_EQ(page("viewcolor"), golden("colour-12AB00.html"));
        EXPECT_EQ(view("webNewColor")->refreshCount(), refreshes);
        EXPECT_EQ(DialogParams[1], QStringLiteral("#12AB00"));
    }
    // Three digits, as the pages take them, with or without "#".
    for (const char* code : {"#abc", "00f"}) {
        SCOPED_TRACE(code);
        Type(QString::fromUtf8(code));
        EXPECT_FALSE(hint->isVisibleTo(hint->window()));
        EXPECT_TRUE(Control<QPushButton>("cmdOK")->isEnabled());
    }
    // The last code typed is kept in full form: each digit of "00f" is doubled, giving #0000FF.
    EXPECT_EQ(DialogParams[1], QStringLiteral("#0000FF"));
}

TEST_F(ColourDialogTest, ThePicker)
{
    SiteInfo[WorkingVersion][334] = QStringLiteral("#010101");
    SiteInfo[PublishVersion][334] = QStringLiteral("#010101");
    ASSERT_NE(OpenColourDialog(334), nullptr);
    const QByteArray before = page("viewcolor");

    ColorDialog::queueAnswer(-1);  // cancelled: nothing changes
    Click("cmdSetColor");
    // One request, for mid grey: 128 in each channel, packed as 0x808080. The picker does not
    // start from the field's own #010101.
    EXPECT_EQ(ColorDialog::requests(), QList<int>{128 + 256 * 128 + 65536 * 128});
    EXPECT_EQ(DialogParams[1], QStringLiteral("#010101"));
    EXPECT_EQ(Control<QLineEdit>("txtNewColor")->text(), QString());
    EXPECT_FALSE(Control<QPushButton>("cmdOK")->isEnabled());
    EXPECT_EQ(page("viewcolor"), before);

    ColorDialog::queueAnswer(0x00AB12);  // blue 0x00, green 0xAB, red 0x12
    Click("cmdSetColor");
    // The picker's number has red in its lowest byte, so 0x00AB12 is read from the right: 12, AB,
    // 00.
    EXPECT_EQ(DialogParams[1], QStringLiteral("#12AB00"));
    EXPECT_EQ(Control<QLineEdit>("txtNewColor")->text(), QStringLiteral("#12AB00"));
    EXPECT_TRUE(Control<QPushButton>("cmdOK")->isEnabled());
    EXPECT_EQ(page("viewcolor"), golden("colour-12AB00.html"));
}

TEST_F(ColourDialogTest, ClearingThenChoosingThenUnticking)
{
    SiteInfo[WorkingVersion][331] = QStringLiteral("#336699");
    SiteInfo[PublishVersion][333] = QStringLiteral("#222222");
    ASSERT_NE(OpenColourDialog(333), nullptr);
    // Ticking the box empties the pending value and redraws the current-colour preview. Field 333
    // then has no colour of its own, so that page falls back to the home background #336699.
    Click("chkDel");
    EXPECT_EQ(DialogParams[1], QString());
    EXPECT_TRUE(Control<QPushButton>("cmdDel")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>("txtOldColor")->isHidden());
    EXPECT_EQ(page("setpic"), golden("colour-home-336699.html"));

    // A colour typed while the box is ticked replaces the empty value, and the clear button stays
    // enabled, so it can send this colour too.
    Type(QStringLiteral("12AB00"));
    EXPECT_EQ(DialogParams[1], QStringLiteral("#12AB00"));
    EXPECT_TRUE(Control<QPushButton>("cmdDel")->isEnabled());

    Click("chkDel");
    // Unticking returns the pending value to the published colour, not to the typed one, though
    // the typed text stays in its box.
    EXPECT_EQ(DialogParams[1], QStringLiteral("#222222"));
    EXPECT_FALSE(Control<QPushButton>("cmdDel")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>("txtOldColor")->isHidden());
    EXPECT_EQ(Control<QLineEdit>("txtNewColor")->text(), QStringLiteral("12AB00"));
    EXPECT_TRUE(page("setpic").contains("background-color: #222222;"));
}

TEST_F(ColourDialogTest, QuitClosesWithoutAResult)
{
    // A marker that differs from the fixture's 0, so the check below proves that quitting leaves
    // the result untouched.
    DialogResult = 7;
    ASSERT_NE(OpenColourDialog(333), nullptr);
    Type(QStringLiteral("#12ab00"));
    Click("cmdQuit");
    EXPECT_FALSE(Forms::isLoaded(kDialog));
    EXPECT_EQ(DialogResult, 7);
    EXPECT_EQ(SiteInfo[PublishVersion][333], QString());
}

TEST_F(ColourDialogTest, NoSubDomainOpensTheRegistration)
{
    Forms::registerPlaceholder(QStringLiteral("frm注册域名"), QStringLiteral("注册网站域名"));
    LoginInfo[12].clear();
    ASSERT_NE(OpenColourDialog(333), nullptr);
    Type(QStringLiteral("#12ab00"));
    Forms::clearModalHistory();
    // Set after OpenColourDialog, which removes the modal hook when it is done. The history is
    // cleared for a similar reason: opening the dialog is itself a modal call.
    Forms::setModalHook([](Form&) { return 0; });
    for (const char* button : {"cmdOK", "cmdDel"}) {
        SCOPED_TRACE(button);
        // The clear button is disabled until the box is ticked, and a click on a disabled button
        // does nothing. The refused cmdOK round leaves the dialog open, so this round uses the
        // same one.
        if (QString::fromUtf8(button) == QLatin1String("cmdDel"))
            Click("chkDel");
        MsgBox::clear();
        Forms::clearModalHistory();
        Click(button);
        EXPECT_EQ(MsgBox::last().text,
                  QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(Forms::modalHistory(), QStringList{QStringLiteral("frm注册域名")});
        EXPECT_TRUE(Forms::isLoaded(kDialog));
        EXPECT_EQ(SiteInfo[PublishVersion][333], QString());
    }
}

TEST_F(ColourDialogTest, TheBuildersDomainBoxStopsThePublish)
{
    RegisterBuilderFixture();
    // The builder hides this box when it is created. Showing it is enough to stop the publish,
    // even though LoginInfo[12] holds a sub-domain.
    Forms::find(kBuilder, QStringLiteral("txtDomainName"))->show();
    ASSERT_NE(OpenColourDialog(333), nullptr);
    Type(QStringLiteral("#12ab00"));
    Click("cmdOK");
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。"));
    EXPECT_TRUE(Forms::isLoaded(kDialog));
    // The refusal leaves no trace in the model: the typed colour is in neither version, and the
    // result is still 0.
    EXPECT_EQ(SiteInfo[WorkingVersion][333], QString());
    EXPECT_EQ(SiteInfo[PublishVersion][333], QString());
    EXPECT_EQ(DialogResult, 0);
}

}  // namespace
