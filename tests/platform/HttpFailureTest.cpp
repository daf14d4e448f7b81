// How libcurl's results map to the failures the download and service layers act on.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include "platform/http/Http.h"

namespace {

struct Case {
    CURLcode code;
    Http::Failure failure;
};

TEST(HttpFailure, EveryCurlResultHasItsClass)
{
    const Case cases[] = {
        {CURLE_OK, Http::Failure::None},
        {CURLE_UNSUPPORTED_PROTOCOL, Http::Failure::NotOpened},  // file://, ftp:// from an answer
        {CURLE_URL_MALFORMAT, Http::Failure::NotOpened},
        {CURLE_COULDNT_RESOLVE_HOST, Http::Failure::NotOpened},
        {CURLE_COULDNT_RESOLVE_PROXY, Http::Failure::NotOpened},
        {CURLE_COULDNT_CONNECT, Http::Failure::NotOpened},
        {CURLE_TOO_MANY_REDIRECTS, Http::Failure::NotOpened},
        {CURLE_OPERATION_TIMEDOUT, Http::Failure::TimedOut},
        {CURLE_PARTIAL_FILE, Http::Failure::Incomplete},  // fewer bytes than Content-Length
        {CURLE_RECV_ERROR, Http::Failure::Incomplete},
        {CURLE_GOT_NOTHING, Http::Failure::Incomplete},
        {CURLE_BAD_CONTENT_ENCODING, Http::Failure::Incomplete},
        {CURLE_WRITE_ERROR, Http::Failure::Aborted},  // the local file refused a chunk
        {CURLE_SEND_ERROR, Http::Failure::Other},
        {CURLE_OUT_OF_MEMORY, Http::Failure::Other},
        {CURLE_SSL_CONNECT_ERROR, Http::Failure::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::classify(c.code), c.failure) << curl_easy_strerror(c.code);
}

TEST(HttpFailure, RefusedConnectionAndForeignSchemesDoNotOpen)
{
    // Port 1 on loopback: nothing listens there.
    const Http::Response refused = Http::get(QStringLiteral("http://nothing.localhost:1/x"));
    EXPECT_EQ(refused.failure, Http::Failure::NotOpened);
    EXPECT_FALSE(refused.errorText.isEmpty());
    EXPECT_FALSE(refused.succeeded());

    const Http::Response local = Http::get(QStringLiteral("file:///etc/hostname"));
    EXPECT_EQ(local.failure, Http::Failure::NotOpened);
    EXPECT_TRUE(local.body.isEmpty());
}

}  // namespace
