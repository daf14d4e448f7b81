#pragma once
// The stand-in service in this test's process, on a free loopback port with a
// data folder of its own, and the client's ServiceDomain pointing at it. Only
// for test programs that link the stand-in.
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "TestSupport.h"
#include "localservice/Server.h"
#include "store/MemberContext.h"

struct InProcessService {
    // False when the data folder or the port could not be had. `prepare`
    // runs before the server listens (the pages a test adds of its own).
    bool start(const std::function<void(localservice::Server&)>& prepare = {})
    {
        if (!dir.isValid())
            return false;
        server = std::make_unique<localservice::Server>(dir.path());
        if (prepare)
            prepare(*server);
        if (!server->start(0))
            return false;
        ServiceDomain = server->serviceDomain();
        return true;
    }
    localservice::Server* operator->() const { return server.get(); }

    QTemporaryDir dir;
    std::unique_ptr<localservice::Server> server;
};

// A test against the stand-in: a fresh data root and the stand-in started
// for it, nobody logged in. A fixture's own SetUp starts with
// ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp()).
class StandInTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ASSERT_TRUE(service.start([this](localservice::Server& s) { prepareService(s); }));
    }
    // What a fixture adds to the stand-in before it listens.
    virtual void prepareService(localservice::Server&) {}

    InProcessService service;
    // The running stand-in.
    std::unique_ptr<localservice::Server>& server = service.server;
};
