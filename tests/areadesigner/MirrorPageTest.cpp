// The mirror dialog's rules without the service: what the filing filter takes
// out of the own domain and filing number, the mirror page against a
// hand-written one, the proposed file names, and the save that never loses
// the member's existing file; then the dialog's refusals and saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

#include "TestSupport.h"
#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/MirrorPage.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/text/CodePage.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

// Checks the mirror dialog in two layers. MirrorRulesTest calls the filter, the page builder, the
// name proposal and the file writer directly; MirrorDialogTest loads the form and reaches the same
// rules through its boxes, options and buttons. Both set ServiceDomain to one value, because the
// page names the member's address under it and is compared byte for byte with one golden file. The
// dialog fixture also fills the login and site globals before loading the form.
const QString kMirrorDialog = QStringLiteral("frm导出网站文件");

class MirrorRulesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
    }
};

TEST_F(MirrorRulesTest, FilingFilterTakesOutBlanksAndTheServicesOwnNames)
{
    // Matches are cut out wherever they stand and the rest is joined up:
    // "shop.velmora.localhost:8710" keeps "shop." with its dot, and a filing number loses 26008710
    // from its middle. The name and the digits are also matched in full-width form. An entry made
    // only of such parts ends up empty, which the dialog then refuses.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"www.my shop .com", "www.myshop.com"},
        {"velmora.localhost:8710", ""},
        {"shop.velmora.localhost:8710", "shop."},
        {"shop.velmora_localhost:8710", "shop."},
        {"shop.velmora。localhost:8710", "shop."},
        // Blanks go first, so a domain broken by one is still found.
        {"velmora.local host:8710", ""},
        {"京ICP备26008710号", "京ICP备号"},
        {"京ICP备２６００８７１０号", "京ICP备号"},
        {"ｖｅｌｍｏｒａ.com", ".com"},
        {"26008710", ""},
        {"２６００８７１０ ", ""},
        // Case-sensitive: only the spellings above are taken out.
        {"VELMORA.LOCALHOST:8710", "VELMORA.LOCALHOST:8710"},
        {"ＶＥＬＭＯＲＡ.com", "ＶＥＬＭＯＲＡ.com"},
        {"京ICP备12345678号-1", "京ICP备12345678号-1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilingFilter(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

TEST_F(MirrorRulesTest, MirrorPageMatchesTheHandWrittenOneInGbk)
{
    // Compared as encoded bytes, so a change of encoding, line ends or spacing fails as much as a
    // change of wording.
    EXPECT_EQ(CodePage::encode(MirrorPageHtml(QStringLiteral("abcd"))),
              readFileBytes(TEST_FILE("golden/mirror-abcd.html")));
}

TEST_F(MirrorRulesTest, ProposedNames)
{
    // Options 0 to 3 have fixed names and ignore the other-name text, even when it is filled.
    // Option 4 takes that text without its outer blanks, so blanks alone propose an empty name.
    const struct {
        int selected;
        const char* other;
        const char* proposed;
    } cases[] = {
        {0, "mine.htm", "default.htm"}, {1, "", "default.html"},   {2, "", "index.htm"},
        {3, "mine.htm", "index.html"},  {4, " mine.htm ", "mine.htm"}, {4, "   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedMirrorName(c.selected, QString::fromUtf8(c.other)), QString::fromUtf8(c.proposed))
            << c.selected << " " << c.other;
}

TEST_F(MirrorRulesTest, AnExistingFileIsReplacedWhole)
{
    const QString path = dataPath("site/index.html");
    QDir().mkpath(dataPath("site"));
    // Far longer than the new page, so overwriting in place without shortening the file would
    // leave a tail of x behind.
    writeFileBytes(path, QByteArray(4000, 'x'));
    ASSERT_TRUE(WriteMirrorPage(path, QStringLiteral("新页")));
    // The two characters as GBK, two bytes each: the file shrinks from 4000 bytes to 4.
    EXPECT_EQ(readFileBytes(path), QByteArray("\xD0\xC2\xD2\xB3"));
    // Also shows that no temporary file is left beside the page.
    EXPECT_EQ(QDir(dataPath("site")).entryList(QDir::Files), QStringList{QStringLiteral("index.html")});
}

TEST_F(MirrorRulesTest, ASaveThatCannotFinishKeepsTheOldFile)
{
    const QString path = dataPath("site/index.html");
    QDir().mkpath(dataPath("site"));
    writeFileBytes(path, "old page");
    // A file-size limit stands in for a full disk: the write stops with an
    // error instead of a signal.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error that WriteMirrorPage can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept in a variable and checked later: the limit holds for the whole process, so it is lifted
    // before anything else has to write.
    const bool written = WriteMirrorPage(path, MirrorPageHtml(QStringLiteral("abcd")));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // The old eight bytes must survive whole, neither cut short nor mixed with the first bytes of
    // the new page.
    EXPECT_EQ(readFileBytes(path), QByteArray("old page"));
    EXPECT_EQ(QDir(dataPath("site")).entryList(QDir::Files), QStringList{QStringLiteral("index.html")});
    // A missing folder is reported as a failed save as well.
    EXPECT_FALSE(WriteMirrorPage(dataPath("no/such/folder/index.html"), QStringLiteral("x")));
}

// The dialog opened as the builder opens it, without the service.
class MirrorDialogTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
        Forms::resetForTests();
        RegisterAreaDesignerForms();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        // Sized before use, since entry 12 is assigned next. That entry is the sub-domain the
        // saved page is built for.
        LoginInfo = QStringList(16, QString());
        LoginInfo[12] = QStringLiteral("abcd");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        // One row per version; the rows must reach at least field 337 for the assignments below.
        SiteInfo = MakeTable(4, kSiteFields);
        // Filled before the form is loaded, because the boxes show these values on opening. Only
        // the working version is set, so the text seen there comes from version 0.
        SiteInfo[WorkingVersion][336] = QStringLiteral("myshop.com");
        SiteInfo[WorkingVersion][337] = QStringLiteral("京ICP备12345678号");
        DialogResult = 0;
        MsgBox::clear();
        FileDialog::clear();
        dialog = Forms::load(kMirrorDialog);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        ResetSiteModel();
        FileDialog::clear();
        DataRootTest::TearDown();
    }
    template <class T>
    T* control(const QString& name)
    {
        return Forms::find<T>(kMirrorDialog, name);
    }
    // Looked up as QAbstractButton, so the same helper serves push buttons and the radio options.
    void click(const QString& name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    void type(const char* box, const QString& text)
    {
        QLineEdit* edit = control<QLineEdit>(QString::fromUtf8(box));
        // Typed through the box's own editing (keyClicks takes ASCII only).
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    }

    // Loaded through Forms, which also drops it in TearDown; the fixture does not delete it.
    Form* dialog = nullptr;
};

TEST_F(MirrorDialogTest, OpensWithTheStoredDomainAndTheFirstName)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导出网站镜像文件"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtDomainName"))->text(), QStringLiteral("myshop.com"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtBA"))->text(), QStringLiteral("京ICP备12345678号"));
    const QStringList captions = {"default.htm", "default.html", "index.htm", "index.html", "其它名称："};
    for (int i = 0; i < 5; ++i) {
        auto* option = control<QRadioButton>(QStringLiteral("optFileName(%1)").arg(i));
        // Stops before the null pointer would be used in the next two checks.
        ASSERT_NE(option, nullptr) << i;
        EXPECT_EQ(option->text(), captions[i]);
        EXPECT_EQ(option->isChecked(), i == 0) << i;
    }
    EXPECT_TRUE(control<QWidget>(QStringLiteral("picNetToService"))->isHidden());
}

TEST_F(MirrorDialogTest, EmptyAfterTheFilterIsRefusedBeforeAnythingChanges)
{
    // A copy of the whole table, so a change to any field of any version is noticed, not just to
    // the two edited ones.
    const Table before = SiteInfo;
    // One of the two entries is empty after filtering in each case: blanks alone, the digits
    // 26008710, or the service's own address. The boxes keep the filtered text although the store
    // is refused, so "26008710" leaves an empty filing box.
    const struct {
        const char* domain;
        const char* filing;
        const char* domainShown;
        const char* filingShown;
    } cases[] = {
        {"  ", "京ICP备12345678号", "", "京ICP备12345678号"},
        {"myshop.com", "26008710", "myshop.com", ""},
        {"velmora.localhost:8710", "京ICP备1号", "", "京ICP备1号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        MsgBox::clear();
        type("txtDomainName", QString::fromUtf8(c.domain));
        type("txtBA", QString::fromUtf8(c.filing));
        click(QStringLiteral("cmdShowBAInfo"));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误：顶级域名或备案号不能为空，请填写完整后再继续..."));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtDomainName"))->text(), QString::fromUtf8(c.domainShown));
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtBA"))->text(), QString::fromUtf8(c.filingShown));
        EXPECT_EQ(SiteInfo, before);
        EXPECT_EQ(DialogResult, 0);
    }
}

TEST_F(MirrorDialogTest, SavesThePageUnderTheChosenName)
{
    const QByteArray golden = readFileBytes(TEST_FILE("golden/mirror-abcd.html"));
    const struct {
        int option;
        const char* other;
        const char* proposed;
    } cases[] = {
        {0, "", "default.htm"}, {1, "", "default.html"}, {2, "", "index.htm"},
        {3, "", "index.html"},  {4, " home.htm ", "home.htm"}, {4, "", ""},
    };
    QDir().mkpath(dataPath("out"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        FileDialog::clear();
        MsgBox::clear();
        click(QStringLiteral("optFileName(%1)").arg(c.option));
        type("txtOtherName", QString::fromUtf8(c.other));
        // A new path for each case, page1.html to page6.html, so a file saved by an earlier case
        // cannot satisfy the comparison. It also shows that the page goes where the file dialog
        // answers, whatever name was proposed.
        const QString path = dataPath(QStringLiteral("out/page%1.html").arg(++n));
        FileDialog::queueAnswer(path);
        click(QStringLiteral("cmdSaveMirroFile"));
        ASSERT_EQ(FileDialog::requests().size(), 1);
        const FileDialog::Request r = FileDialog::requests().first();
        // " home.htm " is proposed trimmed. An empty other name still opens the file dialog, with
        // no name proposed.
        EXPECT_EQ(r.fileName, QString::fromUtf8(c.proposed));
        EXPECT_EQ(r.filter, QStringLiteral("HTML 文件(*.html;*.htm)|*.html;*.htm|所有文件(*.*)|*.*"));
        EXPECT_EQ(r.kind, FileDialog::Request::Save);
        EXPECT_EQ(readFileBytes(path), golden);
        EXPECT_TRUE(MsgBox::shown().isEmpty());
    }
    EXPECT_EQ(DialogResult, 0);
}

TEST_F(MirrorDialogTest, CancelWritesNothingAndAFailedSaveSaysSo)
{
    QDir().mkpath(dataPath("out"));
    click(QStringLiteral("cmdSaveMirroFile"));  // no answer queued: cancelled
    // The file dialog was really asked for, so the empty folder is due to the cancel and not to a
    // click that did nothing.
    EXPECT_EQ(FileDialog::requests().size(), 1);
    EXPECT_TRUE(QDir(dataPath("out")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    // The folder does not exist, so the write fails and the dialog has to turn that into a
    // message.
    FileDialog::queueAnswer(dataPath("missing/folder/index.html"));
    click(QStringLiteral("cmdSaveMirroFile"));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试..."));
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
}

TEST_F(MirrorDialogTest, QuitUnloads)
{
    click(QStringLiteral("cmdQuti"));
    EXPECT_FALSE(Forms::isLoaded(kMirrorDialog));
    // Still the 0 from SetUp: quitting without a store gives the opener no reason to rebuild the
    // footer.
    EXPECT_EQ(DialogResult, 0);
}

}  // namespace
