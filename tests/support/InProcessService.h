#pragma once
// The stand-in service in this test's process, on a free loopback port with a
// data folder of its own, and the client's ServiceDomain pointing at it. Only
// for test programs that link the stand-in.
#include <QTemporaryDir>

#include <memory>

#include "localservice/Server.h"
#include "store/MemberContext.h"

struct InProcessService {
    // False when the data folder or the port could not be had.
    bool start()
    {
        if (!dir.isValid())
            return false;
        server = std::make_unique<localservice::Server>(dir.path());
        if (!server->start(0))
            return false;
        ServiceDomain = server->serviceDomain();
        return true;
    }
    localservice::Server* operator->() const { return server.get(); }

    QTemporaryDir dir;
    std::unique_ptr<localservice::Server> server;
};
