#pragma once
// The builder against the stand-in over loopback: the demo member, with a
// sub-domain, logged in; the shell's and the website's forms registered, the
// dialogs the builder opens standing in as plain forms that answer as a test
// tells them; web views headless.
#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <map>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/HeadlessWebView.h"
#include "shell/ShellForms.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "website/WebsiteForms.h"
#include "website/frm网店官网.h"

class BuilderServiceTest : public DemoServiceTest {
protected:
    BuilderServiceTest() : DemoServiceTest(QStringLiteral("demoshop")) {}
    // The dialogs of `names` stand in as plain forms.
    static void registerPlainForms(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Forms::registerForm(QString::fromUtf8(name), [n = QString::fromUtf8(name)] { return new Form(n); });
    }
    // Registers the forms this test program puts in place of the real ones.
    virtual void registerStandIns() = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        WebView::setBackend(WebView::Backend::Headless);
        AppVersion = QStringLiteral("2.0");
        DialogResult = 0;
        Forms::resetForTests();
        RegisterShellForms();
        RegisterWebsiteForms();
        registerStandIns();
        Forms::setModalHook([this](Form& f) {
            modalSeen << f.formName();
            auto it = onModal.find(f.formName());
            return it == onModal.end() ? 0 : it->second(f);
        });
        MsgBox::clear();
        InputBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }

    // The site downloaded as the main window does, then the builder loaded.
    frm网店官网* open(const std::function<void()>& beforeLoad = {})
    {
        EXPECT_TRUE(DownloadSite());
        if (beforeLoad)
            beforeLoad();
        auto* w = dynamic_cast<frm网店官网*>(Forms::show(QStringLiteral("frm网店官网")));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static HeadlessWebView* view(WebView* v) { return static_cast<HeadlessWebView*>(v); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : MsgBox::shown())
            out << m.text;
        return out;
    }
    QStringList uploads() { return service->requestLog().subjects().filter("UploadWebsite"); }

    QStringList modalSeen;
    std::map<QString, std::function<int(Form&)>> onModal;
};
