#pragma once
// The shell's windows against a fresh stand-in service on an ephemeral port.
#include <QTemporaryDir>

#include <memory>

#include "ShellFixture.h"
#include "localservice/Server.h"
#include "platform/http/Http.h"

class AccountServiceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(serviceDir.isValid());
        server = std::make_unique<localservice::Server>(serviceDir.path());
        ASSERT_TRUE(server->start(0));
        ServiceDomain = server->serviceDomain();
        AppVersion = "2.0";
    }
    void TearDown() override
    {
        Http::setTimeouts({});
        server->stop();
        ShellTest::TearDown();
    }

    QTemporaryDir serviceDir;
    std::unique_ptr<localservice::Server> server;
};
