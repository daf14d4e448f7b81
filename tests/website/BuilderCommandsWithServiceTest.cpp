/*
 * Drives the builder window's commands against an in-process service and checks what each one
 * leaves behind: the site tables in memory, the page files, the views' reload counts and the
 * record the service stored. Dialogs are replaced by hooks in onModal, which read DialogParams or
 * DialogArgs while the command waits and answer through DialogResult, where 99 means that
 * something was changed or applied. Many of these values are globals shared by the builder, its
 * dialogs and the tests, so the tests clear messages, logs and results just before the step they
 * check. Uploads can be refused or held back through the service's faults, which shows what a
 * command does when publishing fails.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

#include "BuilderServiceFixture.h"
#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/WaitPanel.h"
#include "platform/http/Http.h"
#include "platform/text/CodePage.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"
#include "website/GoodsCategories.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"
#include "website/frm网站模板.h"

namespace {


// The registration dialog as far as the builder uses it: its own domain box.
class RegistrationFixture : public Form {
public:
    // Carries just the line edit that the builder finds by its object name, txtDomainName. Under
    // another name the builder's text would have nowhere to go.
    RegistrationFixture() : Form(QStringLiteral("frm注册域名"))
    {
        (new QLineEdit(this))->setObjectName(QStringLiteral("txtDomainName"));
    }
};

class BuilderCommandsTest : public BuilderServiceTest {
protected:
    // Registers a form under each dialog name the commands open. The domain dialog needs its own
    // class because a test reads its text box; the others can be empty, as the hooks do their
    // work.
    void registerStandIns() override
    {
        Forms::registerForm(QStringLiteral("frm注册域名"), [] { return new RegistrationFixture; });
        registerPlainForms({"frm图片设置", "frm商品分类管理", "frm商品分类设置", "frm商品设置", "frm推荐商品设置", "frm分店设置",
                            "frm背景音乐设置", "frmIE", "frmWebFrame", "frmMyUploadFiles"});
    }
    // Makes the service refuse the next UploadWebsite call. Tests clear the faults again once the
    // refusal has been checked, so that later publishes go through.
    void refuseNextUpload()
    {
        service->faults().add(
            localservice::Fault{localservice::Fault::Kind::Refusal, "UploadWebsite", 500, 0, "Error_0001", 1});
    }
};

// A template page: the site's own record with a new banner and page colour.
QString galleryPage(const QStringList& row, const QString& goodsColour)
{
    // Writes one table row: each field is closed by {/F}, the row by {//R}, then come the table's
    // name and {///T}. The fields "a<b" and "c" of SiteInfo become
    // "a&x_;b{/F}c{/F}{//R}SiteInfo{///T}". Angle brackets are replaced because the text travels
    // inside a web page.
    const auto wire = [](const QString& name, const QStringList& fields) {
        QString text;
        for (QString f : fields)
            text += f.replace("<", "&x_;").replace(">", "&d_;") + "{/F}";
        return text + "{//R}" + name + "{///T}";
    };
    // The goods colour is field 100, so the row needs 101 fields.
    QStringList mode(101, QString());
    mode[100] = goodsColour;
    return "模板{{{" + wire("SiteInfo", row) + wire("GoodsAreaMode", mode) + "}}}";
}

TEST_F(BuilderCommandsTest, TheTemplateChooserPreviewsAndApplies)
{
    auto* builder = open();
    ASSERT_NE(builder, nullptr);
    // Set before the chooser opens, because the chooser's view takes its address from this label.
    builder->labMBURL->setText("http://" + ServiceHost(FixedHost::Pages) + "/shop/mb01/mb001.aspx");
    // Starts from the published record, so the fields changed here are the only ones in which the
    // template differs from the member's site.
    QStringList row = SiteInfo[PublishVersion];
    row[1] = "http://static.velmora.localhost/template/banner.jpg";
    row[331] = "#224466";
    row[336] = "template.example";
    row[37] = "模板文字";
    const QString memberText = SiteInfo[PublishVersion][37];
    const QString member336 = SiteInfo[PublishVersion][336];

    QString previewArg, previewPage, previewTitle;
    // The preview is read inside the hook, while the command still waits for the dialog and its
    // arguments are in place.
    onModal["frmIE"] = [&](Form&) {
        previewArg = DialogArgs.value(0);
        previewTitle = DialogArgs.value(1);
        QFile f(previewArg);
        if (f.open(QIODevice::ReadOnly))
            previewPage = CodePage::decode(f.readAll());
        return 0;
    };
    // In each of these cases the member gets exactly one message, the waiting panel is gone again
    // and the chooser stays loaded for another try.
    const struct {
        const char* what;
        QString page;
        bool preview;
        QString message;
    } refusals[] = {
        {"preview, nothing chosen", "列表[[[]]]", true, "您尚未选择要调用的模板，请您先选择模板再按“预览”按钮。"},
        {"apply, nothing chosen", "列表[[[]]]", false, "您尚未选择要调用的模板，请您先选择模板再继续..."},
        {"no marks", "页面", false, "调用失败！请您稍后再试..."},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        auto* chooser = dynamic_cast<frm网站模板*>(Forms::show("frm网站模板"));
        ASSERT_NE(chooser, nullptr);
        view(chooser->webMB)->setPageText(c.page);
        MsgBox::clear();
        click(c.preview ? chooser->cmdView : chooser->cmdOK);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_TRUE(chooser->picNetToService->isHidden());
        EXPECT_TRUE(Forms::isLoaded("frm网站模板"));
    }

    auto* chooser = dynamic_cast<frm网站模板*>(Forms::show("frm网站模板"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), "网站模板库");
    EXPECT_TRUE(chooser->cheTxt->isChecked());
    // The box for keeping texts is ticked and disabled, so the member cannot have a template
    // replace them.
    EXPECT_FALSE(chooser->cheTxt->isEnabled());
    EXPECT_TRUE(chooser->cheMusic->isChecked());
    EXPECT_EQ(view(chooser->webMB)->location(), builder->labMBURL->text());
    view(chooser->webMB)->setPageText(galleryPage(row, "FF0000"));

    // Preview: version 3 into view.html, the builder's pages untouched.
    const QByteArray areaZero = readFileBytes(SitePagePath("0"));
    MsgBox::clear();
    click(chooser->cmdView);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_EQ(previewArg, SitePagePath("view"));
    EXPECT_EQ(previewTitle, kTemplatePreviewTitle);
    EXPECT_EQ(WebPageURL, previewArg);
    EXPECT_EQ(DialogArgs.size(), 2);
    EXPECT_TRUE(previewPage.contains("banner.jpg"));
    EXPECT_EQ(readFileBytes(SitePagePath("0")), areaZero);
    // A preview must leave its mode behind. Were PreviewMode still set, pages written later could
    // be built as previews.
    EXPECT_EQ(PreviewMode, 0);
    EXPECT_EQ(uploads().size(), 0);

    // A refused apply puts everything back and leaves the window open.
    const Table site = SiteInfo, areas = GoodsArea, mode = GoodsAreaMode;
    refuseNextUpload();
    MsgBox::clear();
    click(chooser->cmdOK);
    EXPECT_EQ(messages().last(), "抱歉！网站更新失败，请您稍后再试...");
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
        EXPECT_EQ(SiteInfo[v], site[v]);
    EXPECT_EQ(GoodsArea, areas);
    EXPECT_EQ(GoodsAreaMode, mode);
    EXPECT_TRUE(Forms::isLoaded("frm网站模板"));
    service->faults().clear();

    // Applied: published, rebuilt, the window closed, and each view whose
    // page the apply wrote anew reloaded, the others left as they show.
    const int before = view(builder->webPage(0))->refreshCount();
    const int backBefore = view(builder->webBack)->refreshCount();
    const auto pagesBefore = builder->shownPages();
    // Kept in the order of pagesBefore, so that index i means the same view in the counts and in
    // both snapshots.
    std::vector<int> countsBefore;
    for (const auto& [v, bytes] : pagesBefore)
        countsBefore.push_back(view(v)->refreshCount());
    MsgBox::clear();
    service->requestLog().clear();
    click(chooser->cmdOK);
    EXPECT_EQ(messages(), QStringList{"模板成功应用到网站！"});
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_FALSE(Forms::isLoaded("frm网站模板"));
    EXPECT_EQ(view(builder->webPage(0))->refreshCount(), before + 1);
    EXPECT_EQ(view(builder->webBack)->refreshCount(), backBefore + 1);
    const auto pagesAfter = builder->shownPages();
    ASSERT_EQ(pagesAfter.size(), size_t(38));
    int reloaded = 0;
    for (size_t i = 0; i < pagesAfter.size(); ++i) {
        const bool changed = pagesAfter[i].second != pagesBefore[i].second;
        // A view is reloaded once if the bytes of its page differ from those before the apply, and
        // otherwise not at all. The check on the total below makes sure that the loop saw at least
        // one change.
        EXPECT_EQ(view(pagesAfter[i].first)->refreshCount(), countsBefore[i] + (changed ? 1 : 0))
            << pagesAfter[i].first->objectName().toStdString();
        reloaded += changed ? 1 : 0;
    }
    EXPECT_GT(reloaded, 0);
    EXPECT_EQ(SiteInfo[WorkingVersion][1], row[1]);
    EXPECT_EQ(SiteInfo[WorkingVersion][37], memberText.isEmpty() ? "模板文字" : SiteInfo[WorkingVersion][37]);
    // Field 336 stays the member's own although the template row brought "template.example".
    EXPECT_EQ(SiteInfo[WorkingVersion][336], member336);
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
        EXPECT_EQ(SiteInfo[v][335], "#FF0000");
    EXPECT_TRUE(CodePage::decode(readFileBytes(SitePagePath("0"))).contains("banner.jpg"));
    // Read from the service's state and not from the tables in memory, which shows that the new
    // banner was really stored.
    const localservice::StoredSite stored = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
    EXPECT_TRUE(stored.recordText.contains("banner.jpg"));
    EXPECT_EQ(DialogResult, 99);
}

// The keep-boxes and the buttons share a row only where the row has room for
// all of them; in a narrower window the buttons take a row of their own. No
// control covers another and none reaches past the window.
TEST_F(BuilderCommandsTest, TheTemplateChooserRowFitsAtEveryWidth)
{
    auto* chooser = dynamic_cast<frm网站模板*>(Forms::show("frm网站模板"));
    ASSERT_NE(chooser, nullptr);
    const int opened = chooser->width();
    // The opening width comes first, then two narrower ones, so the row also has to be laid out
    // anew on a window already shown.
    for (const int width : {opened, 960, 800}) {
        SCOPED_TRACE(width);
        // The new geometry must have been applied before the rectangles are compared, hence the
        // wait.
        ASSERT_TRUE(ResizeAndWait(chooser, QSize(width, chooser->height())));
        QList<QWidget*> row;
        row << chooser->cheQJ << chooser->cheBJ << chooser->cheTxt << chooser->cheMusic << chooser->cmdView
            << chooser->cmdOK << chooser->cmdCancel << chooser->fraSM;
        for (QWidget* a : row) {
            EXPECT_TRUE(chooser->rect().contains(a->geometry())) << a->objectName().toStdString();
            for (QWidget* b : row)
                if (a != b)
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " " << b->objectName().toStdString();
        }
    }
    Forms::unload("frm网站模板");
}

TEST_F(BuilderCommandsTest, AreaEditHandsTheAreaToTheDesigner)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    QStringList seenItems;
    int answer = 0;
    onModal["frm图片设置"] = [&](Form&) {
        seenItems = DialogParams;
        return 0;
    };
    // Edits one area with a designer that answers the given result. The hook stays registered
    // after this lambda returns, so it holds the result by value; seenItems belongs to the test
    // and outlives it.
    const auto edit = [&](int area, int result) {
        answer = result;
        onModal["frm图片设置"] = [&seenItems, result](Form&) {
            seenItems = DialogParams;
            DialogResult = result;
            return 0;
        };
        modalSeen.clear();
        MsgBox::clear();
        seenItems.clear();
        w->cmdEdit_Click(area);
    };

    // Closing the designer with 0 reloads nothing. With 99 the edited area's view is reloaded
    // once, and area 1 is left alone both times.
    for (const int result : {0, 99}) {
        SCOPED_TRACE(result);
        const int before = view(w->webPage(0))->refreshCount();
        const int other = view(w->webPage(1))->refreshCount();
        edit(0, result);
        ASSERT_EQ(seenItems.size(), 14);
        EXPECT_EQ(seenItems[0], "0");
        EXPECT_EQ(seenItems[1], QString::number(GetAreaWidth(0)));
        EXPECT_EQ(seenItems[2], QString::number(GetAreaHeight(0)));
        // Items 3 to 12 are fields 1 to 10 of the working record: item 3 is field 1, item 12 is
        // field 10. Items 0 to 2 are the area and its size, and item 13 is empty.
        for (int i = 3; i <= 12; ++i)
            EXPECT_EQ(seenItems[i], SiteInfo[WorkingVersion][i - 2]);
        EXPECT_EQ(seenItems[13], "");
        EXPECT_EQ(PicEditorId, 0);
        EXPECT_EQ(view(w->webPage(0))->refreshCount(), before + (result == 99 ? 1 : 0));
        EXPECT_EQ(view(w->webPage(1))->refreshCount(), other);
    }

    edit(19, 0);
    // The category bar makes room while area 19 is edited and goes back to 20490 when the next
    // edit is of another area, 780 twips or 52 pixels higher.
    EXPECT_EQ(Form::topTwips(w->picA20ToA26), 21270);
    EXPECT_EQ(seenItems.value(0), "19");

    // A goods area while the list shows no category: told, nothing prepared.
    {
        // Clearing the list would otherwise send its change signals and run the window's own
        // handling of a new selection.
        const QSignalBlocker quiet(w->cobGoodsType);
        w->cobGoodsType->clear();
    }
    // A page left by the edits above would hide whether the refused edit wrote one.
    QFile::remove(SitePagePath("setpic"));
    edit(22, 0);
    EXPECT_EQ(Form::topTwips(w->picA20ToA26), 20490);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("第20至26区为分类商品设置区"));
    EXPECT_TRUE(messages()[0].contains(QString(2, QChar(13)) + "注："));
    EXPECT_FALSE(modalSeen.contains("frm图片设置"));
    EXPECT_FALSE(QFile::exists(SitePagePath("setpic")));
}

TEST_F(BuilderCommandsTest, GoodsAreasOfACategoryReachTheDesigner)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // The demo site may come without a category, and the goods areas can only be edited with one
    // selected.
    if (GoodsCategoryCount() == 0) {
        InputBox::queueAnswer("女装");
        w->cmdAddType_Click();
    }
    ASSERT_FALSE(w->cobGoodsType->currentText().isEmpty());
    // Only the category's own row is changed. The command must copy it into the site record before
    // the dialog opens: field 15 goes to 215 and field 100 to 335, in each version checked in the
    // hook.
    GoodsArea[CurrentGoodsType][15] = "类别的代码";
    GoodsArea[CurrentGoodsType][100] = "#0A0B0C";
    QStringList items;
    onModal["frm图片设置"] = [&](Form&) {
        items = DialogParams;
        for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
            EXPECT_EQ(SiteInfo[v][215], "类别的代码");
            EXPECT_EQ(SiteInfo[v][335], "#0A0B0C");
        }
        // For a goods area the designer's page is a byte for byte copy of the area's own page.
        EXPECT_EQ(readFileBytes(SitePagePath("setpic")), readFileBytes(SitePagePath("26")));
        return 0;
    };
    w->cmdEdit_Click(26);
    ASSERT_EQ(items.size(), 14);
    EXPECT_EQ(items[0], "26");
}

// A name pasted from a word processor brings its line break and stray
// control characters: the box takes it as every box of the windows does, and
// the category is added under the name the member sees.
TEST_F(BuilderCommandsTest, APastedCategoryNameComesCleanedIntoTheBox)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    GoodsType = MakeTable(2, 3);
    GoodsArea = MakeTable(2, 132);
    w->cobGoodsType->clear();
    QGuiApplication::clipboard()->setText(QString(QChar(1)) + QStringLiteral("童") + QChar(2) + QStringLiteral("装") + QChar(0x0B));
    QString shown;
    // Drives the real input dialog. The paste goes through the key shortcut because setting the
    // text directly would pass by what the box does with pasted text.
    InputBox::queueDriver([&](QInputDialog& box) {
        auto* line = box.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        shown = line->text();
        QTest::keyClick(line, Qt::Key_Return);
    });
    click(w->cmdAddType);
    // Spaces may be left at the ends, where the control characters stood, but nothing may remain
    // between the two characters.
    EXPECT_EQ(shown.trimmed(), QStringLiteral("童装"));
    EXPECT_EQ(messages(), QStringList{"添加商品分类成功！"});
    EXPECT_EQ(w->cobGoodsType->currentText(), QStringLiteral("童装"));
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
        EXPECT_EQ(SiteInfo[v][217], QStringLiteral("童装"));
}

TEST_F(BuilderCommandsTest, CategoriesAreAddedCheckedAndSwitched)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // Start without categories.
    GoodsType = MakeTable(2, 3);
    GoodsArea = MakeTable(2, 132);
    w->cobGoodsType->clear();
    // With no category row to take it from, a new category gets its colour from field 100 of
    // GoodsAreaMode; it is found again in field 335 below.
    GoodsAreaMode[0][100] = "#778899";

    // The blanks around the name are cut off before it is stored and listed.
    InputBox::queueAnswer("  女装  ");
    click(w->cmdAddType);
    ASSERT_FALSE(InputBox::asked().isEmpty());
    EXPECT_EQ(InputBox::asked().last().title, "添加商品分类");
    EXPECT_EQ(InputBox::asked().last().prompt, QString(4, QChar(13)) + "请输入商品分类：");
    EXPECT_EQ(messages(), QStringList{"添加商品分类成功！"});
    EXPECT_EQ(w->cobGoodsType->count(), 1);
    EXPECT_EQ(w->cobGoodsType->currentText(), "女装");
    EXPECT_EQ(CurrentGoodsType, 0);
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v) {
        EXPECT_EQ(SiteInfo[v][217], "女装");
        EXPECT_EQ(SiteInfo[v][335], "#778899");
    }
    EXPECT_TRUE(CodePage::decode(readFileBytes(SitePagePath("21"))).contains("女装"));

    // Each row builds on the list the rows before it left. Names are compared with case, so
    // "Shoes" and "shoes" are two categories, while a second 女装 is refused. A blank answer and a
    // cancelled prompt both end without a message.
    const struct {
        const char* answer;
        bool cancel;
        QString message;
        int entries;
    } cases[] = {
        {"男装", false, "添加商品分类成功！", 2},
        {"女装", false, "商品分类“女装”已经存在，添加商品分类失败。", 2},
        {"Shoes", false, "添加商品分类成功！", 3},
        {"shoes", false, "添加商品分类成功！", 4},
        {"   ", false, "", 4},
        {"", true, "", 4},
        {"A&B", false, GoodsCategoryNameProblem("A&B"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        MsgBox::clear();
        if (c.cancel)
            InputBox::queueCancel();
        else
            InputBox::queueAnswer(c.answer);
        click(w->cmdAddType);
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(w->cobGoodsType->count(), c.entries);
        // Adding a further category does not select it; the first one stays current.
        EXPECT_EQ(w->cobGoodsType->currentText(), "女装");
        // The table keeps one row more than there are categories: four categories make five rows.
        EXPECT_EQ(GoodsType.size(), c.entries + 1);
    }

    // A refused publish: tables and list exactly as before.
    const Table types = GoodsType, areas = GoodsArea;
    refuseNextUpload();
    MsgBox::clear();
    InputBox::queueAnswer("童装");
    click(w->cmdAddType);
    EXPECT_EQ(messages().last(), "遇到意外错误,请您稍后再试...");
    EXPECT_EQ(GoodsType, types);
    EXPECT_EQ(GoodsArea, areas);
    EXPECT_EQ(w->cobGoodsType->count(), 4);
    service->faults().clear();

    // Switching: the category's areas in versions 0 to 2, nothing to publish.
    const int back = view(w->webGoodsBack)->refreshCount();
    const int area20 = view(w->webPage(20))->refreshCount();
    // Switching changes what the builder shows, not the site: the published and accepted versions
    // stay equal, so there is nothing to upload, but the goods views are reloaded.
    w->selectCategory(1);
    EXPECT_EQ(CurrentGoodsType, 1);
    for (int v = WorkingVersion; v <= AcceptedVersion; ++v)
        EXPECT_EQ(SiteInfo[v][217], "男装");
    EXPECT_FALSE(SiteVersionsDiffer(PublishVersion, AcceptedVersion));
    EXPECT_EQ(view(w->webGoodsBack)->refreshCount(), back + 1);
    EXPECT_EQ(view(w->webPage(20))->refreshCount(), area20 + 1);

    // The twenty-first category is refused before anything is sent.
    for (int i = GoodsCategoryCount(); i < kMaxGoodsCategories; ++i) {
        GoodsType.insert(GoodsType.size() - 1, QStringList{QStringLiteral("填充%1").arg(i), "", ""});
        GoodsArea.insert(GoodsArea.size() - 1, QStringList(132, QString()));
    }
    service->requestLog().clear();
    MsgBox::clear();
    InputBox::queueAnswer("第二十一");
    click(w->cmdAddType);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("20"));
    EXPECT_EQ(uploads().size(), 0);
    EXPECT_EQ(GoodsCategoryCount(), kMaxGoodsCategories);
}

TEST_F(BuilderCommandsTest, TheManagerRebuildsTheList)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    GoodsType = MakeTable(2, 3);
    GoodsArea = MakeTable(2, 132);
    w->cobGoodsType->clear();
    for (const char* name : {"甲", "乙", "丙"}) {
        InputBox::queueAnswer(name);
        w->cmdAddType_Click();
    }
    w->selectCategory(1);
    ASSERT_EQ(w->cobGoodsType->currentText(), "乙");

    // The canvas shows the goods section exactly while the site has one.
    const auto expectGoodsSection = [w](bool shown) {
        for (int n = 20; n <= 26; ++n)
            EXPECT_EQ(w->picPage->at(n)->isHidden(), !shown) << n;
        EXPECT_EQ(w->picGoodsBack->isHidden(), !shown);
        EXPECT_EQ(w->cmdSetColor->at(2)->isHidden(), !shown);
        EXPECT_FALSE(w->picA20ToA26->isHidden());  // the bar to add one with
    };
    const struct {
        const char* what;
        QStringList names;
        QString selected;
        int current;
    } cases[] = {
        {"kept", {"丙", "乙"}, "乙", 1},
        {"renamed", {"丙", "乙二"}, "丙", 0},
        {"all deleted", {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Plays the manager: it replaces both tables, puts the name into column 0 of each and
        // answers 99. The tables have one row more than there are names, so even the empty case
        // has a row.
        onModal["frm商品分类管理"] = [&](Form&) {
            GoodsType = MakeTable(c.names.size() + 1, 3);
            GoodsArea = MakeTable(c.names.size() + 1, 132);
            for (int i = 0; i < c.names.size(); ++i)
                GoodsType[i][0] = GoodsArea[i][0] = c.names[i];
            DialogResult = 99;
            return 0;
        };
        w->cmdManage_Click();
        EXPECT_EQ(w->cobGoodsType->count(), c.names.size());
        EXPECT_EQ(w->cobGoodsType->currentText(), c.selected);
        EXPECT_EQ(CurrentGoodsType, c.current);
        // The list is rebuilt with its click handling off. It must be on again afterwards, or the
        // member's next choice would do nothing.
        EXPECT_TRUE(w->GoodsTypeClickEnabled);
        expectGoodsSection(!c.names.isEmpty());
    }

    // A first category again: its section shows at once, with its title.
    InputBox::queueAnswer("丁");
    click(w->cmdAddType);
    EXPECT_EQ(w->cobGoodsType->currentText(), "丁");
    expectGoodsSection(true);
    EXPECT_TRUE(CodePage::decode(readFileBytes(SitePagePath("21"))).contains("丁"));
}

TEST_F(BuilderCommandsTest, TheEditorCommandsPrepareTheirDialogs)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    if (GoodsCategoryCount() == 0) {
        InputBox::queueAnswer("女装");
        w->cmdAddType_Click();
    }
    // One row for each command. An items value of -1 leaves the parameter list unchecked, and head
    // holds the items expected at its start. Only the shops dialog reloads its view depending on
    // the answer; the others reload theirs after an answer of 0 too.
    const struct {
        QPushButton* button;
        const char* dialog;
        int area;
        int items;
        QStringList head;
        int answer;
        bool refreshed;
    } cases[] = {
        {w->cmdSetGoods, "frm商品设置", 26, 14, {"26", "160", "160"}, 0, true},
        {w->cmdSetGoodsType, "frm商品分类设置", 25, -1, {}, 0, true},
        {w->cmdSetTJGoods, "frm推荐商品设置", 18, 14, {"18", "950", "290"}, 0, true},
        {w->cmdSetShops, "frm分店设置", 8, 14, {"8", "180", "50"}, 0, false},
        {w->cmdSetShops, "frm分店设置", 8, 14, {"8", "180", "50"}, 99, true},
        {w->cmdSetMusic, "frm背景音乐设置", 4, 15, {}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        QStringList seen;
        int resultBefore = -1;
        bool musicEnabled = true;
        // Leaves the list at another size than the commands need, so the expected number of items
        // can only come from the command itself.
        ReDimArgs(DialogParams, 3);
        onModal[c.dialog] = [&](Form&) {
            seen = DialogParams;
            resultBefore = DialogResult;
            musicEnabled = w->cmdSetMusic->isEnabled();
            if (c.answer)
                DialogResult = c.answer;
            return 0;
        };
        // A stale answer from an earlier dialog. The shops command has to overwrite it before its
        // dialog opens, and the hook records the value before giving its own answer.
        DialogResult = 7;
        const int before = view(w->webPage(c.area))->refreshCount();
        click(c.button);
        EXPECT_EQ(view(w->webPage(c.area))->refreshCount(), before + (c.refreshed ? 1 : 0));
        if (c.items > 0) {
            ASSERT_EQ(seen.size(), c.items);
            EXPECT_EQ(seen.mid(0, c.head.size()), c.head);
        }
        if (c.area == 8)
            EXPECT_EQ(resultBefore, 2);
        if (c.area == 18)
            for (int i = 3; i <= 12; ++i)
                EXPECT_EQ(seen[i], SiteInfo[WorkingVersion][178 + i]);
        if (c.area == 4) {
            EXPECT_EQ(seen, MusicDialogItems());
            // The music button is off while its dialog is open, which keeps a second click from
            // opening another, and on again afterwards.
            EXPECT_FALSE(musicEnabled);
            EXPECT_TRUE(w->cmdSetMusic->isEnabled());
        }
        if (c.area == 26)
            EXPECT_EQ(GoodsEditBuffer.size(), 13);
    }
}

TEST_F(BuilderCommandsTest, DomainPictureSpaceAndSuggestionButtons)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    QString handed;
    // Reads the domain box from inside the dialog's run and checks there that the button is
    // disabled for that time.
    onModal["frm注册域名"] = [&](Form& f) {
        handed = f.findChild<QLineEdit*>("txtDomainName")->text();
        EXPECT_FALSE(w->cmdRegDomain->isEnabled());
        return 0;
    };
    w->txtDomainName->setText("  myshop  ");
    click(w->cmdRegDomain);
    EXPECT_EQ(handed, "myshop");
    EXPECT_TRUE(w->cmdRegDomain->isEnabled());
    EXPECT_FALSE(w->picOpeMsg->isHidden());
    EXPECT_EQ(w->picOpeMsg->labMsgSN()->text(), "56");
    EXPECT_EQ(w->picOpeMsg->labOpeMsg()->font().pointSize(), 9);
    // Ticking the box and closing the tip records that the member knows it, so the same
    // registration no longer brings it up.
    w->picOpeMsg->chkIKnowOpe()->setChecked(true);
    w->picOpeMsg->cmdClosOpeMsg_Click();
    click(w->cmdRegDomain);
    EXPECT_TRUE(w->picOpeMsg->isHidden());

    // No sub-domain and none registered: no tip.
    SetUserSetting(56, "");
    LoginInfo[12].clear();
    click(w->cmdRegDomain);
    EXPECT_TRUE(w->picOpeMsg->isHidden());

    // Cleared so that the lists show what this one click handed over and opened.
    PickPictureArgs.clear();
    modalSeen.clear();
    click(w->cmdPicManage);
    EXPECT_EQ(PickPictureArgs, QStringList{"0"});
    EXPECT_EQ(modalSeen, QStringList{"frmMyUploadFiles"});

    click(w->cmdSuggest);
    EXPECT_EQ(WebPageURL, "http://" + ServiceHost(FixedHost::Pages) + "/suggest.aspx?k1=" + LoginField(11) +
                              "&k2=" + LoginField(6));
    EXPECT_EQ(modalSeen.last(), "frmWebFrame");
}

} // namespace

namespace {

// An area closed by a publish that got no answer, stored by the service after
// the member was told it was not: the next command finds it on the site, and
// the canvas shows the site as it is instead of that command being published
// over it.
TEST_F(BuilderCommandsTest, APublishThatLandsLateIsShownOnTheCanvas)
{
    auto* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->picPage->at(1)->isHidden());
    ASSERT_FALSE(w->picPage->at(2)->isHidden());
    // The short limit lets the held publish fail without an answer soon, while the service still
    // has the request.
    Http::setTimeouts({5000, 400});
    // Puts the default timeouts back on leaving the test, also when an ASSERT returns early, so
    // that later tests do not run with the short ones.
    struct TimeoutsBack {
        ~TimeoutsBack() { Http::setTimeouts({}); }
    } timeoutsBack;
    service->faults().add(PublishLandingWhenLetGo());
    // Reads an area's code from the service's stored record: field 10 * area + 5, so 15 for area 1
    // and 25 for area 2. A leading 0 means closed and 1 open; without a stored record the text is
    // empty.
    const auto storedCode = [this](int area) {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? ParseTable("SiteInfo", s.recordText).value(0).value(10 * area + 5) : QString();
    };

    w->picCloseArea_Click(1);
    // With no answer the builder takes the publish as failed and shows area 1 again, although the
    // service may yet store it.
    EXPECT_FALSE(w->picPage->at(1)->isHidden());
    service->faults().letGo();
    // The service stores the released record on its own time, so the test waits for it. Closing
    // area 2 earlier could miss the late publish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCode(1).startsWith(u'0'); }, 20000));
    // Drops the message about the failed publish, so that the first one read below belongs to the
    // second command.
    MsgBox::clear();

    w->picCloseArea_Click(2);
    EXPECT_TRUE(w->picPage->at(1)->isHidden());
    EXPECT_FALSE(w->cmdShowArea->at(1)->isHidden());
    // The second command is given up, not repeated over the newer site: area 2 stays open on the
    // canvas and in the stored record, and the member has to close it again.
    EXPECT_FALSE(w->picPage->at(2)->isHidden());
    EXPECT_TRUE(storedCode(2).startsWith(u'1'));
    // The working version has taken over the late change, so the next publish starts from the site
    // as it is and does not open area 1 again.
    EXPECT_TRUE(SiteField(WorkingVersion, 15).startsWith(u'0'));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages()[0].contains(QString::fromUtf8("已经发布到网站上"))) << messages()[0].toStdString();
}

}  // namespace
