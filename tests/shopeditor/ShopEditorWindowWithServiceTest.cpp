// The shop-page editor window on the offscreen platform against the stand-in:
// commands refused without a template, every failing open or library load
// leaving the open template exactly as it was, the kind switch, the save and
// reopen round trip, copy, preview, the layout and the advert paging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <optional>

#include "TemplateFixtures.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Faults.h"
#include "localservice/Server.h"
#include "localservice/handlers/ShopEditorPages.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/EditorTitles.h"
#include "shell/ShellForms.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/TemplateFiles.h"
#include "shopeditor/TemplateLibrary.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"
#include "store/Settings.h"
#include "platform/forms/ImageControl.h"
#include "tutorial/MovieFormat.h"
#include "tutorial/MoviePlayer.h"
#include "tutorial/TeachPanel.h"

using namespace localservice;

namespace {

// Forms::load and Forms::loaded find a window by these strings, so they have to match the
// registered form names exactly.
const QString kEditorWindow = QStringLiteral("frm网店网页装修");
const QString kLibrary = QStringLiteral("frm网店网页模板");

// What a failed command must leave exactly as it was.
struct EditorState {
    // A copy of the whole shared template table, so a command that changes a single field of the
    // record and then fails still shows up as a difference.
    Table editData;
    QString page, title, kind, openFlag;
    QStringList counts;
    // Object name and geometry of each visible button, so a button that was moved, hidden or added
    // counts as a change even when the number of buttons is the same.
    QList<QPair<QString, QRect>> shownButtons;
    // The defaulted comparison goes through every member, so a field added to this struct is
    // checked by the failure tests as soon as state() fills it.
    bool operator==(const EditorState&) const = default;
};

// Runs the editor form against the in-process service with the headless page view. Tests click
// real buttons; file dialogs take queued answers, message boxes are recorded, and modal forms end
// up in the modal callback. EditData, DialogArgs, the queues and the clipboard are shared by the
// whole process, so SetUp and TearDown have to put them back between tests.
class EditorWindowTest : public StandInTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The wrapper makes
        // this one stop too, instead of going on without a working service.
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
        CreateUserSettings();
        // Setting 1 is the counter of kind 1 alone. An editor opened for kind 2 or 3 still follows
        // its own counter.
        SetUserSetting(1, QStringLiteral("3"));  // no tutorial on its own

        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        // The hook looks up modal at the time of the call, so a test may set or replace it after
        // SetUp. With no callback set, a modal form gets 0 at once and the test does not wait for
        // input.
        Forms::setModalHook([this](Form& f) { return modal ? modal(f) : 0; });
        MsgBox::clear();
        FileDialog::clear();
        // A known text, by which a test can tell that a refused copy left the clipboard alone.
        Clipboard::setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        Forms::resetForTests();
        // The library test shortens the time-outs for the whole process, so they go back to their
        // default-constructed values here.
        Http::setTimeouts({});
        server->stop();
        ResetDialogExchange();
        FileDialog::clear();
        StandInTest::TearDown();
    }

    // Hands the kind and the title prefix over through the shared DialogArgs, which must be filled
    // before Forms::load so that they are there while the form loads. The form belongs to Forms;
    // the returned pointer is dead once the window is unloaded.
    frm网店网页装修* openEditor(const QString& kind)
    {
        ReDimArgs(DialogArgs, 3);
        DialogArgs[0] = kind;
        DialogArgs[1] = EditorTitlePrefix(kind);
        auto* f = dynamic_cast<frm网店网页装修*>(Forms::load(kEditorWindow));
        EXPECT_NE(f, nullptr);
        f->show();
        return f;
    }
    QString templateFile(const QString& demo, const QString& name)
    {
        const QString path = QDir(root()).filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(SaveTemplateFile(LoadDemoTemplate(demo), path), SaveOutcome::Saved);
        return path;
    }
    // Writes the bytes as they are, going round SaveTemplateFile, so a test can put broken or
    // hand-made records on the disk.
    QString bytesFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(root()).filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }
    void openFile(frm网店网页装修* f, const QString& path)
    {
        // The answer must be queued before the click, since the click handler asks for the file
        // before mouseClick returns. An empty path plays the cancelled dialog.
        FileDialog::queueAnswer(path);
        QTest::mouseClick(f->cmdOpen, Qt::LeftButton);
    }
    // Takes the snapshot that a failure test compares before and after a command. Visibility is
    // asked relative to the form, so it does not depend on whether the window itself is on screen.
    static EditorState state(frm网店网页装修* f)
    {
        EditorState s{EditData,
                      f->webPage->location(),
                      f->windowTitle(),
                      f->labAboutMe->text(),
                      f->labOpenFlag->text(),
                      {f->labPicButCount->text(), f->labTxtButCount->text(), f->lab10SPicButCount->text(),
                       f->labLinkButCount->text(), f->labIMButCount->text(), f->labHotButCount->text()},
                      {}};
        for (QPushButton* b : f->picPage->findChildren<QPushButton*>())
            if (b->isVisibleTo(f))
                s.shownButtons << qMakePair(b->objectName(), b->geometry());
        return s;
    }

    std::function<int(Form&)> modal;
};

// Twips as a widget holds them: whole pixels.
int px(int twips) { return Twips::fromPixels(Twips::toPixels(twips)); }

// Counts only buttons that are direct children of picPage. findChildren searches all levels, so
// without the parent check buttons inside panels on the page would be counted too.
int visibleEditButtons(frm网店网页装修* f)
{
    int n = 0;
    for (QPushButton* b : f->picPage->findChildren<QPushButton*>())
        if (b->objectName().startsWith(QLatin1String("cmdEdit")) && b->isVisibleTo(f) &&
            b->parentWidget() == f->picPage)
            ++n;
    return n;
}

}  // namespace

TEST_F(EditorWindowTest, SaveCopyAndPreviewAreRefusedWithoutATemplate)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    // The table is filled on purpose: a command that only asked whether EditData is empty would go
    // ahead here and show no refusal.
    EditData = Table{{"left", "by", "another", "window"}, {""}};  // not the editor's template
    const struct {
        const char* name;
        // A pointer to member lets one loop press a different button of the same form in each
        // case, through f->*c.button.
        QPushButton* frm网店网页装修::*button;
        QString message;
    } cases[] = {
        {"save", &frm网店网页装修::cmdSave, TemplateTexts::SaveNeedsTemplate},
        {"save from help", &frm网店网页装修::cmdSave1, TemplateTexts::SaveNeedsTemplate},
        {"copy", &frm网店网页装修::cmdCopyCode, TemplateTexts::CopyNeedsTemplate},
        {"copy from help", &frm网店网页装修::cmdCopyCode2, TemplateTexts::CopyNeedsTemplate},
        {"preview", &frm网店网页装修::cmdView, TemplateTexts::PreviewNeedsTemplate},
    };
    f->cmdHowtoupload->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBox::clear();
        QTest::mouseClick(f->*c.button, Qt::LeftButton);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, c.message);
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Warning);
        // No recorded request means the save was refused before a file name was asked for, not
        // after.
        EXPECT_TRUE(FileDialog::requests().isEmpty());
        EXPECT_EQ(Clipboard::text(), QStringLiteral("before"));
        // A refused preview must leave the window in editing mode, where cmdView shows and cmdSet
        // does not.
        EXPECT_TRUE(f->cmdView->isVisibleTo(f));
        EXPECT_FALSE(f->cmdSet->isVisibleTo(f));
    }
}

TEST_F(EditorWindowTest, AFailedOpenLeavesTheOpenTemplateExactlyAsItWas)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    const QString good = templateFile(QStringLiteral("custom-area-spring.txt"), QStringLiteral("good.mb"));
    openFile(f, good);
    ASSERT_EQ(f->labOpenFlag->text(), QStringLiteral("1"));
    // With no button showing, the button lists in the snapshots would be equal for no good reason,
    // so the template has to bring some.
    ASSERT_GT(visibleEditButtons(f), 0);
    const EditorState before = state(f);

    // Keeps only the first 30 fields, so the record can be decoded and still is too short to be a
    // template.
    QStringList fewFields = LoadDemoTemplate(QStringLiteral("custom-area-spring.txt")).mid(0, 30);
    QStringList kind4 = LoadDemoTemplate(QStringLiteral("custom-area-spring.txt"));
    // Field 1 is itself a comma-separated list, and its fourth item is the kind. Only that item
    // changes, from 1 to 4, so nothing but the kind can get this record refused.
    QStringList header = kind4[1].split(QLatin1Char(','));
    header[3] = QStringLiteral("4");
    kind4[1] = header.join(QLatin1Char(','));
    const QString record4 = TemplateRecordText(kind4);
    const QString recordFew = TemplateRecordText(fewFields);
    const QString missing = QDir(root()).filePath(QStringLiteral("nowhere.mb"));
    const struct {
        const char* name;
        QString path;  // "" cancels
        // An empty message means that no box may appear at all, which is how a cancelled dialog
        // has to behave.
        QString message;
    } cases[] = {
        {"missing file", missing, TemplateTexts::FileMissing(missing)},
        {"not a record", bytesFile("junk.mb", QByteArray(300, '\x7f')), TemplateTexts::CannotOpen},
        {"no Template table",
         bytesFile("other.mb", EncodeText(QStringLiteral("a</F>b</F><//R>Other<///T>"), DataKey)),
         TemplateTexts::CannotOpen},
        {"kind 4", bytesFile("kind4.mb", EncodeText(record4, DataKey)), TemplateTexts::CannotOpen},
        {"too few fields", bytesFile("few.mb", EncodeText(recordFew, DataKey)), TemplateTexts::CannotOpen},
        {"cancel", QString(), QString()},
    };
    // The cases share one editor and one snapshot taken before the loop, so damage done by one
    // case cannot be taken for the starting state of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBox::clear();
        openFile(f, c.path);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, c.message);
        }
        EXPECT_EQ(state(f), before);
    }
    // Only the missing file forgets the remembered one.
    EXPECT_EQ(RememberedTemplateFile(QStringLiteral("1")), QString());
}

TEST_F(EditorWindowTest, AFailedLibraryLoadLeavesTheOpenTemplateExactlyAsItWas)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    openFile(f, templateFile(QStringLiteral("custom-area-spring.txt"), QStringLiteral("good.mb")));
    const EditorState before = state(f);
    const QString nothingChosen = QStringLiteral("您尚未选择要调用的模板或模板尚未加载完成，请您稍后再试...");
    const QString notLoaded = QStringLiteral("模板数据尚未加载完成！请您稍后再试...");
    // The page text stands for what the gallery shows: {{{10001}}} means that record 10001 is
    // chosen, and its data is fetched from /shop/10001.gif, the path the faults are set on. The
    // first three cases fail before a record can be fetched, the others on the record itself.
    const struct {
        const char* name;
        const char* page;  // nullptr: the page does not answer; "": cancel
        std::optional<Fault> fault;
        bool withoutTable;
        QString message;
    } cases[] = {
        {"cancel", "", {}, false, QString()},
        {"nothing chosen", "网店模板库 [[[]]]", {}, false, nothingChosen},
        {"page not loaded", nullptr, {}, false, notLoaded},
        {"record missing", "{{{99999}}}", {}, false, TemplateTexts::LibraryLoadFailed},
        {"an HTML page", "{{{10001}}}", Fault{Fault::Kind::HtmlErrorPage, "/shop/10001.gif"}, false,
         TemplateTexts::LibraryLoadFailed},
        {"cut short", "{{{10001}}}", Fault{Fault::Kind::TruncatedBody, "/shop/10001.gif"}, false,
         TemplateTexts::LibraryLoadFailed},
        {"past the time-out", "{{{10001}}}", Fault{Fault::Kind::Delay, "/shop/10001.gif", 500, 3000}, false,
         TemplateTexts::LibraryLoadFailed},
        {"no Template table", "{{{10001}}}", {}, true, TemplateTexts::LibraryLoadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults stay in the service until they are cleared, so without this the HTML page of one
        // case would also answer the next.
        server->faults().clear();
        if (c.fault)
            server->faults().add(*c.fault);
        SetRecordsWithoutTemplateTable(server->state(), c.withoutTable);
        // Short enough that a record which never comes fails within the test.
        Http::setTimeouts({2000, 500});
        MsgBox::clear();
        // The callback holds c by reference, so it is good for this pass only and is set anew for
        // each case. It runs inside the click on cmdTemplate below.
        modal = [&c](Form& form) {
            auto* lib = dynamic_cast<frm网店网页模板*>(&form);
            if (!lib)
                return 0;
            // A null page must not be taken for a cancel. QByteArray(nullptr) is empty just like
            // QByteArray(""), so null is replaced by "x" and only "" takes this branch.
            if (QByteArray(c.page ? c.page : "x").isEmpty()) {
                lib->cmdCancel->click();
                return 0;
            }
            // The cast to the headless view works because SetUp chose that backend before any form
            // was loaded.
            auto* web = dynamic_cast<HeadlessWebView*>(lib->webMB);
            // Set in both directions, so only the case with a null page meets a view that does not
            // answer.
            web->setUnresponsive(c.page == nullptr);
            web->setPageText(c.page ? QString::fromUtf8(c.page) : QString());
            lib->cmdOK->click();
            // Cancel follows OK in every case, so the gallery is left whether or not the failed OK
            // closed it.
            lib->cmdCancel->click();
            return 0;
        };
        QTest::mouseClick(f->cmdTemplate, Qt::LeftButton);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, c.message);
        }
        EXPECT_EQ(state(f), before);
    }
}

TEST_F(EditorWindowTest, AFileOfAnotherKindSwitchesTheWindowAndTheLibrary)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    // Loaded before the switch so that there is a gallery of the old kind to get rid of. Otherwise
    // the check that it is gone would pass without proving anything.
    Forms::load(kLibrary);  // the kind-1 gallery, loaded earlier
    const QString path = templateFile(QStringLiteral("item-description-simple.txt"), QStringLiteral("item.mb"));
    openFile(f, path);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("提示：您打开的是宝贝描述模板。"));
    EXPECT_EQ(f->labAboutMe->text(), QStringLiteral("2"));
    EXPECT_EQ(f->windowTitle(), EditorTitlePrefix("2") + QStringLiteral("    欢迎 demo 使用！"));
    EXPECT_EQ(RememberedTemplateFile(QStringLiteral("2")), path);
    EXPECT_EQ(f->labOpenFlag->text(), QStringLiteral("1"));
    // The library comes back with the gallery of the new kind.
    EXPECT_EQ(Forms::loaded(kLibrary), nullptr);
    // Only a fresh load picks up the new kind, which the address of the gallery page shows.
    auto* lib = dynamic_cast<frm网店网页模板*>(Forms::load(kLibrary));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->webMB->location(), TemplateGalleryUrl(QStringLiteral("2")));

    // A file of the window's own kind says nothing and keeps the title.
    MsgBox::clear();
    // The window has been on kind 2 since the first open, so opening the same file again is now an
    // open of its own kind.
    const QString title = f->windowTitle();
    openFile(f, path);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(f->windowTitle(), title);
}

TEST_F(EditorWindowTest, ASavedTemplateOpensAgainFieldForField)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    openFile(f, templateFile(QStringLiteral("custom-area-spring.txt"), QStringLiteral("good.mb")));
    // A copy by value, which the overwriting of EditData further down does not touch.
    const QStringList record = EditData[0];

    // The ".mb" is appended before the replace question, which names that file.
    const QString chosen = QDir(root()).filePath(QStringLiteral("mine"));
    // The existing file is mine.mb while the dialog answers "mine". The replace question can
    // therefore only come up if the ending is added before the check for an existing file.
    writeFileBytes(chosen + QStringLiteral(".mb"), "old");
    FileDialog::queueAnswer(chosen);
    MsgBox::queueAnswer(MsgBox::Result::Yes);
    MsgBox::clear();
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 2);
    EXPECT_EQ(MsgBox::shown()[0].text, TemplateTexts::ReplaceQuestion(chosen + QStringLiteral(".mb")));
    EXPECT_EQ(MsgBox::last().text, TemplateTexts::Saved);
    EXPECT_EQ(RememberedTemplateFile(QStringLiteral("1")), chosen + QStringLiteral(".mb"));
    // The name without the ending must not have been written beside the real file.
    EXPECT_FALSE(QFileInfo::exists(chosen));

    // Spoils the table in memory, so the record compared afterwards can only have come from the
    // saved file.
    EditData = Table{{"changed"}, {""}};
    openFile(f, chosen + QStringLiteral(".mb"));
    EXPECT_EQ(EditData[0], record);
    // The next save dialog starts on the remembered file.
    FileDialog::clear();
    // An empty answer cancels the save, but the request is still recorded, and that is all this
    // part needs.
    FileDialog::queueAnswer(QString());
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    ASSERT_EQ(FileDialog::requests().size(), 1);
    EXPECT_EQ(FileDialog::requests()[0].fileName, chosen + QStringLiteral(".mb"));
    EXPECT_EQ(FileDialog::requests()[0].filter, TemplateTexts::FileFilter);
}

TEST_F(EditorWindowTest, SaveRefusesAFieldHoldingARecordMarkerAndWritesNothing)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    openFile(f, templateFile(QStringLiteral("custom-area-spring.txt"), QStringLiteral("good.mb")));
    // "</F>" ends a field in the record text. Saved as it stands, "a</F>b" would read back as two
    // fields, "a" and "b", and push every later field one place along.
    EditData[0][2] = QStringLiteral("a</F>b");
    const QString chosen = QDir(root()).filePath(QStringLiteral("marked.mb"));
    FileDialog::queueAnswer(chosen);
    MsgBox::clear();
    QTest::mouseClick(f->cmdSave, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, TemplateTexts::MarkerRefused);
    // The refusal has to come before the file is created, so not even an empty file may be left.
    EXPECT_FALSE(QFileInfo::exists(chosen));
}

TEST_F(EditorWindowTest, CopyPutsTheCodeOnTheClipboardAndPreviewHidesTheOverlay)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    openFile(f, templateFile(QStringLiteral("custom-area-spring.txt"), QStringLiteral("good.mb")));
    // Kept to check that leaving the preview brings back just as many buttons as it hid.
    const int buttons = visibleEditButtons(f);
    ASSERT_GT(buttons, 0);

    MsgBox::clear();
    QTest::mouseClick(f->cmdCopyCode, Qt::LeftButton);
    EXPECT_EQ(MsgBox::last().text, TemplateTexts::Copied());
    EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("Ctrl+V")));
    EXPECT_TRUE(Clipboard::text().contains(QStringLiteral("<table")));
    EXPECT_FALSE(Clipboard::text().contains(QStringLiteral("_Star-->")));

    QTest::mouseClick(f->cmdView, Qt::LeftButton);
    EXPECT_EQ(visibleEditButtons(f), 0);
    EXPECT_TRUE(f->cmdSet->isVisibleTo(f));
    EXPECT_FALSE(f->cmdView->isVisibleTo(f));
    QTest::mouseClick(f->cmdSet, Qt::LeftButton);
    EXPECT_EQ(visibleEditButtons(f), buttons);
    EXPECT_TRUE(f->cmdView->isVisibleTo(f));
}

TEST_F(EditorWindowTest, AnItemDescriptionPreviewsInTheBrowserWindow)
{
    frm网店网页装修* f = openEditor(QStringLiteral("2"));
    openFile(f, templateFile(QStringLiteral("item-description-simple.txt"), QStringLiteral("item.mb")));
    // The item panels the record has are on the page.
    const EditButtonPlan plan = PlanEditButtons(EditData[0]);
    EXPECT_EQ(f->picBBPic->isVisibleTo(f), plan.itemPictures.shown);
    EXPECT_EQ(f->picBBInfo->isVisibleTo(f), plan.description.shown);
    EXPECT_EQ(f->picNotes->isVisibleTo(f), plan.notes.shown);
    // Makes sure the demo has all three panels; otherwise the comparisons above could pass with
    // nothing on the page.
    EXPECT_TRUE(plan.itemPictures.shown && plan.description.shown && plan.notes.shown);
    EXPECT_EQ(f->labBBPicInfo->text(), plan.itemPictures.note);
    QStringList shown;
    // Notes the name of each form shown modally and returns 0 at once, so the preview window does
    // not hold up the test.
    modal = [&shown](Form& form) {
        shown << form.formName();
        return 0;
    };
    QTest::mouseClick(f->cmdView, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmIE")});
    ASSERT_EQ(DialogArgs.size(), 2);
    EXPECT_TRUE(DialogArgs[0].endsWith(QStringLiteral("mbtemp.html")));
    EXPECT_TRUE(QFileInfo::exists(DialogArgs[0]));
    // Unlike kind 1, which swaps cmdView for cmdSet, this preview happens in a window of its own
    // and the editor stays in editing mode.
    EXPECT_TRUE(f->cmdView->isVisibleTo(f));
}

TEST_F(EditorWindowTest, TheWorkAreaFollowsTheTutorialPanelAndATinyWindowKeepsItsSizes)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    f->resize(1000, 760);
    // Called directly, so the layout is worked out for the new size without waiting for a resize
    // event.
    f->Form_Resize();
    const int closedHeight = Form::heightTwips(f->picFrame);
    EXPECT_EQ(closedHeight, px(f->outerHeightTwips() - 2480));
    EXPECT_EQ(Form::widthTwips(f->picTools), px(f->outerWidthTwips() - 105));
    f->cmdOpenTeach->click();
    EXPECT_TRUE(f->teachpicTeach->isVisibleTo(f));
    EXPECT_FALSE(f->picAD->isVisibleTo(f));
    EXPECT_TRUE(f->cmdCloseTeach->isVisibleTo(f));
    EXPECT_FALSE(f->cmdOpenTeach->isVisibleTo(f));
    // The open panel pushes the tool bar and the work area down by 2145 twips, the tool bar from
    // 1035 to 3180. The work area loses the same height: 2480 + 2145 = 4625 taken off the
    // window's.
    EXPECT_EQ(Form::topTwips(f->picTools), px(1035 + 2145));
    EXPECT_EQ(Form::topTwips(f->picFrame), px(1970 + 2145));
    EXPECT_EQ(Form::heightTwips(f->picFrame), px(f->outerHeightTwips() - 4625));
    f->cmdCloseTeach->click();
    EXPECT_EQ(Form::heightTwips(f->picFrame), closedHeight);
    EXPECT_EQ(Form::topTwips(f->picFrame), px(1970));

    // Too small for a work area: its height and the scroll bar stay, the rest follows.
    const int barHeight = Form::heightTwips(f->vscWeb);
    // Qt would hold the resize at the form's minimum size, so that limit has to go first.
    f->setMinimumSize(0, 0);
    // 60 pixels are 900 twips, less than the 2480 that the other parts need. The formula would
    // give a negative height, so the work area keeps its last one.
    f->resize(200, 60);
    f->Form_Resize();
    EXPECT_EQ(Form::heightTwips(f->picFrame), closedHeight);
    EXPECT_EQ(Form::heightTwips(f->vscWeb), barHeight);
    EXPECT_EQ(Form::widthTwips(f->picTools), px(f->outerWidthTwips() - 105));
    EXPECT_GE(f->vscWeb->maximum(), 0);
}

TEST_F(EditorWindowTest, AdvertsPageEveryTwentyTicksAndByTheArrows)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    auto page = [f] { return f->labADPage->text(); };
    // The first value is the arrow back, the second the arrow forward. Each is hidden at the end
    // where it has nowhere to go: (false, true) on page 1, (true, false) on page 10.
    auto arrows = [f] { return std::pair{f->imgAD->at(0)->isVisibleTo(f), f->imgAD->at(1)->isVisibleTo(f)}; };
    f->Timer1_Timer();  // the first tick only starts the rotation
    EXPECT_TRUE(f->ADStarted);
    EXPECT_EQ(f->Timer1.interval(), 1000);
    // 19 more ticks must not turn the page; the twentieth after the starting tick does.
    for (int i = 0; i < 19; ++i)
        f->Timer1_Timer();
    EXPECT_EQ(page(), QStringLiteral("1"));
    f->Timer1_Timer();
    EXPECT_EQ(page(), QStringLiteral("2"));
    // Each advert page is 1050 twips high, and turning a page moves the view up by that much: from
    // -30 to -1080 for page 2.
    EXPECT_EQ(Form::topTwips(f->webAD1), -30 - 1050);
    EXPECT_EQ(arrows(), std::pair(true, true));
    // 8 times 20 ticks turn eight pages, from 2 to 10, the last one. The next 20 go round to page
    // 1 again.
    for (int i = 0; i < 8 * 20; ++i)
        f->Timer1_Timer();
    EXPECT_EQ(page(), QStringLiteral("10"));
    EXPECT_EQ(arrows(), std::pair(true, false));
    for (int i = 0; i < 20; ++i)
        f->Timer1_Timer();
    EXPECT_EQ(page(), QStringLiteral("1"));
    EXPECT_EQ(Form::topTwips(f->webAD1), -30);
    EXPECT_EQ(arrows(), std::pair(false, true));

    // The clicks follow on from page 1. Back on page 1 stays there, since the arrows do not go
    // round as the timer does, and an index that is no arrow, 7, changes nothing.
    const struct {
        int index;
        const char* page;
    } clicks[] = {{0, "1"}, {1, "2"}, {1, "3"}, {0, "2"}, {7, "2"}};
    for (const auto& c : clicks) {
        f->imgAD_Click(c.index);
        EXPECT_EQ(page(), QString::fromLatin1(c.page)) << c.index;
    }
}

TEST_F(EditorWindowTest, TheTipShowsUntilTheMemberTicksTheBox)
{
    {
        frm网店网页装修* f = openEditor(QStringLiteral("1"));
        EXPECT_TRUE(f->picOpeMsg->isVisibleTo(f));
        // The number on the tip is also the number of the member setting in which ticking the box
        // is stored.
        EXPECT_EQ(f->picOpeMsg->labMsgSN()->text(), QStringLiteral("6"));
        f->picOpeMsg->chkIKnowOpe()->setChecked(true);
        f->picOpeMsg->cmdClosOpeMsg()->click();
        EXPECT_EQ(GetUserSetting(6), QStringLiteral("1"));
        // The second half needs a newly built window that reads the stored setting, so the first
        // one is unloaded and its pointer is not used again.
        Forms::unload(kEditorWindow);
    }
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    EXPECT_FALSE(f->picOpeMsg->isVisibleTo(f));
}

TEST_F(EditorWindowTest, ClosingUnloadsTheLibrary)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    // The library is a form of its own and would stay loaded after the editor is gone if closing
    // did not take it along.
    Forms::load(kLibrary);
    QTest::mouseClick(f->cmdQuit, Qt::LeftButton);
    EXPECT_EQ(Forms::loaded(kEditorWindow), nullptr);
    EXPECT_EQ(Forms::loaded(kLibrary), nullptr);
}

TEST_F(EditorWindowTest, ButtonsSitWhereThePlanPutsThemAndATallPageOpensWhole)
{
    frm网店网页装修* f = openEditor(QStringLiteral("1"));
    QStringList tall = LoadDemoTemplate(QStringLiteral("custom-area-spring.txt"));
    // Field 7 holds the page's width and height in pixels. At 15 twips to the pixel, 3000 becomes
    // 45000, above the 32767 of a signed 16-bit number.
    tall[7] = QStringLiteral("750,3000");  // beyond what 16-bit twips hold
    const QString path = QDir(root()).filePath(QStringLiteral("tall.mb"));
    ASSERT_EQ(SaveTemplateFile(tall, path), SaveOutcome::Saved);
    openFile(f, path);
    ASSERT_EQ(f->labOpenFlag->text(), QStringLiteral("1"));

    EXPECT_EQ(Form::heightTwips(f->picPage), 3000 * 15);
    EXPECT_EQ(Form::widthTwips(f->picPage), 750 * 15);
    // 45000 + 10000 twips are not a whole number of pixels, so the expected value needs the same
    // rounding as the widget. The plain multiples of 15 above do not.
    EXPECT_EQ(Form::heightTwips(f->webPage), px(3000 * 15 + 10000));
    EXPECT_EQ(Form::widthTwips(f->webPage), px(750 * 15 + 5000));
    EXPECT_EQ(f->vscWeb->maximum(), 3000 * 15 - Form::heightTwips(f->vscWeb));
    // The wheel over the page, an edit button over it or the page's view
    // scrolls the page as the bar does.
    const int step = f->vscWeb->singleStep() * QApplication::wheelScrollLines();
    TurnWheel(f->webPage, -120);
    EXPECT_EQ(f->vscWeb->value(), step);
    EXPECT_EQ(Form::topTwips(f->picWeb), -step);
    TurnWheel(f->picPage, -240);
    EXPECT_EQ(f->vscWeb->value(), 3 * step);
    TurnWheel(f->picWeb, 120);
    EXPECT_EQ(f->vscWeb->value(), 2 * step);
    f->vscWeb->setValue(f->vscWeb->maximum());
    EXPECT_EQ(Form::topTwips(f->picWeb), -f->vscWeb->maximum());

    const EditButtonPlan plan = PlanEditButtons(EditData[0]);
    ASSERT_FALSE(plan.buttons.isEmpty());
    for (const SlotButton& slot : plan.buttons) {
        // Finds the button by the element name made from its array and index. Searching direct
        // children only also proves that it lies on the page itself and not in a panel.
        auto* b = f->picPage->findChild<QPushButton*>(
            ControlArray<QPushButton>::elementName(ButtonArrayName(slot.array), int(slot.index)),
            Qt::FindDirectChildrenOnly);
        ASSERT_NE(b, nullptr) << ButtonArrayName(slot.array).toStdString() << slot.index;
        EXPECT_TRUE(b->isVisibleTo(f));
        EXPECT_EQ(b->pos(), QPoint(Twips::toPixels(slot.left), Twips::toPixels(slot.top)));
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    EXPECT_EQ(f->labPicButCount->text(), plan.picCount);
    // Over an edit button too; never beyond the page's end.
    auto* first = f->picPage->findChild<QPushButton*>(
        ControlArray<QPushButton>::elementName(ButtonArrayName(plan.buttons.first().array),
                                               int(plan.buttons.first().index)),
        Qt::FindDirectChildrenOnly);
    TurnWheel(first, -120);
    EXPECT_EQ(f->vscWeb->value(), f->vscWeb->maximum());
    TurnWheel(first, 120);
    // The turn past the end must not be saved up: the first notch back moves a full step from the
    // maximum.
    EXPECT_EQ(f->vscWeb->value(), f->vscWeb->maximum() - f->vscWeb->singleStep() * QApplication::wheelScrollLines());
    EXPECT_EQ(f->labLinkButCount->text(), plan.linkCount);
}

// The tutorial opens by itself the first three times a kind is edited, each
// kind counting in its own member setting, and plays the editor's movie.
TEST_F(EditorWindowTest, TheTutorialShowsItselfByTheKindsCounter)
{
    // The counter before the editor opens, whether the panel shows, and the counter after. An
    // empty value counts as zero and becomes 1, 2 still opens and becomes 3, 3 stays closed. A
    // value that is no number, "x", keeps the panel closed and is left as it is.
    struct Case {
        const char* kind;
        const char* before;
        bool opens;
        const char* after;
    } cases[] = {
        {"2", "", true, "1"}, {"2", "2", true, "3"}, {"2", "3", false, "3"},
        {"3", "x", false, "x"}, {"1", "3", false, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + std::string(" ") + c.before);
        // The kind serves as the number of its own setting, so kind 2 counts in setting 2.
        const int kind = QString::fromLatin1(c.kind).toInt();
        ASSERT_TRUE(SetUserSetting(kind, QString::fromLatin1(c.before)));
        frm网店网页装修* f = openEditor(QString::fromLatin1(c.kind));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->teachpicTeach->isVisibleTo(f), c.opens);
        EXPECT_EQ(f->cmdCloseTeach->isVisibleTo(f), c.opens);
        EXPECT_EQ(f->cmdOpenTeach->isVisibleTo(f), !c.opens);
        EXPECT_EQ(Form::topTwips(f->picTools), px(c.opens ? 3180 : 1035));
        // The first-use tip sits under the tool bar wherever the panel put
        // it, over no control.
        EXPECT_TRUE(f->picOpeMsg->isVisibleTo(f));
        // The tip must start at least 900 twips below the top of the tool bar, which moves with
        // the panel, so the limit is measured from the bar's present place.
        EXPECT_GE(Form::topTwips(f->picOpeMsg), px(Form::topTwips(f->picTools) + 900));
        EXPECT_EQ(ControlsUnder(f, f->picOpeMsg), QStringList()) << ControlsUnder(f, f->picOpeMsg).join(' ').toStdString();
        EXPECT_EQ(GetUserSetting(kind), QString::fromLatin1(c.after));
        // The counter is looked at when a window opens, so each case needs a new one.
        Forms::unload(kEditorWindow);
    }
}

TEST_F(EditorWindowTest, TheAutoShownTutorialPlaysTheEditorsMovieByTheClock)
{
    // A clock moved by hand, so the frame reached depends on the numbers here and not on how fast
    // the test runs.
    struct Clock : MovieClock {
        qint64 now() const override { return ms; }
        qint64 ms = 1000;
    } clock;
    // An empty counter makes the panel open by itself; the test never presses cmdOpenTeach.
    ASSERT_TRUE(SetUserSetting(2, QString()));
    frm网店网页装修* f = openEditor(QStringLiteral("2"));
    ASSERT_NE(f, nullptr);
    MoviePlayer* movie = f->teachpicTeach->movie();
    ASSERT_EQ(movie->TotalFrames(), 2170);
    movie->setClock(&clock);
    clock.ms += 5000;
    movie->tick();
    // 5000 ms lead to frame 60, which is 12 frames a second.
    EXPECT_EQ(movie->FrameNum(), 60);
    f->teachpicTeach->teachTimer1_Timer();
    EXPECT_EQ(f->teachpicTeach->findChild<QLabel*>(QStringLiteral("teachlabPofPS"))->text(), QStringLiteral("1/15(页)"));
    // 2169 is the last frame when counting from 0. 60 / 2169 * 10485 is about 290.04, rounded down
    // to 290, and with the offset of 71 the knob stands at 361.
    EXPECT_EQ(f->teachpicTeach->knob()->Left(), std::floor(60.0 / 2169 * 10485) + 71);

    // What the movie area shows is that frame's own picture.
    std::optional<Movie> file = Movie::fromFile(QStringLiteral(VELMORA_SOURCE_DIR "/resources/divi.dll"));
    ASSERT_TRUE(file);
    const QImage picture = file->decodePicture(file->pictureOf(60));
    // Equal sizes are needed for the comparison below, which goes pixel by pixel and allows no
    // scaling.
    ASSERT_EQ(movie->size(), picture.size());
    QImage shown(movie->size(), QImage::Format_RGB32);
    QPainter painter(&shown);
    movie->drawMovie(painter, shown.rect());
    // The painter has to finish before the image is read.
    painter.end();
    // QImage also compares the format, so the decoded picture is brought to the format of the
    // painted one first.
    EXPECT_EQ(shown, picture.convertToFormat(QImage::Format_RGB32));
    // Unloaded here while the local clock still exists, because the player was given its address
    // and TearDown runs only after the clock is gone.
    Forms::unload(kEditorWindow);
}
