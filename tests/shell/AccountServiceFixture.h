#pragma once
// The shell's windows against a fresh stand-in service on an ephemeral port.
#include <memory>

#include "InProcessService.h"
#include "ShellFixture.h"
#include "localservice/Server.h"
#include "platform/http/Http.h"

class AccountServiceTest : public WithStandIn<ShellTest> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WithStandIn<ShellTest>::SetUp());
        AppVersion = "2.0";
    }
    void TearDown() override
    {
        Http::setTimeouts({});
        WithStandIn<ShellTest>::TearDown();
    }
};
