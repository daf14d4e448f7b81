// The builder's first goods category and the registration tip with the real
// browser engine: after the name prompt the goods section's views show the
// new category's title, and a registration that leaves a sub-domain brings
// up the mirror-file tip. Set VELMORA_SCREENSHOT_DIR (and run under a
// display) to keep pictures of the prompt, the goods section and the tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "DemoMember.h"
#include "EngineScript.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TipPanel.h"
#include "platform/web/EngineWebView.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"

namespace {

class BuilderCategoryEngineTest : public DemoServiceTest {
protected:
    BuilderCategoryEngineTest() : DemoServiceTest(QStringLiteral("demoshop")) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        AppVersion = QStringLiteral("2.0");
        SetUserSetting(31, QStringLiteral("3"));
        SetUserSetting(40, QStringLiteral("1"));
        Forms::resetForTests();
        RegisterShellForms();
        RegisterWebsiteForms();
        Forms::registerForm(QStringLiteral("frm注册域名"), [] {
            auto* f = new Form(QStringLiteral("frm注册域名"));
            (new QLineEdit(f))->setObjectName(QStringLiteral("txtDomainName"));
            return f;
        });
        Forms::setModalHook([](Form&) { return 0; });
        WebView::setBackend(WebView::Backend::Engine);
        MsgBox::clear();
        InputBox::clear();
    }
    void TearDown() override
    {
        MsgBox::setTestMode(true);
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        DemoServiceTest::TearDown();
    }
    static EngineWebView* engine(WebView* v) { return qobject_cast<EngineWebView*>(v); }
    static QString shots() { return qEnvironmentVariable("VELMORA_SCREENSHOT_DIR"); }
    static void keepPicture(QWidget* window, const QString& name)
    {
        if (!shots().isEmpty())
            EXPECT_TRUE(window->grab().save(QDir(shots()).filePath(name)));
    }
    // The page text of a view once it has loaded again.
    static QString pageText(EngineWebView& view)
    {
        QString text;
        QTest::qWaitFor(
            [&] {
                text = runScript(view, "document.readyState === 'complete' ? document.body.innerText : ''").toString();
                return !text.isEmpty();
            },
            kEnginePageMs);
        return text;
    }
};

TEST_F(BuilderCategoryEngineTest, AFirstCategoryShowsInTheGoodsSectionAndARegistrationBringsTheTip)
{
    ASSERT_TRUE(DownloadSite());
    // A site without categories yet.
    GoodsType = MakeTable(2, 3);
    GoodsArea = MakeTable(2, 132);
    auto* w = dynamic_cast<frm网店官网*>(Forms::load(QStringLiteral("frm网店官网")));
    ASSERT_NE(w, nullptr);
    w->resize(1280, 1000);
    w->show();
    w->Timer1_Timer();
    w->cobGoodsType->clear();

    if (shots().isEmpty()) {
        InputBox::queueAnswer(QStringLiteral("女装"));
    } else {
        // The real prompt, pictured and answered by typing.
        MsgBox::setTestMode(false);
        // Looked for from inside the prompt's own loop, until it is there.
        auto* look = new QTimer(w);
        look->setInterval(20);
        QObject::connect(look, &QTimer::timeout, [look] {
            QWidget* prompt = QApplication::activeModalWidget();
            if (!prompt || !prompt->isVisible())
                return;
            look->deleteLater();
            look->stop();
            if (!QTest::qWaitForWindowExposed(prompt))
                ADD_FAILURE() << "the prompt was not shown";
            keepPicture(prompt, "category-prompt.png");
            MsgBox::setTestMode(true);
            if (auto* box = prompt->findChild<QLineEdit*>()) {
                box->setText(QStringLiteral("女装"));
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        look->start();
    }
    QTest::mouseClick(w->cmdAddType, Qt::LeftButton);
    MsgBox::setTestMode(true);
    ASSERT_EQ(MsgBox::last().text, QStringLiteral("添加商品分类成功！"));
    EXPECT_EQ(w->cobGoodsType->currentText(), QStringLiteral("女装"));

    // The category's title area draws the name.
    EngineWebView* title = engine(w->webPage(21));
    ASSERT_NE(title, nullptr);
    title->engineView();
    EXPECT_TRUE(pageText(*title).contains(QStringLiteral("女装")));
    if (!shots().isEmpty()) {
        w->vscWeb->setValue(21000);
        EXPECT_TRUE(ViewsPainted(w, kEnginePageMs));
        keepPicture(w, "builder-first-category.png");
        w->vscWeb->setValue(0);
    }

    // A registration that leaves a sub-domain: the mirror-file tip.
    SetUserSetting(56, QString());
    QTest::mouseClick(w->cmdRegDomain, Qt::LeftButton);
    ASSERT_FALSE(w->picOpeMsg->isHidden());
    EXPECT_EQ(w->picOpeMsg->labMsgSN()->text(), QStringLiteral("56"));
    if (!shots().isEmpty()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w->picOpeMsg));
        EXPECT_TRUE(ViewsPainted(w, kEnginePageMs));
        keepPicture(w, "builder-tip56.png");
    }
}

}  // namespace
