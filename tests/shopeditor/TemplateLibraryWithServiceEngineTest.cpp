// The template library in the real web engine against the stand-in: the
// member clicks a template in the gallery and confirms; the record becomes the
// open template. Set VELMORA_GRAB_DIR to keep a picture of the window there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <memory>

#include "EngineScript.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Server.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "shell/ShellForms.h"
#include "shopeditor/ShopeditorForms.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"

namespace {

class TemplateLibraryEngineTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath);
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        server->stop();
        ResetDialogExchange();
        StandInTest::TearDown();
    }

};

// One test, so that the engine starts once for the whole program.
TEST_F(TemplateLibraryEngineTest, ATemplateClickedInTheGalleryBecomesTheOpenTemplate)
{
    auto* editor = dynamic_cast<frm网店网页装修*>(Forms::load(QStringLiteral("frm网店网页装修")));
    ASSERT_NE(editor, nullptr);
    editor->labAboutMe->setText(QStringLiteral("1"));
    EditData = Table{{"old"}, {""}};
    DialogResult = 0;

    auto* f = dynamic_cast<frm网店网页模板*>(Forms::load(QStringLiteral("frm网店网页模板")));
    ASSERT_NE(f, nullptr);
    auto* web = dynamic_cast<EngineWebView*>(f->webMB);
    ASSERT_NE(web, nullptr);
    // The library's own reads of the page wait as long as the test does.
    web->setReadTimeout(kEnginePageMs);
    QSignalSpy loaded(web, &WebView::navigationComplete);
    f->show();
    QWebEngineView* engine = web->engineView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kEnginePageMs));
    EXPECT_TRUE(web->location().endsWith(QStringLiteral("/shop/mb10/mb10001.aspx")));
    EXPECT_TRUE(web->pageText().value_or(QString()).contains(QStringLiteral("[[[]]]")));
    // The thumbnails came from the static host.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return web->evaluate(QStringLiteral("document.images.length > 0 && document.images[0].complete && "
                                                "document.images[0].naturalWidth"))
                       .value_or(0)
                       .toInt() == 120;
        },
        kEnginePageMs));

    // OK before a choice keeps the library open.
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("您尚未选择要调用的模板或模板尚未加载完成，请您稍后再试..."));
    EXPECT_TRUE(f->isVisible());

    // A real mouse click on the template where the engine lays it out.
    const QVariantList box =
        web->evaluate(QStringLiteral("(function(){var r=document.querySelector('a.entry[data-id=\"10001\"]')"
                                     ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()"))
            .value_or(QVariant())
            .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget* target = engine->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->pageText().value_or(QString()).contains(QStringLiteral("}}}")); },
                                kEnginePageMs));
    EXPECT_EQ(GetTextBetweenMarks(*web->pageText(), QStringLiteral("{{{"), QStringLiteral("}}}")), QStringLiteral("10001"));

    const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (!grabDir.isEmpty()) {
        EXPECT_TRUE(FramePainted(*web, kEnginePageMs));
        EXPECT_TRUE(f->grab().save(grabDir + QStringLiteral("/template-library.png")));
    }

    MsgBox::clear();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(DialogResult, 1);
    EXPECT_FALSE(f->isVisible());
    const QString shopmb = Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat"));
    ASSERT_TRUE(QFile::exists(shopmb));
    const Table record = ReadTable(shopmb, QStringLiteral("Template"));
    ASSERT_FALSE(IsNullTable(record));
    ASSERT_EQ(EditData.size(), 2);
    EXPECT_EQ(EditData[0], record.first());
    EXPECT_EQ(EditData[0].value(0), QStringLiteral("10001"));
    EXPECT_EQ(EditData[1], QStringList(record.first().size(), QString()));
}

}  // namespace
