#pragma once
// One HTTP POST (or GET) made with libcurl alone, for the benchmarks whose
// reference is the plain library sending the same bytes the program sends: a
// new handle per request, as every call of the program opens its own, no
// proxy, and a host below "localhost" pinned to 127.0.0.1 as the program's
// own requests are.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <curl/curl.h>

struct PlainPostAnswer {
    long status = 0;
    QByteArray body;
    bool ok() const { return status >= 200 && status < 300; }
};

// A POST of `body`, or a GET when `body` is null.
inline PlainPostAnswer PlainRequest(const QByteArray& url, const QByteArray& body,
                                    const QList<QPair<QByteArray, QByteArray>>& headers)
{
    PlainPostAnswer answer;
    CURL* c = curl_easy_init();
    if (!c)
        return answer;
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers)
        list = curl_slist_append(list, (name + ": " + value).constData());
    curl_slist* resolve = nullptr;
    const QUrl u(QString::fromUtf8(url));
    const QString host = u.host().toLower();
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))) {
        const QByteArray pin = host.toUtf8() + ':' + QByteArray::number(u.port(80)) + ":127.0.0.1";
        resolve = curl_slist_append(resolve, pin.constData());
        curl_easy_setopt(c, CURLOPT_RESOLVE, resolve);
    }
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    if (!body.isNull()) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* to) -> size_t {
        static_cast<QByteArray*>(to)->append(data, qsizetype(size * n));
        return size * n;
    });
    if (curl_easy_perform(c) == CURLE_OK)
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(c);
    curl_slist_free_all(list);
    curl_slist_free_all(resolve);
    return answer;
}

inline PlainPostAnswer PlainPost(const QByteArray& url, const QByteArray& body,
                                 const QList<QPair<QByteArray, QByteArray>>& headers)
{
    return PlainRequest(url, body.isNull() ? QByteArray("") : body, headers);
}

inline PlainPostAnswer PlainGet(const QByteArray& url) { return PlainRequest(url, QByteArray(), {}); }
