#pragma once
// A fresh stand-in service for each test, on an ephemeral loopback port with a
// data folder of its own, and the client logged in as its demo member.
#include <QByteArray>
#include <QString>
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Server.h"

// A GET of `path` at `host` (the Host header) on the stand-in's port, with its
// Content-Type, which the client's transfers do not report. Status 0 when no
// answer came.
struct FetchedPage {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};
FetchedPage FetchPage(int port, const QString& host, const QString& path = QStringLiteral("/"));

class ServiceTest : public StandInTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void prepareService(localservice::Server& s) override;

    localservice::Server& service() { return *server; }
    void addFault(const localservice::Fault& fault) { server->faults().add(fault); }
    // The demo member's row as the service keeps it.
    QStringList serviceMember();

    // A small picture file written below the data root; returns its path.
    QString pictureFile(const QString& name, int width = 40, int height = 30);
    // "http://" + picture host + path.
    QString pictureUrl(const QString& path) const;

    // Test pages on the picture host: "/test/bytes" (1000 bytes), "/test/empty"
    // (a success with no body), "/test/html" (an HTML page).
    static const QByteArray kBytes;
};
