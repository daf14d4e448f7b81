// The mirror dialog's own domain and filing number published through the
// stand-in: stored and cleared, accepted and refused, with the versions as
// the dialog leaves them (version 2 never brought up), the opener's footer
// and the mirror page addressed at the member's registered sub-domain.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "areadesigner/AreaDesignerForms.h"
#include "localservice/SiteStore.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/text/CodePage.h"
#include "platform/web/WebView.h"
#include "site/Footer.h"
#include "site/SiteDownload.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

using localservice::Fault;

namespace {

// Drives the mirror dialog with real clicks and inserted text while a test service answers, so a
// store or clear runs from the boxes through SiteInfo to the service's own record. The tests share
// global state: the versions in SiteInfo, DialogResult, and the recorded message boxes and file
// dialogs. A test opens the dialog with open(), acts on it, and compares that state with the
// request log and the stored site. Fields 336 and 337 hold the domain and the filing number. SetUp
// downloads the site before a test indexes SiteInfo.
const QString kMirror = QStringLiteral("frm导出网站文件");

class MirrorPublishTest : public DemoServiceTest {
protected:
    MirrorPublishTest() : DemoServiceTest(QStringLiteral("abcd")) {}
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone; the wrapper
        // makes this one stop too instead of going on without a service.
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        RegisterAreaDesignerForms();
        ASSERT_TRUE(DownloadSite());
        // The download above leaves its own requests in the log. Clearing them lets a test count
        // from zero and claim that nothing was sent.
        service->requestLog().clear();
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        FileDialog::clear();
        DemoServiceTest::TearDown();
    }
    // What the builder's mirror button does before the dialog; the dialog is
    // left open for the test to drive.
    void open()
    {
        // Reset first, so a 99 seen later was set during this run of the dialog and is not left
        // over from an earlier one.
        DialogResult = 0;
        Form* dialog = Forms::load(kMirror);
        // A failure here leaves open() but not the calling test, which carries on with its next
        // line.
        ASSERT_NE(dialog, nullptr);
        dialog->show();
    }
    // ... and after it.
    void close()
    {
        click("cmdQuti");
        // The dialog leaves 99 after an accepted store or clear and 0 otherwise, so page 33 is
        // rebuilt only when the published version has changed.
        if (DialogResult == 99)
            CreateFootHtml(33, PublishVersion);
    }
    QLineEdit* box(const char* name) { return Forms::find<QLineEdit>(kMirror, QString::fromUtf8(name)); }
    void click(const char* name)
    {
        QTest::mouseClick(Forms::find<QAbstractButton>(kMirror, QString::fromUtf8(name)), Qt::LeftButton);
    }
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = box(name);
        // Typed through the box's own editing (keyClicks takes ASCII only).
        edit->setFocus();
        // With everything selected, the insert replaces the old content instead of adding to it.
        edit->selectAll();
        edit->insert(text);
    }
    // Keeps the log entries containing "UploadWebsite"; other requests do not disturb the count.
    QStringList uploads() { return service->requestLog().subjects().filter("UploadWebsite"); }
    QStringList storedSite()
    {
        // Reads what the service holds, not the client's SiteInfo, so a change made only locally
        // does not pass for a published one.
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        // A member without a stored site gives an empty list. mid(336, 2) of that is empty too,
        // and so differs from a pair of empty strings.
        const Table t = s.exists ? ParseTable(QStringLiteral("SiteInfo"), s.recordText) : Table{};
        return t.isEmpty() ? QStringList{} : t.first();
    }
    // Fields 336 and 337 of one version.
    static QStringList filing(int version) { return {SiteInfo[version][336], SiteInfo[version][337]}; }
    // Takes six strings, domain then filing number for versions 0, 1 and 2. Version v reads
    // entries 2v and 2v+1, so version 1 gets entries 2 and 3; a shorter list would be indexed past
    // its end.
    void setFiling(const QStringList& versions0to2)
    {
        for (int v : {WorkingVersion, PublishVersion, AcceptedVersion}) {
            SiteInfo[v][336] = versions0to2[2 * v];
            SiteInfo[v][337] = versions0to2[2 * v + 1];
        }
    }
};

TEST_F(MirrorPublishTest, StoreAndClearAreAcceptedWithoutBringingUpVersionTwo)
{
    // Version 2 gets values of its own, so a publish that also copied into it would show.
    setFiling({"old.com", "旧备案号", "old.com", "旧备案号", "accepted.com", "已接受"});
    open();
    // The filter drops the blanks and the service's name but keeps the dots on both sides of it: "
    // my shop.<name>.com " becomes "myshop..com".
    type("txtDomainName", QStringLiteral(" my shop.") + ServiceDomainName() + QStringLiteral(".com "));
    type("txtBA", QStringLiteral("京ICP备12345678号"));
    click("cmdShowBAInfo");

    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("网站备案信息提交成功！"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    // The box itself is rewritten with the filtered text, so the member sees what was stored.
    EXPECT_EQ(box("txtDomainName")->text(), QStringLiteral("myshop..com"));
    const QStringList stored = {QStringLiteral("myshop..com"), QStringLiteral("京ICP备12345678号")};
    EXPECT_EQ(filing(WorkingVersion), stored);
    EXPECT_EQ(filing(PublishVersion), stored);
    EXPECT_EQ(filing(AcceptedVersion), (QStringList{"accepted.com", "已接受"}));
    EXPECT_EQ(SiteInfo[WorkingVersion][kPublishStateField], QStringLiteral("2"));
    EXPECT_EQ(DialogResult, 99);
    EXPECT_EQ(storedSite().mid(336, 2), stored);
    EXPECT_TRUE(Forms::find<QWidget>(kMirror, QStringLiteral("picNetToService"))->isHidden());
    // Set VELMORA_SCREENSHOT_DIR to keep a picture of the dialog there.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        EXPECT_TRUE(Forms::loaded(kMirror)->grab().save(QDir(shots).filePath("mirror-dialog.png")));
    }

    // Clearing asks nothing and leaves the boxes as they are.
    MsgBox::clear();
    click("cmdDelBAInfo");
    // The log was not cleared after the store, so two means one upload for the store and one for
    // the clear.
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("删除网站备案信息成功！"));
    // One box in all: the success message, with no question before it.
    EXPECT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(filing(WorkingVersion), (QStringList{"", ""}));
    EXPECT_EQ(filing(PublishVersion), (QStringList{"", ""}));
    EXPECT_EQ(filing(AcceptedVersion), (QStringList{"accepted.com", "已接受"}));
    EXPECT_EQ(storedSite().mid(336, 2), (QStringList{"", ""}));
    EXPECT_EQ(box("txtDomainName")->text(), QStringLiteral("myshop..com"));
    EXPECT_EQ(DialogResult, 99);
    EXPECT_TRUE(Forms::isLoaded(kMirror));
}

TEST_F(MirrorPublishTest, TheOpenerRebuildsTheFooterFromVersionOne)
{
    open();
    type("txtDomainName", QStringLiteral("myshop.com"));
    type("txtBA", QStringLiteral("京ICP备12345678号"));
    click("cmdShowBAInfo");
    // Removed so that the page read below can only have been written by close(). Had the store not
    // left 99, close() would skip the rebuild and the checks would find no footer.
    QFile::remove(SitePagePath(QStringLiteral("33")));
    close();
    EXPECT_FALSE(Forms::isLoaded(kMirror));
    const QString footer = CodePage::decode(readFileBytes(SitePagePath(QStringLiteral("33"))));
    EXPECT_TRUE(footer.contains(QStringLiteral(">myshop.com</a> 备案号:"))) << footer.toStdString();
    EXPECT_TRUE(footer.contains(QStringLiteral(">京ICP备12345678号</a>")));
}

TEST_F(MirrorPublishTest, ARefusedPublishPutsBackWhatVersionOneHeld)
{
    const struct {
        const char* what;
        const char* button;
    } cases[] = {{"store", "cmdShowBAInfo"}, {"clear", "cmdDelBAInfo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three versions differ, so the values found afterwards show which version they were
        // restored from.
        setFiling({"working.com", "工作中", "old.com", "旧备案号", "accepted.com", "已接受"});
        // An accepted publish sets this field to "2"; starting from "1" shows that a refused one
        // leaves the state alone.
        SiteInfo[WorkingVersion][kPublishStateField] = QStringLiteral("1");
        const QStringList storedBefore = storedSite().mid(336, 2);
        service->faults().add(Fault{Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
        MsgBox::clear();
        open();
        type("txtDomainName", QStringLiteral("new.com"));
        type("txtBA", QStringLiteral("新备案号"));
        click(c.button);

        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("遇到错误,请您稍后再试..."));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        // Versions 0 and 1 take what version 1 held before the command.
        EXPECT_EQ(filing(WorkingVersion), (QStringList{"old.com", "旧备案号"}));
        EXPECT_EQ(filing(PublishVersion), (QStringList{"old.com", "旧备案号"}));
        EXPECT_EQ(filing(AcceptedVersion), (QStringList{"accepted.com", "已接受"}));
        EXPECT_EQ(SiteInfo[WorkingVersion][kPublishStateField], QStringLiteral("1"));
        EXPECT_EQ(DialogResult, 0);
        EXPECT_EQ(storedSite().mid(336, 2), storedBefore);
        EXPECT_EQ(box("txtDomainName")->text(), QStringLiteral("new.com"));
        EXPECT_EQ(box("txtBA")->text(), QStringLiteral("新备案号"));
        EXPECT_TRUE(Forms::isLoaded(kMirror));
        // The fault and the open dialog would otherwise carry over into the next case, which loads
        // a new dialog through open().
        service->faults().clear();
        Forms::unload(kMirror);
    }
}

// The site holds no filing information: clearing changes nothing there, so
// nothing is sent and the member is told so, never that it was deleted.
TEST_F(MirrorPublishTest, ClearingWhenNothingIsStoredSendsNothingAndSaysSo)
{
    setFiling({"", "", "", "", "", ""});
    open();
    click("cmdDelBAInfo");
    EXPECT_TRUE(uploads().isEmpty());
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, SiteUnchangedMessage());
    // With DialogResult still 0 the opener would not rebuild the footer either.
    EXPECT_EQ(DialogResult, 0);
}

TEST_F(MirrorPublishTest, TheMirrorPageShowsTheRegisteredSubDomain)
{
    open();
    const QString path = dataPath("out/default.htm");
    QDir().mkpath(dataPath("out"));
    writeFileBytes(path, "the member's old page");
    // Queued before the click, because the file dialog is asked for while the click is being
    // handled.
    FileDialog::queueAnswer(path);
    click("cmdSaveMirroFile");
    EXPECT_EQ(FileDialog::requests().first().fileName, QStringLiteral("default.htm"));
    const QString page = CodePage::decode(readFileBytes(path));
    EXPECT_TRUE(page.contains(QStringLiteral("<frame src=\"http://www.abcd") + ServiceDomain + QStringLiteral("\" ")))
        << page.toStdString();
    // Saving the page is purely local: it sends no request, and it does not report a publish
    // through DialogResult.
    EXPECT_TRUE(service->requestLog().subjects().isEmpty());
    EXPECT_EQ(DialogResult, 0);
}

TEST_F(MirrorPublishTest, WhileTheBuilderOffersTheSubDomainBoxNothingIsSent)
{
    // The builder still shows its entry box: no sub-domain to publish to.
    Forms::registerForm(QStringLiteral("frm网店官网"), [] {
        // A minimal builder form: having a loaded form of this name with a txtDomainName box is
        // enough to make the publish refuse.
        auto* f = new Form(QStringLiteral("frm网店官网"));
        (new QLineEdit(f))->setObjectName(QStringLiteral("txtDomainName"));
        return f;
    });
    Forms::load(QStringLiteral("frm网店官网"));
    // Only version 1 is filled. Finding old.com in version 0 afterwards therefore proves that it
    // was put back from version 1, not just left unchanged.
    setFiling({"", "", "old.com", "旧备案号", "", ""});
    open();
    type("txtDomainName", QStringLiteral("myshop.com"));
    type("txtBA", QStringLiteral("京ICP备12345678号"));
    click("cmdShowBAInfo");

    EXPECT_TRUE(uploads().isEmpty());
    QStringList texts;
    for (const MsgBox::Shown& m : MsgBox::shown())
        texts << m.text;
    // Told once, by the publish: the dialog adds no failure box of its own.
    EXPECT_EQ(texts, QStringList{QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。")});
    EXPECT_EQ(filing(WorkingVersion), (QStringList{"old.com", "旧备案号"}));
    EXPECT_EQ(filing(PublishVersion), (QStringList{"old.com", "旧备案号"}));
    EXPECT_EQ(DialogResult, 0);
}

}  // namespace
