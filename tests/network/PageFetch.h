#pragma once
// A page of the stand-in fetched with its Content-Type, which the client's
// transfers do not report, by a plain HTTP client on the Host given.
#include <QByteArray>
#include <QString>

#include <httplib.h>

struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

inline Fetched fetch(int port, const QString& host, const QString& path = QStringLiteral("/"))
{
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get(path.toStdString(), {{"Host", host.toStdString()}});
    if (!res)
        return {};
    return {res->status, QByteArray::fromStdString(res->get_header_value("Content-Type")),
            QByteArray::fromStdString(res->body)};
}
