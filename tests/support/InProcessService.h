#pragma once
// The stand-in service in this test's process, on a free loopback port with a
// data folder of its own, and the client's ServiceDomain pointing at it. Only
// for test programs that link the stand-in.
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "TestSupport.h"
#include "localservice/Faults.h"
#include "localservice/Server.h"
#include "store/MemberContext.h"

// A publish that lands late: the stand-in carries it out only once the test
// lets it (faults().letGo()), after whatever steps the test takes first,
// however long they take on a busy machine. The minute only keeps a failed
// test from waiting for ever.
inline localservice::Fault PublishLandingWhenLetGo()
{
    return {localservice::Fault::Kind::Hold, QStringLiteral("UploadWebsite"), 500, 60000, {}, 1};
}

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

// The stand-in started for each test on top of a fixture `Base` (a
// DataRootTest or one derived from it, whose SetUp makes the data root), and
// stopped before the base's TearDown removes it. For a fixture that needs
// another base than StandInTest's: class MyTest : public WithStandIn<ShellTest>.
// A fixture's own SetUp starts with ASSERT_NO_FATAL_FAILURE(<its base>::SetUp()).
template <class Base>
class WithStandIn : public Base {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Base::SetUp());
        ASSERT_TRUE(service.start([this](localservice::Server& s) { prepareService(s); }));
    }
    void TearDown() override
    {
        if (service.server)
            service.server->stop();
        Base::TearDown();
    }
    // What a fixture adds to the stand-in before it listens.
    virtual void prepareService(localservice::Server&) {}

    InProcessService service;
    // The running stand-in.
    std::unique_ptr<localservice::Server>& server = service.server;
};

// A test against the stand-in: a fresh data root and the stand-in started
// for it, nobody logged in.
class StandInTest : public WithStandIn<DataRootTest> {};
