// Hosts, answer families and the classification and report of failed calls.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <optional>

#include "ScriptedHttpServer.h"
#include "SoapFixtures.h"
#include "TestSupport.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "store/ServiceCall.h"

namespace {

class ServiceCallTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
    }
    void TearDown() override
    {
        SetNetworkErrorHook({});
        DataRootTest::TearDown();
    }
};

TEST_F(ServiceCallTest, HostsAreTheRolePrefixAndTheDomain)
{
    struct Case {
        HostRole role;
        const char* prefix;
        const char* host;
    };
    const Case cases[] = {
        {HostRole::Service, "www1001", "web1001.velmora.localhost:8710"},
        {HostRole::Picture, "www1001", "img1001.velmora.localhost:8710"},
        {HostRole::Frame, "www1001", "frm1001.velmora.localhost:8710"},
        {HostRole::Site, "www1001", "www1001.velmora.localhost:8710"},
        // Capitals are lowered first, so a capital WWW is replaced as well.
        {HostRole::Service, "WWW1001", "web1001.velmora.localhost:8710"},
        {HostRole::Site, "WwW7", "www7.velmora.localhost:8710"},
        // Every "www" of the prefix is replaced.
        {HostRole::Picture, "www12www", "img12img.velmora.localhost:8710"},
        {HostRole::Frame, "shop", "shop.velmora.localhost:8710"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceHost(c.role, QString::fromLatin1(c.prefix)), QString::fromLatin1(c.host)) << c.prefix;

    UserHost = QStringLiteral("www55");
    EXPECT_EQ(ServiceHost(HostRole::Picture), "img55.velmora.localhost:8710");
    EXPECT_EQ(ServiceHost(FixedHost::Account), "passport.velmora.localhost:8710");
    EXPECT_EQ(ServiceWsdlUrl(ServiceHost(HostRole::Service), "shopwebser001"),
              "http://web55.velmora.localhost:8710/services/shopwebser001.asmx?WSDL");
}

TEST_F(ServiceCallTest, FixedHostsDoNotLookLikeMemberHosts)
{
    for (FixedHost h : {FixedHost::Account, FixedHost::Pages, FixedHost::Static}) {
        const QString p = FixedHostPrefix(h);
        EXPECT_FALSE(p.isEmpty());
        for (const char* member : {"www", "web", "img", "frm"})
            EXPECT_FALSE(p.startsWith(QLatin1String(member))) << p.toStdString();
    }
}

TEST_F(ServiceCallTest, AnswerFamilies)
{
    EXPECT_TRUE(IsPlainSuccess("OK_0001"));
    EXPECT_FALSE(IsPlainSuccess("OK_0001_"));
    EXPECT_TRUE(IsDataSuccess("OK_0001_"));
    EXPECT_EQ(AnswerData("OK_0001_"), "");  // success with empty data
    EXPECT_EQ(AnswerData("OK_0001_abc"), "abc");
    EXPECT_FALSE(IsDataSuccess("xOK_0001_abc"));  // merely contained: no success
    EXPECT_FALSE(IsDataSuccess("ok_0001_abc"));
    EXPECT_FALSE(IsDataSuccess("OK_0001"));
    EXPECT_TRUE(IsLoginSuccess("junk__Login__OK__tables"));  // anywhere in the answer
    EXPECT_FALSE(IsLoginSuccess("__Login__False__"));
    EXPECT_TRUE(IsRegSuccess("__Reg__OK__"));
    EXPECT_FALSE(IsRegSuccess("x__Reg__OK__"));
}

TEST_F(ServiceCallTest, FailuresAreClassifiedByTheirDescription)
{
    struct Case {
        const char* description;
        CallOutcome::Failure failure;
    };
    const Case cases[] = {
        {"WSDLReader: could not load", CallOutcome::WsdlNotLoadable},
        {"wsdlreader: could not load", CallOutcome::Other},  // exact letter case only
        {"SoapClient: Connection Time Out", CallOutcome::TimeOut},
        {"WSDLReader: connection time out", CallOutcome::WsdlNotLoadable},  // the first test wins
        {"connection timed out", CallOutcome::Other},
        {"", CallOutcome::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyFailure(QString::fromLatin1(c.description)), c.failure) << c.description;
}

TEST_F(ServiceCallTest, ReportsGoToTheWindowTheBusyMessageOrTheGeneralMessage)
{
    int windows = 0;
    SetNetworkErrorHook([&] { ++windows; });

    struct Case {
        CallOutcome::Failure failure;
        bool reportTimeOut;
        int windows;
        QString message;  // empty: no message box
    };
    const Case cases[] = {
        {CallOutcome::WsdlNotLoadable, false, 1, {}},
        {CallOutcome::TimeOut, true, 0, kNetworkBusyMessage},
        {CallOutcome::TimeOut, false, 0, kUnexpectedErrorMessage},
        {CallOutcome::Other, true, 0, kUnexpectedErrorMessage},
    };
    for (const Case& c : cases) {
        windows = 0;
        MsgBox::clear();
        CallOutcome o;
        o.failure = c.failure;
        o.error = QStringLiteral("whatever the text");
        ReportCallFailure(o, kUnexpectedErrorMessage, c.reportTimeOut);
        EXPECT_EQ(windows, c.windows);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(MsgBox::shown().isEmpty());
        } else {
            ASSERT_EQ(MsgBox::shown().size(), 1);
            EXPECT_EQ(MsgBox::last().text, c.message);
            EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
            EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
        }
    }

    // Without a kind of its own the outcome is classified by its text.
    windows = 0;
    CallOutcome byText;
    byText.error = QStringLiteral("WSDLReader: gone");
    ReportCallFailure(byText);
    EXPECT_EQ(windows, 1);
}

// A failed call is reported with its cause as the client named it, never as
// merely unexpected; the library's own words are left out.
TEST_F(ServiceCallTest, AFailureReportNamesTheCauseTheClientGave)
{
    const struct {
        QString error;
        QString message;
    } cases[] = {
        {Http::withDetail(Http::failureSentence(Http::Failure::TimedOut), "SoapClient: M: connection time out (x)"),
         kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务器没有及时回答。")},
        {Http::withDetail(QStringLiteral("服务返回了错误。"), "SoapClient: M: the service answered with a fault: no"),
         kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务返回了错误。")},
        {Http::withDetail(QStringLiteral("服务的回答无法读取。"), "not XML"),
         kUnexpectedErrorMessage + QStringLiteral("\r\r原因：服务的回答无法读取。")},
        {QStringLiteral("std::bad_alloc"), kUnexpectedErrorMessage},
        {QStringLiteral("（only detail）"), kUnexpectedErrorMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        CallOutcome o;
        o.failure = CallOutcome::Other;
        o.error = c.error;
        MsgBox::clear();
        ReportCallFailure(o);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, c.message);
    }
}

TEST_F(ServiceCallTest, AnUnreachableDescriptionIsClassOne)
{
    const CallOutcome o = CallService(ServiceWsdlUrl("img1.velmora.localhost:1", "shopimgser001"), "GetDirInfo", {});
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.failure, CallOutcome::WsdlNotLoadable);
    EXPECT_TRUE(o.error.contains("WSDLReader"));
}

}  // namespace

namespace {

// The call's client knows the service's hosts: an endpoint on another host of
// the service is called, one anywhere else is never posted to.
TEST_F(ServiceCallTest, ACallPostsOnlyToTheServiceHosts)
{
    ScriptedHttpServer server([](const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c) {
        const QByteArray port = r.host.mid(r.host.indexOf(':'));
        if (r.method == "POST")
            c.reply(200, SoapFixtures::answer("OK_0001"));
        else if (r.path.startsWith("/services/near"))
            c.reply(200, SoapFixtures::description("http://img1.velmora.localhost" + port + "/services/near.asmx"));
        else
            c.reply(200, SoapFixtures::description("http://other.localhost" + port + "/services/far.asmx"));
    });
    ServiceDomain = QStringLiteral(".velmora.localhost:%1").arg(server.port());
    const QString host = QStringLiteral("web1") + ServiceDomain;

    const CallOutcome near = CallService(ServiceWsdlUrl(host, "near"), "Ping", {QStringLiteral("demo")});
    EXPECT_TRUE(near.ok) << near.error.toStdString();
    EXPECT_EQ(near.answer, "OK_0001");

    const CallOutcome far = CallService(ServiceWsdlUrl(host, "far"), "Ping", {QStringLiteral("demo")});
    EXPECT_FALSE(far.ok);
    EXPECT_EQ(far.failure, CallOutcome::Other);
    for (const auto& r : server.requests())
        EXPECT_FALSE(r.host.startsWith("other.")) << r.path.constData();
}

}  // namespace

namespace {

// A change whose answer is lost is decided by its read-back: made goes on as
// the call's success, not made is a plain failure, and without a read-back or
// an answer to it the member is told that it is not known, never "failed".
// A change refused by the service, and any call that changes nothing, are
// reported as before.
TEST_F(ServiceCallTest, AChangeWhoseAnswerIsLostIsDecidedByItsReadBack)
{
    std::atomic<bool> answerLost = true;
    std::atomic<bool> stalls = false;
    std::atomic<int> handled = 0;  // the server serves one connection at a time
    ScriptedHttpServer server([&](const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c) {
        const auto done = qScopeGuard([&] { ++handled; });
        const QByteArray port = r.host.mid(r.host.indexOf(':'));
        if (r.method != "POST")
            c.reply(200, SoapFixtures::description("http://web1.velmora.localhost" + port + "/services/s.asmx"));
        else if (stalls)
            c.pause(1000);
        else if (answerLost)
            c.send(ScriptedHttpServer::Connection::head(200) + "Content-Length: 100\r\n\r\n<?xml");
        else
            c.reply(500, "down");
    });
    ServiceDomain = QStringLiteral(".velmora.localhost:%1").arg(server.port());
    const QString url = ServiceWsdlUrl(QStringLiteral("web1") + ServiceDomain, "s");
    const QString general = kUnexpectedErrorMessage + QStringLiteral("\r\r原因：");

    const struct {
        const char* name;
        bool lost;
        bool timesOut;
        std::optional<ChangeFound> found;  // nothing: no read-back
        bool ok;
        QString told;  // the start of the report; empty: none
    } cases[] = {
        {"read back as made", true, false, ChangeFound::Made, true, {}},
        {"read back as not made", true, false, ChangeFound::NotMade, false, general},
        {"read back without an answer", true, false, ChangeFound::NotKnown, false, kChangeNotKnownMessage},
        {"no read-back", true, false, std::nullopt, false, kChangeNotKnownMessage},
        {"a server error without the service's fault", false, false, ChangeFound::Made, true, {}},
        // Still running, it may yet be made.
        {"not made yet when the call timed out", true, true, ChangeFound::NotMade, false, kChangeNotKnownMessage},
        {"made before the call timed out", true, true, ChangeFound::Made, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerLost = c.lost;
        stalls = c.timesOut;
        Http::setTimeouts(c.timesOut ? Http::Timeouts{5000, 300} : Http::Timeouts{});
        int readBacks = 0;
        ChangeReadBack readBack;
        if (c.found)
            readBack = [&](QString& answer) {
                ++readBacks;
                answer = QStringLiteral("OK_0001");
                return *c.found;
            };
        const CallOutcome o = CallChange(url, "Ping", {QStringLiteral("demo")}, readBack);
        // Two requests each: the description and the call.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled % 2 == 0; }, 10000));
        EXPECT_EQ(readBacks, c.found ? 1 : 0);
        EXPECT_EQ(o.ok, c.ok) << o.error.toStdString();
        EXPECT_TRUE(o.changes);
        if (o.ok) {
            EXPECT_EQ(o.answer, "OK_0001");
            continue;
        }
        MsgBox::clear();
        ReportCallFailure(o);
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.startsWith(c.told)) << MsgBox::last().text.toStdString();
    }

    // The same lost answer to a call that changes nothing is a failure.
    Http::setTimeouts({});
    stalls = false;
    answerLost = true;
    const CallOutcome read = CallService(url, "Ping", {QStringLiteral("demo")});
    ASSERT_FALSE(read.ok);
    EXPECT_TRUE(read.outcomeUnknown);
    MsgBox::clear();
    ReportCallFailure(read);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.startsWith(general)) << MsgBox::last().text.toStdString();
}

}  // namespace
