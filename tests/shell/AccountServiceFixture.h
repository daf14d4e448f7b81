#pragma once
// The shell's windows against a fresh stand-in service on an ephemeral port.
#include <memory>

#include "InProcessService.h"
#include "ShellFixture.h"
#include "localservice/Server.h"
#include "platform/http/Http.h"

class AccountServiceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(service.start());
        AppVersion = "2.0";
    }
    void TearDown() override
    {
        Http::setTimeouts({});
        server->stop();
        ShellTest::TearDown();
    }

    InProcessService service;
    std::unique_ptr<localservice::Server>& server = service.server;
};
