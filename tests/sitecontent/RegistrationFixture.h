#pragma once
// The demo member logged in against an in-process stand-in, a builder window
// with its domain bar and the four area views that a registration refreshes,
// and the registration opened as the builder's register button opens it. A
// test hands `openRegistration` what the member does in the dialog; other
// modal windows are recorded and closed at once unless `onModal` plays them.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Faults.h"
#include "localservice/RequestLog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "platform/web/HeadlessWebView.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "sitecontent/DomainRules.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm注册域名.h"
#include "sitecontent/frm站长证书.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

// An area view that also notes, in one list shared by the builder's views,
// which view was refreshed when.
class OrderedView : public HeadlessWebView {
public:
    OrderedView(QWidget* parent, const QString& name, QStringList* order) : HeadlessWebView(parent), m_order(order)
    {
        setObjectName(name);
    }
    void refresh() override
    {
        m_order->append(objectName());
        HeadlessWebView::refresh();
    }

private:
    QStringList* m_order;
};

// The builder as the registration sees it: the domain bar of an unregistered
// member and the area views.
class BuilderFixture : public Form {
public:
    BuilderFixture() : Form(QStringLiteral("frm网店官网"))
    {
        setClientSizeTwips(15000, 9000);
        txtDomainName = named(new QLineEdit(this), "txtDomainName");
        placeTwips(txtDomainName, 600, 120, 1800, 330);
        cmdTestDomain = named(new QPushButton(QStringLiteral("测试"), this), "cmdTestDomain");
        placeTwips(cmdTestDomain, 2500, 120, 900, 330);
        labDomainName = named(new QLabel(QStringLiteral("www."), this), "labDomainName");
        placeTwips(labDomainName, 120, 150, 450, 300);
        cmdRegDomain = named(new QPushButton(QStringLiteral("注册域名"), this), "cmdRegDomain");
        placeTwips(cmdRegDomain, 3500, 120, 1050, 330);
        cmdViewMySite = named(new QPushButton(QStringLiteral("浏览我的网站"), this), "cmdViewMySite");
        placeTwips(cmdViewMySite, 9000, 120, 1400, 330);
        cmdViewMySite->hide();
        cmdSaveMirrorFile = named(new QPushButton(QStringLiteral("镜像文件"), this), "cmdSaveMirrorFile");
        placeTwips(cmdSaveMirrorFile, 5900, 120, 1000, 330);
        cmdSaveMirrorFile->hide();
        cmdOpenTeach = named(new QPushButton(QStringLiteral("打开教程"), this), "cmdOpenTeach");
        placeTwips(cmdOpenTeach, 7000, 120, 1000, 330);
        cmdCloseTeach = named(new QPushButton(QStringLiteral("关闭教程"), this), "cmdCloseTeach");
        placeTwips(cmdCloseTeach, 7000, 120, 1000, 330);
        cmdCloseTeach->hide();
        for (int area : {6, 11, 22, 23}) {
            webPage[area] = new OrderedView(this, QStringLiteral("webPage(%1)").arg(area), &refreshed);
            placeTwips(webPage[area], 600 + area * 300, 900, 3000, 2000);
            webPage[area]->navigate(UserDataPath + QStringLiteral("/temp/%1.html").arg(area));
        }
    }
    HeadlessWebView* view(int area) { return qobject_cast<HeadlessWebView*>(webPage.at(area)); }

    QLineEdit* txtDomainName;
    QPushButton* cmdTestDomain;
    QLabel* labDomainName;
    QPushButton* cmdRegDomain;
    QPushButton* cmdViewMySite;
    QPushButton* cmdSaveMirrorFile;
    QPushButton* cmdOpenTeach;
    QPushButton* cmdCloseTeach;
    std::map<int, WebView*> webPage;
    QStringList refreshed;
};

class RegistrationTest : public StandInTest {
protected:
    virtual WebView::Backend backend() const { return WebView::Backend::Headless; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetDialogExchange();
        WebView::setBackend(backend());
        AppVersion = QStringLiteral("2.0");
        Forms::resetForTests();
        RegisterShellForms();
        RegisterSiteContentForms();
        Forms::registerForm(QStringLiteral("frm网店官网"), [] { return new BuilderFixture; });
        Forms::setModalHook([this](Form& f) { return modal(f); });
        FileDialog::clear();
        member = LogInDemoMember(*service.server);
        builder = dynamic_cast<BuilderFixture*>(Forms::load(QStringLiteral("frm网店官网")));
        ASSERT_NE(builder, nullptr);
        builder->show();
        service->requestLog().clear();
        MsgBox::clear();
        Forms::clearModalHistory();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        Http::setTimeouts({});
        Paths::setInstallRoot(QString());
        service->stop();
        ResetDialogExchange();
        FileDialog::clear();
        StandInTest::TearDown();
    }

    int modal(Form& f)
    {
        if (auto* d = dynamic_cast<frm注册域名*>(&f)) {
            QPointer<frm注册域名> alive(d);
            d->show();
            if (act)
                act(*d);
            if (alive)
                alive->Unload();
            return 0;
        }
        return onModal ? onModal(f) : 0;
    }

    // The builder's register button: its trimmed text, when there is any,
    // goes into the dialog's box, then the dialog is shown.
    void openRegistration(std::function<void(frm注册域名&)> what)
    {
        act = std::move(what);
        const QString text = builder->txtDomainName->text().trimmed();
        auto* d = dynamic_cast<frm注册域名*>(Forms::load(QStringLiteral("frm注册域名")));
        ASSERT_NE(d, nullptr);
        if (!text.isEmpty())
            d->txtDomainName->setText(text);
        Forms::showModal(QStringLiteral("frm注册域名"));
    }

    // With VELMORA_SCREENSHOT_DIR set, a picture of the window is kept there.
    static void keepPicture(QWidget* window, const QString& name)
    {
        const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name)));
        }
    }

    // The calls the stand-in received, by method name.
    QStringList calls() const
    {
        QStringList out;
        for (const localservice::LoggedRequest& r : service->requestLog().entries())
            if (r.kind == localservice::RequestClass::Call)
                out << r.subject;
        return out;
    }
    // Another member of the service, without a sub-domain.
    void addMember(const QString& name)
    {
        QMutexLocker lock(&service->state().mutex());
        Table members = localservice::ReadMembers(service->state());
        QStringList row(localservice::MemberField::Count, QString());
        row[localservice::MemberField::Name] = name;
        row[localservice::MemberField::HostPrefix] = QStringLiteral("www2002");
        members.append(row);
        localservice::WriteMembers(service->state(), members);
    }
    QString storedDomain()
    {
        QMutexLocker lock(&service->state().mutex());
        return localservice::FindMember(service->state(), localservice::kDemoMember)->value(localservice::MemberField::Domain);
    }

    QStringList member;
    BuilderFixture* builder = nullptr;
    std::function<void(frm注册域名&)> act;
    std::function<int(Form&)> onModal;
};
