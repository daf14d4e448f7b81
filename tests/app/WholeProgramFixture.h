#pragma once
// The whole program against the in-process stand-in, as the tests of its
// roads drive it: every form registered, web views without the engine,
// nothing left over from an earlier test, and each form shown modally handed
// to modalForm (by default to onModal, when set) in place of a modal loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <functional>

#include "InProcessService.h"
#include "app/EveryForm.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/Program.h"
#include "platform/web/WebView.h"
#include "localservice/SiteStore.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

class WholeProgramTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetSiteModel();
        ResetPictureSpace();
        ResetDialogExchange();
        WebView::setBackend(WebView::Backend::Headless);
        AppVersion = QStringLiteral("2.0");
        Forms::resetForTests();
        RegisterEveryForm();
        Program::resetForTests();
        Forms::setModalHook([this](Form& f) {
            modalForm(f);
            return 0;
        });
        FileDialog::clear();
        InputBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InputBox::clear();
        FileDialog::clear();
        ResetPictureSpace();
        ResetSiteModel();
        ResetDialogExchange();
        StandInTest::TearDown();
    }
    // The program started afresh (every form registered, modal forms to
    // modalForm) over `recordText` as the member's site on the stand-in,
    // downloaded; the builder shown, or nullptr when the download failed.
    Form* openBuilderOver(const QString& recordText)
    {
        Forms::resetForTests();
        RegisterEveryForm();
        Forms::setModalHook([this](Form& f) {
            modalForm(f);
            return 0;
        });
        ResetSiteModel();
        localservice::SetStoredSite(server->state(), localservice::kDemoMember, recordText);
        if (!DownloadSite())
            return nullptr;
        return Forms::show(QStringLiteral("frm网店官网"));
    }
    virtual void modalForm(Form& f)
    {
        if (onModal)
            onModal(f);
    }

    std::function<void(Form&)> onModal;
};
