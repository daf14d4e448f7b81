// The template library against the stand-in: the gallery of the editor's kind,
// OK with every way the choice or the download can fail, and a template taken
// into the open document.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "localservice/Server.h"
#include "localservice/handlers/ShopEditorPages.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/ShellForms.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/TemplateLibrary.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

const QString kNothingChosen = QStringLiteral("您尚未选择要调用的模板或模板尚未加载完成，请您稍后再试...");
const QString kPageNotLoaded = QStringLiteral("模板数据尚未加载完成！请您稍后再试...");
const QString kLoadFailed = QStringLiteral("模板数据加载失败！请您稍后再试...");

// A record of `fields` fields: the header names `kind`, field 8 the counts.
QString recordText(const QString& kind, const QString& counts, int fields)
{
    QStringList f(fields, QStringLiteral("x"));
    f[0] = QStringLiteral("90001");
    if (fields > 1)
        f[1] = QStringLiteral("1,0,0,") + kind + QStringLiteral(",");
    if (fields > 8)
        f[8] = counts;
    return f.join(QStringLiteral("</F>")) + QStringLiteral("</F><//R>Template<///T>");
}

class TemplateLibraryTest : public StandInTest {
protected:
    void prepareService(Server& s) override
    {
        // Records a broken library could hand out, beside the demo ones.
        s.handlers().addPages({HostKind::Pages}, QStringLiteral("/shop/9"),
                              [](ServiceState&, const PageRequest& r) -> std::optional<PageReply> {
                                  QString text;
                                  if (r.path == QLatin1String("/shop/90001.gif"))  // kind 4
                                      text = recordText("4", "0,0,0,0", 30);
                                  else if (r.path == QLatin1String("/shop/90002.gif"))  // 30 + 5 x 2 + 1 = 41 needed
                                      text = recordText("1", "1,1,0,1", 40);
                                  else if (r.path == QLatin1String("/shop/90003.gif"))  // just enough
                                      text = recordText("1", "1,1,0,1", 41);
                                  else if (r.path == QLatin1String("/shop/90004.gif"))  // no header at all
                                      text = QStringLiteral("90004</F><//R>Template<///T>");
                                  else
                                      return std::nullopt;
                                  return PageReply{200, "application/octet-stream", EncodeText(text, DataKey)};
                              });
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath);

        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        Forms::setModalHook([](Form&) { return 0; });
        openEditor(QStringLiteral("1"));

        // The open template the library must leave alone when it fails.
        EditData = Table{{"old0", "old1", "old2"}, {"", "", ""}, {"left", "over", ""}};
        DialogResult = 0;
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Http::setTimeouts({});
        server->stop();
        ResetDialogExchange();
        StandInTest::TearDown();
    }

    // The editor window with its kind label, as the library reads it.
    void openEditor(const QString& kind)
    {
        auto* editor = dynamic_cast<frm网店网页装修*>(Forms::load(QStringLiteral("frm网店网页装修")));
        ASSERT_NE(editor, nullptr);
        editor->labAboutMe->setText(kind);
    }

    frm网店网页模板* library()
    {
        auto* f = dynamic_cast<frm网店网页模板*>(Forms::load(QStringLiteral("frm网店网页模板")));
        EXPECT_NE(f, nullptr);
        f->show();
        return f;
    }
    HeadlessWebView* gallery(frm网店网页模板* f) { return dynamic_cast<HeadlessWebView*>(f->webMB); }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    QString shopmb() const { return Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat")); }
};

TEST_F(TemplateLibraryTest, TheWindowIsLaidOutAsTheLibrary)
{
    frm网店网页模板* f = library();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("网页模板"));
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("&Y.调用选择的模板"));
    EXPECT_EQ(f->cmdCancel->text(), QStringLiteral("&B.关 闭"));
    EXPECT_EQ(f->size(), QSize(1016, 712));
    // The page fills the window above the buttons.
    EXPECT_LE(f->webMB->geometry().bottom(), f->cmdOK->geometry().top());
    EXPECT_GE(f->webMB->width(), 1016);
}

TEST_F(TemplateLibraryTest, TheGalleryIsTheOneOfTheEditorsKind)
{
    const struct {
        const char* kind;
        const char* path;  // empty: nothing is loaded
    } cases[] = {
        {"1", "/shop/mb10/mb10001.aspx"},
        {"2", "/shop/mb20/mb20001.aspx"},
        {"3", "/shop/mb30/mb30001.aspx"},
        {"0", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Forms::unload(QStringLiteral("frm网店网页装修"));
        Forms::unload(QStringLiteral("frm网店网页模板"));
        openEditor(QString::fromUtf8(c.kind));
        HeadlessWebView* web = gallery(library());
        const QString expected = *c.path ? "http://" + ServiceHost(FixedHost::Pages) + c.path : QString();
        EXPECT_EQ(web->history(), *c.path ? QStringList{expected} : QStringList{});
        EXPECT_EQ(TemplateGalleryUrl(QString::fromUtf8(c.kind)), expected);
    }
    // Without an editor the library shows nothing rather than guessing a kind.
    Forms::unload(QStringLiteral("frm网店网页装修"));
    Forms::unload(QStringLiteral("frm网店网页模板"));
    EXPECT_TRUE(gallery(library())->history().isEmpty());
}

TEST_F(TemplateLibraryTest, EveryFailureTellsTheMemberAndKeepsTheOpenTemplate)
{
    const Table before = EditData;
    const struct {
        const char* name;
        const char* page;  // the gallery's text; nullptr: the page does not answer
        std::optional<Fault> fault;
        bool withoutTable;
        const QString& message;
        bool noMember = false;  // no member's folder to download into
    } cases[] = {
        {"nothing chosen", "网店模板库 [[[]]] 春季新品", {}, false, kNothingChosen},
        {"page still loading", "", {}, false, kPageNotLoaded},
        {"an error page", "无法访问此网站", {}, false, kPageNotLoaded},
        {"page does not answer", nullptr, {}, false, kPageNotLoaded},
        {"marks the wrong way round", "}}}10001{{{", {}, false, kLoadFailed},
        {"record missing", "{{{99999}}}", {}, false, kLoadFailed},
        {"an HTML page", "{{{10001}}}", Fault{Fault::Kind::HtmlErrorPage, "/shop/10001.gif"}, false, kLoadFailed},
        {"cut short", "{{{10001}}}", Fault{Fault::Kind::TruncatedBody, "/shop/10001.gif"}, false, kLoadFailed},
        {"past the time-out", "{{{10001}}}", Fault{Fault::Kind::Delay, "/shop/10001.gif", 500, 3000}, false, kLoadFailed},
        {"a server error", "{{{10001}}}", Fault{Fault::Kind::HttpStatus, "/shop/10001.gif", 500}, false, kLoadFailed},
        {"no Template table", "{{{10001}}}", {}, true, kLoadFailed},
        {"not a template kind", "{{{90001}}}", {}, false, kLoadFailed},
        {"fewer fields than the counts call for", "{{{90002}}}", {}, false, kLoadFailed},
        {"no header", "{{{90004}}}", {}, false, kLoadFailed},
        {"no member's folder", "{{{10001}}}", {}, false, kLoadFailed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->faults().clear();
        if (c.fault)
            server->faults().add(*c.fault);
        SetRecordsWithoutTemplateTable(server->state(), c.withoutTable);
        Http::setTimeouts({2000, 500});
        UserDataPath = c.noMember ? QString() : Paths::data("\\UserData\\demo");
        MsgBox::clear();

        frm网店网页模板* f = library();
        HeadlessWebView* web = gallery(f);
        web->setUnresponsive(c.page == nullptr);
        web->setPageText(c.page ? QString::fromUtf8(c.page) : QString());
        click(f->cmdOK);

        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, c.message);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        EXPECT_EQ(EditData, before);
        EXPECT_EQ(DialogResult, 0);
        EXPECT_TRUE(f->isVisible());  // the library stays open
    }
}

TEST_F(TemplateLibraryTest, OkTakesTheChosenTemplateAsTheOpenDocument)
{
    frm网店网页模板* f = library();
    HeadlessWebView* web = gallery(f);
    // Several pairs: the last start mark and the last end mark count.
    web->setPageText("网店模板库 {{{20001}}} 春季新品\n{{{10001}}}");
    click(f->cmdOK);

    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(DialogResult, 1);
    EXPECT_FALSE(f->isVisible());
    ASSERT_TRUE(QFile::exists(shopmb()));
    const Table record = ReadTable(shopmb(), "Template");
    ASSERT_EQ(record.size(), 1);
    ASSERT_EQ(EditData.size(), 2);
    EXPECT_EQ(EditData[0], record.first());
    EXPECT_EQ(EditData[0].value(0), "10001");
    EXPECT_EQ(EditData[1], QStringList(record.first().size(), QString()));
    // The pictures come from the service's static host.
    EXPECT_TRUE(EditData[0].join("").contains("http://" + ServiceHost(FixedHost::Static) + "/demo/"));

    // A second use shows the same gallery without loading it again, and a
    // template with another number of fields replaces the first completely.
    DialogResult = 0;
    EditData[0].append("a field of the old template");
    f = library();
    EXPECT_EQ(web->history().size(), 1);
    web->setPageText("{{{30001}}}");
    click(f->cmdOK);
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(EditData[0], ReadTable(shopmb(), "Template").first());
    EXPECT_EQ(EditData[0].value(0), "30001");
    EXPECT_EQ(EditData[1].size(), EditData[0].size());
}

TEST_F(TemplateLibraryTest, ARecordWithJustTheFieldsItsCountsCallForIsTaken)
{
    frm网店网页模板* f = library();
    gallery(f)->setPageText("{{{90003}}}");
    click(f->cmdOK);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(DialogResult, 1);
    EXPECT_EQ(EditData[0].size(), 41);
}

TEST_F(TemplateLibraryTest, CloseAndTheCloseBoxHideTheLibraryAndChangeNothing)
{
    const Table before = EditData;
    frm网店网页模板* f = library();
    gallery(f)->setPageText("{{{10001}}}");
    click(f->cmdCancel);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm网店网页模板")));

    f = library();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm网店网页模板")));
    EXPECT_EQ(EditData, before);
    EXPECT_EQ(DialogResult, 0);
    EXPECT_FALSE(QFile::exists(shopmb()));
    EXPECT_TRUE(server->requestLog().of("/shop/10001.gif").isEmpty());

    // The editor unloads it from code.
    EXPECT_TRUE(Forms::unload(QStringLiteral("frm网店网页模板")));
}

}  // namespace
