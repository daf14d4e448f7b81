#pragma once
// A test of a window working on the member's site as the program has it after
// its download: as a DemoServiceTest, with no loaded form, the site
// downloaded from the stand-in, the network-error window counted in
// `networkErrors` instead of shown, and the request log, the message boxes
// and the dialog result cleared after the download. Only for test programs
// that link the stand-in and the site library.
#include "DemoServiceTest.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "site/SiteDownload.h"
#include "store/DialogExchange.h"
#include "store/ServiceCall.h"

class DownloadedSiteTest : public DemoServiceTest {
protected:
    using DemoServiceTest::DemoServiceTest;

    // A fixture's own SetUp starts with ASSERT_NO_FATAL_FAILURE(DownloadedSiteTest::SetUp()).
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        Forms::resetForTests();
        SetNetworkErrorHook([this] { networkErrors++; });
        ASSERT_NO_FATAL_FAILURE(beforeDownload());
        ASSERT_TRUE(DownloadSite());
        service->requestLog().clear();
        MsgBox::clear();
        DialogResult = 0;
    }
    void TearDown() override
    {
        SetNetworkErrorHook({});
        Http::setTimeouts({});
        Forms::resetForTests();
        DemoServiceTest::TearDown();
    }
    // What a fixture sets before the download (its forms, its timeouts).
    virtual void beforeDownload() {}

    int networkErrors = 0;
};
