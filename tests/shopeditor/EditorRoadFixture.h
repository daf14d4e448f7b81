#pragma once
// The editor's road in the real web engine against the stand-in, shared by
// the road tests: the main window opens the editor, whose road a test sets,
// and the library's gallery is answered with a real click on template 10001.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineView>

#include <functional>
#include <map>

#include "InProcessService.h"
#include "TestSupport.h"
#include "platform/forms/FileDialog.h"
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
#include "store/Pages.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"

class EditorRoadEngineTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        AppVersion = QStringLiteral("2.0");
        CurrentUser = QStringLiteral("demo");
        CreateAppFolders();
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(Paths::resolve(UserDataPath, QStringLiteral("\\temp")));
        CreateUserSettings();
        SetUserSetting(1, QStringLiteral("3"));
        SetUserSetting(6, QStringLiteral("1"));
        LoginInfo = QStringList(17, QString());
        LoginInfo[6] = QStringLiteral("wwwdemo");
        LoginInfo[11] = QStringLiteral("key11");
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterShopeditorForms();
        Forms::setModalHook([this](Form& f) { return onModal(f); });
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        server->stop();
        ResetDialogExchange();
        FileDialog::clear();
        StandInTest::TearDown();
    }

    int onModal(Form& f)
    {
        modalSeen << f.formName();
        if (auto* editor = dynamic_cast<frm网店网页装修*>(&f)) {
            editor->show();
            road(editor);
            editor->Unload();
        } else if (auto* library = dynamic_cast<frm网店网页模板*>(&f)) {
            chooseInGallery(library);
        } else if (auto it = dialogs.find(f.formName()); it != dialogs.end()) {
            f.show();
            it->second(f);
        }
        return 0;
    }

    // A real mouse click on template 10001 where the engine lays it out, then OK.
    static void chooseInGallery(frm网店网页模板* f)
    {
        f->show();
        auto* web = dynamic_cast<EngineWebView*>(f->webMB);
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return web->pageText().value_or(QString()).contains(QStringLiteral("[[[]]]")); }, 20000));
        // Under a loaded machine the engine may not take input at once (its
        // view is still settling), so the click is given again, where the entry
        // then lies, until the page shows the choice.
        const auto chosen = [&] { return web->pageText().value_or(QString()).contains(QStringLiteral("{{{10001}}}")); };
        for (int attempt = 0; attempt < 3 && !chosen(); ++attempt) {
            const QVariantList box =
                web->evaluate(QStringLiteral("(function(){var r=document.querySelector('a.entry[data-id=\"10001\"]')"
                                             ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()"))
                    .value_or(QVariant())
                    .toList();
            ASSERT_EQ(box.size(), 2);
            QWidget* target = web->engineView()->focusProxy();
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
            if (QTest::qWaitFor(chosen, 5000))
                break;
        }
        ASSERT_TRUE(chosen());
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    }

    static QList<QPushButton*> overlay(frm网店网页装修* f)
    {
        QList<QPushButton*> out;
        for (QPushButton* b : f->picPage->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisibleTo(f))
                out << b;
        return out;
    }

    std::function<void(frm网店网页装修*)> road;
    // The member's part in the editor's further dialogs, by form name.
    std::map<QString, std::function<void(Form&)>> dialogs;
    QStringList modalSeen;
};


// A golden code file of a demo template as the library hands the template
// out: its pictures on the stand-in's static host (links and the music stay
// where the template has them).
inline QString LibraryGolden(const QString& name)
{
    QString golden = QString::fromUtf8(readFileBytes(TEST_FILE("golden/") + name));
    golden.replace(QRegularExpression(QStringLiteral(R"((?<!<bgsound )(src|background)="http://[a-z0-9.]+\.example\.com/)")),
                   QStringLiteral(R"(\1="http://)") + ServiceHost(FixedHost::Static) + QStringLiteral("/demo/"));
    return golden;
}
