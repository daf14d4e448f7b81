#pragma once
// Pictures over loopback HTTP for tests that lay pages out in the browser
// engine, at the size their name says: ".../120x60.png" is 120 x 60 pixels,
// any other picture 77 x 22, the size of a messenger's button. A test can put
// a page there too, so that a page and its pictures come from one site.
#include <QByteArray>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include <mutex>

#include "ScriptedHttpServer.h"
#include "TestSupport.h"

class PictureServer {
public:
    PictureServer()
        : m_server([this](const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c) { answer(r, c); })
    {
    }

    // The server's address of `path` (no leading "/").
    QString address(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()) + path;
    }
    // A page at `path` (no leading "/"), in `charset`.
    void setPage(const QString& path, const QByteArray& bytes, const QByteArray& charset = "utf-8")
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_pages.insert("/" + path.toUtf8(), {bytes, charset});
    }

private:
    void answer(const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c)
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            const auto page = m_pages.constFind(r.path);
            if (page != m_pages.constEnd()) {
                c.reply(200, page->first, "Content-Type: text/html; charset=" + page->second + "\r\n");
                return;
            }
        }
        static const QRegularExpression sized(QStringLiteral("/(\\d{1,4})x(\\d{1,4})\\.png"));
        const QRegularExpressionMatch m = sized.match(QString::fromLatin1(r.path));
        const QSize size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize(77, 22);
        c.reply(200, PngBytes(size), "Content-Type: image/png\r\n");
    }

    std::mutex m_lock;
    QMap<QByteArray, std::pair<QByteArray, QByteArray>> m_pages;
    ScriptedHttpServer m_server;  // last: it stops before what it reads goes
};
