// The stand-in's request log and its spoiling of chosen requests: what tests
// use to see which calls and pages the client made, and to make one call of a
// run fail.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "localservice/RequestLog.h"
#include "platform/http/Http.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

using Query = QList<std::pair<QString, QString>>;

// Reads back what the running service recorded about requests that the tests send through the real
// client code. Tests on this fixture clear the log or the faults first, make their requests, then
// compare the log's entries or the calls' outcomes with what was sent; a fault added beforehand
// picks by ordinal which matching request goes wrong. The RequestLogBoundsTest cases need no
// service: they fill a RequestLog of their own to check its limits and its use from several
// threads, and call QueryOfTarget directly.
class RequestLogTest : public ServiceTest {};

TEST_F(RequestLogTest, CallsDescriptionsAndPagesAreLoggedInOrderWithHostAndArguments)
{
    // The checks below go by index, so an entry left from before this point would shift them all.
    service().requestLog().clear();
    const QString pages = ServiceHost(FixedHost::Pages);
    ASSERT_TRUE(Http::get("http://" + pages + "/vlma.html?k2=" + UserHost + "&k1=a%20b+c&k1=second").succeeded());
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"),
                                      "GetDirFileInfo", {CurrentUser, LoginField(5), LoginField(6), "wwwshop"});
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(Http::get("http://" + pages + "/no/such/page").status, 404);

    const QList<LoggedRequest> log = service().requestLog().entries();
    // Three client actions leave four entries, because CallService fetches the service's
    // description before it posts the call.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(service().requestLog().subjects(),
              (QStringList{"/vlma.html", "shopimgser001", "GetDirFileInfo", "/no/such/page"}));

    EXPECT_EQ(log[0].kind, RequestClass::Page);
    EXPECT_EQ(log[0].host.kind, HostKind::Pages);
    EXPECT_EQ(log[0].host.host, pages);
    // In the order sent, decoded, repeated keys kept.
    EXPECT_EQ(log[0].query, (Query{{"k2", UserHost}, {"k1", "a b c"}, {"k1", "second"}}));
    // For a repeated key the first value wins: k1 was sent as a%20b+c and then as second. Both %20
    // and + decode to a space.
    EXPECT_EQ(log[0].queryValue("k1"), "a b c");

    EXPECT_EQ(log[1].kind, RequestClass::Description);
    EXPECT_EQ(log[1].host.kind, HostKind::Picture);
    EXPECT_EQ(log[1].path, "/services/shopimgser001.asmx");

    EXPECT_EQ(log[2].kind, RequestClass::Call);
    EXPECT_EQ(log[2].host.host, ServiceHost(HostRole::Picture));
    // The prefix is compared in lower case, whatever case UserHost is written in.
    EXPECT_EQ(log[2].host.memberPrefix, UserHost.toLower());
    EXPECT_EQ(log[2].args, (QList<QVariant>{CurrentUser, LoginField(5), LoginField(6), "wwwshop"}));
    EXPECT_EQ(log[2].text(3), "wwwshop");

    EXPECT_EQ(log[3].host.kind, HostKind::Pages);  // pages nobody serves are logged too
    // The 404 for the unserved page does not count as spoiling; the flag is for requests that a
    // fault was made to hit.
    for (const LoggedRequest& r : log)
        EXPECT_FALSE(r.spoiled);

    service().requestLog().clear();
    EXPECT_TRUE(service().requestLog().entries().isEmpty());
    ASSERT_TRUE(Http::get("http://" + pages + "/vlma.html").succeeded());
    EXPECT_EQ(service().requestLog().subjects(), QStringList{"/vlma.html"});
}

TEST_F(RequestLogTest, APostToAHostThatDoesNotServeTheServiceIsLoggedWithoutAMethod)
{
    service().requestLog().clear();
    // shopimgser001 is served on the picture host only.
    const Http::Response r = Http::post("http://" + ServiceHost(HostRole::Service) + "/services/shopimgser001.asmx",
                                        "<x/>", {{"Content-Type", "text/xml; charset=utf-8"}});
    EXPECT_EQ(r.status, 404);
    const QList<LoggedRequest> log = service().requestLog().entries();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].kind, RequestClass::Call);
    // With no method recorded, the path is what still tells which service the post was aimed at.
    EXPECT_TRUE(log[0].subject.isEmpty());
    EXPECT_EQ(log[0].path, "/services/shopimgser001.asmx");
    EXPECT_EQ(log[0].host.kind, HostKind::Service);
}

TEST_F(RequestLogTest, OnlyTheThirdUploadOfTheRunIsSpoiled)
{
    const QString jpg = pictureFile("p.jpg");
    // Requests before the reset do not count.
    ASSERT_TRUE(IsDataSuccess(UploadPicture03(jpg, "wwwshop", "0", "", "before")));
    // Without this reset the upload named "before" would count as the first, and the fault would
    // hit the second upload of the loop instead of the third.
    service().faults().resetCounts();
    service().requestLog().clear();
    // The closing {3} is the ordinal of the upload to spoil, counted from 1, so the refusal lands
    // in answers[2] and the fourth upload succeeds again.
    addFault({Fault::Kind::Refusal, "UploadFile03", 500, 0, "Error_0004", -1, {3}});

    QStringList answers;
    for (int i = 1; i <= 4; ++i)
        answers << UploadPicture03(jpg, "wwwshop", "0", "", QString::number(i));
    ASSERT_EQ(answers.size(), 4);
    EXPECT_TRUE(IsDataSuccess(answers[0])) << answers[0].toStdString();
    EXPECT_TRUE(IsDataSuccess(answers[1])) << answers[1].toStdString();
    EXPECT_EQ(answers[2], "Error_0004");
    EXPECT_TRUE(IsDataSuccess(answers[3])) << answers[3].toStdString();

    const QList<LoggedRequest> uploads = service().requestLog().of("UploadFile03");
    ASSERT_EQ(uploads.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uploads[i].spoiled, i == 2) << i;
        // The spoiled upload keeps its arguments in the log too: uploads[2] still carries the memo
        // "3".
        EXPECT_EQ(uploads[i].text(7), QString::number(i + 1));  // the memo
    }
    // The other requests of the run (descriptions) were neither counted nor spoiled.
    EXPECT_EQ(service().requestLog().of("shopimgser001").size(), 4);
}

TEST_F(RequestLogTest, ASpoiledCallCanFailInAnyWay)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    const QList<QVariant> args{CurrentUser, LoginField(5), LoginField(6)};
    for (Fault::Kind kind : {Fault::Kind::HttpStatus, Fault::Kind::TruncatedBody, Fault::Kind::SoapFault}) {
        SCOPED_TRACE(int(kind));
        // Each round expects its own second call to fail although the round before made three
        // calls, so neither the old fault nor its count may carry over.
        service().faults().clear();
        addFault({kind, "GetDirInfo", 503, 0, "broken", -1, {2}});
        EXPECT_TRUE(CallService(url, "GetDirInfo", args).ok);
        EXPECT_FALSE(CallService(url, "GetDirInfo", args).ok);
        EXPECT_TRUE(CallService(url, "GetDirInfo", args).ok);
    }
}

TEST(RequestLogBoundsTest, TheOldestEntriesGoPastTheLimits)
{
    RequestLog log;
    // Subjects run from 0 to kMaxEntries + 4, five more than fit, so 0 to 4 are dropped and "5"
    // becomes the oldest.
    for (qsizetype i = 0; i < RequestLog::kMaxEntries + 5; ++i)
        log.add({RequestClass::Page, QString::number(i), {}, {}, {}, {}, false});
    const QStringList subjects = log.subjects();
    ASSERT_EQ(subjects.size(), RequestLog::kMaxEntries);
    EXPECT_EQ(subjects.first(), "5");
    EXPECT_EQ(subjects.last(), QString::number(RequestLog::kMaxEntries + 4));

    log.clear();
    // A third of the limit, rounded down. Two of the five entries are expected to stay, which
    // holds only if three count as too much, although their arguments alone add up to at most
    // kMaxBytes.
    const QByteArray big(RequestLog::kMaxBytes / 3, 'x');
    for (int i = 0; i < 5; ++i)
        log.add({RequestClass::Call, QString::number(i), {}, {}, {big}, {}, false});
    EXPECT_EQ(log.subjects(), (QStringList{"3", "4"}));
    // One entry larger than the whole limit is still kept, as the last one.
    log.add({RequestClass::Call, "huge", {}, {}, {QByteArray(RequestLog::kMaxBytes + 1, 'y')}, {}, false});
    // Entries "3" and "4" are dropped for the huge one, and dropping stops before the newest
    // entry.
    EXPECT_EQ(log.subjects(), QStringList{"huge"});
}

TEST(RequestLogBoundsTest, WritersOnSeveralThreadsAndAReaderMeetNoRace)
{
    RequestLog log;
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<bool> done{false};
    // A failed ASSERT here returns from the lambda, which ends the reader but not the test, so the
    // joins below still finish.
    std::thread reader([&] {
        while (!done)
            for (const LoggedRequest& r : log.entries())
                ASSERT_FALSE(r.subject.isEmpty());
    });
    std::vector<std::thread> writers;
    // The thread number is captured by value, since the loop goes on changing t while the writers
    // run.
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < kEach; ++i)
                log.add({RequestClass::Call, QStringLiteral("%1/%2").arg(t).arg(i), {}, {}, {}, {}, false});
        });
    for (std::thread& w : writers)
        w.join();
    // Set after the writers are joined, so the reader keeps reading for as long as they write, and
    // before its own join, which would otherwise never return.
    done = true;
    reader.join();
    // Each writer's entries stay in the order it wrote them.
    QList<int> next(kThreads, 0);
    const QStringList subjects = log.subjects();
    // All 2000 entries must still be there, so kMaxEntries may not fall below kThreads * kEach.
    ASSERT_EQ(subjects.size(), kThreads * kEach);
    for (const QString& s : subjects) {
        const int t = s.section('/', 0, 0).toInt();
        // Threads may interleave freely, but within one the numbers must rise without a gap: the
        // first subject seen from thread 2 has to be "2/0", the next "2/1".
        EXPECT_EQ(s.section('/', 1).toInt(), next[t]++);
    }
}

TEST(RequestLogBoundsTest, QueriesAreReadFromTheTargetInOrder)
{
    const struct {
        const char* target;
        Query query;
    } cases[] = {
        {"/p.aspx", {}},
        {"/p.aspx?", {}},
        {"/p.aspx?b=2&a=1", {{"b", "2"}, {"a", "1"}}},
        {"/p?x=%E7%BD%91%E5%BA%97&y=a+b%2Bc", {{"x", QStringLiteral("网店")}, {"y", "a b+c"}}},
        {"/p?flag&=v&&k=a=b", {{"flag", ""}, {"", "v"}, {"k", "a=b"}}},
    };
    // A plus becomes a space before percent signs are decoded, so a+b%2Bc gives "a b+c" with its
    // real plus kept. Empty pieces between ampersands give no pair, a key without an equals sign
    // gets an empty value, and only the first equals sign splits, so k=a=b gives "a=b".
    for (const auto& c : cases)
        EXPECT_EQ(QueryOfTarget(c.target), c.query) << c.target;
}

}  // namespace
