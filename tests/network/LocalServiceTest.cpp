// The stand-in service itself: its descriptions, its hosts, its member check,
// its executable.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "ServiceFixture.h"
#include "localservice/Catalogue.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "localservice/SoapMessages.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapClient.h"
#include "store/MD5.h"
#include "store/MemberContext.h"
#include "store/PasswordDigests.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

QString hostOf(HostKind kind)
{
    switch (kind) {
    case HostKind::Service: return ServiceHost(HostRole::Service);
    case HostKind::Picture: return ServiceHost(HostRole::Picture);
    case HostKind::Frame: return ServiceHost(HostRole::Frame);
    case HostKind::Site: return ServiceHost(HostRole::Site);
    case HostKind::Account: return ServiceHost(FixedHost::Account);
    case HostKind::Pages: return ServiceHost(FixedHost::Pages);
    case HostKind::Static: return ServiceHost(FixedHost::Static);
    case HostKind::Unknown: break;
    }
    return {};
}

class LocalServiceTest : public ServiceTest {};

TEST_F(LocalServiceTest, EveryServiceDescribesAllItsMethodsOnItsHostsOnly)
{
    const QList<HostKind> all = {HostKind::Service, HostKind::Picture, HostKind::Frame, HostKind::Site,
                                 HostKind::Account, HostKind::Pages, HostKind::Static};
    for (const Service& s : Catalogue()) {
        for (HostKind kind : all) {
            SoapClient client;
            const QString url = ServiceWsdlUrl(hostOf(kind), s.name);
            if (!servedOn(s, kind)) {
                EXPECT_THROW(client.init(url), SoapError) << url.toStdString();
                continue;
            }
            ASSERT_NO_THROW(client.init(url)) << url.toStdString();
            EXPECT_TRUE(client.description().endpoint.startsWith("http://" + hostOf(kind) + "/services/"));
            EXPECT_EQ(client.description().operations.size(), s.methods.size());
            for (const Method& m : s.methods) {
                ASSERT_TRUE(client.description().operations.contains(m.name)) << m.name.toStdString();
                EXPECT_EQ(client.description().operations.value(m.name).parameters.size(), m.params.size());
            }
        }
    }
}

TEST_F(LocalServiceTest, TheThreeFailureClassesReachTheCaller)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    const QList<QVariant> args{CurrentUser, LoginField(5), LoginField(6)};

    addFault({Fault::Kind::DescriptionNotFound, "shopimgser001", 0, 0, {}, 1});
    CallOutcome o = CallService(url, "GetDirInfo", args);
    EXPECT_EQ(o.failure, CallOutcome::WsdlNotLoadable);
    EXPECT_EQ(ClassifyFailure(o.error), CallOutcome::WsdlNotLoadable);

    Http::setTimeouts({5000, 1500});  // room for the description, none for the delayed call
    addFault({Fault::Kind::Delay, "GetDirInfo", 0, 10000, {}, 1});
    o = CallService(url, "GetDirInfo", args);
    EXPECT_EQ(o.failure, CallOutcome::TimeOut);
    EXPECT_EQ(ClassifyFailure(o.error), CallOutcome::TimeOut);
    Http::setTimeouts({});

    addFault({Fault::Kind::SoapFault, "GetDirInfo", 0, 0, "WSDLReader in a fault text", 1});
    o = CallService(url, "GetDirInfo", args);
    EXPECT_EQ(o.failure, CallOutcome::Other);  // the client's own kind, not the fault's words
    EXPECT_TRUE(o.error.contains("WSDLReader in a fault text"));

    // A method the service does not offer, an error status, a cut answer, an HTML page.
    EXPECT_EQ(CallService(url, "NoSuchMethod", args).failure, CallOutcome::Other);
    for (Fault::Kind kind : {Fault::Kind::HttpStatus, Fault::Kind::TruncatedBody, Fault::Kind::HtmlErrorPage}) {
        addFault({kind, "GetDirInfo", 500, 0, {}, 1});
        EXPECT_EQ(CallService(url, "GetDirInfo", args).failure, CallOutcome::Other);
    }
    EXPECT_TRUE(CallService(url, "GetDirInfo", args).ok);  // every fault used up
}

TEST_F(LocalServiceTest, MemberCallsAreCheckedAgainstTheLoginFieldsAndTheHost)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    struct Case {
        QList<QVariant> args;
        QString host;  // empty: the member's picture host
        bool ok;
    };
    const Case cases[] = {
        {{"demo", LoginField(5), "www1001"}, {}, true},
        {{" DEMO ", LoginField(5), "WWW1001"}, {}, true},  // names and prefixes in any case
        {{"demo", "wrong", "www1001"}, {}, false},
        {{"demo", LoginField(5), "www2002"}, {}, false},
        {{"nobody", LoginField(5), "www1001"}, {}, false},
        {{"demo", LoginField(5), "www1001"}, "img2002" + ServiceDomain, false},  // another member's host
    };
    for (const Case& c : cases) {
        const QString u = c.host.isEmpty() ? url : ServiceWsdlUrl(c.host, "shopimgser001");
        const CallOutcome o = CallService(u, "GetDirInfo", c.args);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(IsDataSuccess(o.answer), c.ok) << o.answer.toStdString();
        if (!c.ok) {
            EXPECT_EQ(o.answer, "Error_0001");
        }
    }
    const CallOutcome unknown = CallService(url, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "nosuch"});
    EXPECT_EQ(unknown.answer, "Error_0002");
}

TEST_F(LocalServiceTest, TheLoginAnswersTheDateOfTheLoginAndKeepsTheRegistrationDate)
{
    QStringList member = serviceMember();
    member[MemberField::Registered] = QStringLiteral("2019-03-05");
    UpdateMember(service().state(), member);

    const QDate before = QDate::currentDate();
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), "shopwebser001"), "LoginSoft2",
                                      {kDemoMember, LoginDigestFromMd5(LoginField(5)), QString("127.0.0.1"),
                                       QString("m1"), AppVersion, QString("n1")});
    const QDate after = QDate::currentDate();
    ASSERT_TRUE(o.answer.startsWith("__Login__OK__")) << o.answer.left(40).toStdString();
    const QString field3 = ParseTable("LoginBackInfo", RestoreWireText(o.answer, WirePrefix::Login)).first().value(3);
    const QDate day = QDate::fromString(field3.section(QLatin1Char(' '), 0, 0), Qt::ISODate);
    EXPECT_TRUE(day == before || day == after) << field3.toStdString();
    EXPECT_EQ(serviceMember().value(MemberField::Registered), QStringLiteral("2019-03-05"));
}

TEST_F(LocalServiceTest, EveryChangeGivesANewStampAndEscapesAngleBrackets)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    const QString jpg = pictureFile("p.jpg");
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QStringList stamps;
    for (int i = 0; i < 3; ++i) {
        const CallOutcome o = CallService(url, "UploadFile01", {"demo", LoginField(5), "www1001", "wwwshop", "1",
                                                                 "fixed", ".jpg", "<b>memo</b>", bytes});
        ASSERT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
        stamps << AnswerData(o.answer);
    }
    stamps.removeDuplicates();
    EXPECT_EQ(stamps.size(), 3);
    EXPECT_EQ(serviceMember().value(MemberField::AlbumStamp), stamps.last());

    const CallOutcome list = CallService(url, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "wwwshop"});
    EXPECT_TRUE(list.answer.contains("&x_;b&d_;memo&x_;/b&d_;"));
    const Table files = ParseTable("FileInfo", RestoreWireText(list.answer, WirePrefix::Data, false));
    int fixed = 0;
    for (const QStringList& row : files)
        fixed += row.value(9) == "fixed.jpg";
    EXPECT_EQ(fixed, 1);  // the fixed name replaced its file each time
}

TEST_F(LocalServiceTest, FixedNamesTakeAnyScriptButNoPathOrOverlongName)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    QFile f(pictureFile("p.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const struct {
        QString name;
        bool stored;
    } cases[] = {
        {QString::fromUtf8("shopb女装20"), true},
        {QStringLiteral("shopb3"), true},
        {QStringLiteral("a_b-c"), true},
        {QString::fromUtf8("shoppЖенская20"), true},
        {QString(82, QChar(0x5973)), true},  // 254 bytes with ".jpg" and the thumbnail's ".jpg"
        {QString(83, QChar(0x5973)), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("a.b"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        const CallOutcome o = CallService(url, "UploadFile01", {"demo", LoginField(5), "www1001", "dadivir", "1",
                                                                 c.name, ".jpg", "", bytes});
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(IsDataSuccess(o.answer), c.stored) << c.name.toStdString() << " " << o.answer.toStdString();
        if (!c.stored) {
            EXPECT_EQ(o.answer, "Error_0003") << c.name.toStdString();
        }
    }
    const CallOutcome list = CallService(url, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "dadivir"});
    const Table files = ParseTable("FileInfo", RestoreWireText(list.answer, WirePrefix::Data, false));
    QStringList names;
    for (const QStringList& row : files)
        names << row.value(9);
    EXPECT_TRUE(names.contains(QString::fromUtf8("shopb女装20.jpg"))) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains("x.jpg"));
}

// The files below the service's picture space, pictures and thumbnails.
int storedFiles(Server& service)
{
    int n = 0;
    for (QDirIterator it(service.state().path("space"), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

TEST_F(LocalServiceTest, ATextWithARecordMarkerIsRefusedBeforeAnythingIsStored)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    QFile f(pictureFile("p.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const int before = storedFiles(service());
    for (const char* memo : {"a</F>b", "<//R>", "x<///T>", "a</F>b"}) {
        const CallOutcome o = CallService(url, "UploadFile03", {"demo", LoginField(5), "www1001", "wwwshop", "0", "",
                                                                 ".jpg", QString::fromUtf8(memo), bytes});
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.answer, "Error_0003") << memo;
    }
    const CallOutcome memo = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Service), "webser002"), "EditPicMemo",
                                         {"demo", LoginField(5), "www1001", "wwwshop", "any.jpg", "m</F>"});
    EXPECT_EQ(memo.answer, "Error_0003");
    EXPECT_EQ(storedFiles(service()), before);
}

TEST_F(LocalServiceTest, AValueThatWouldComeBackSplitIsRefusedBeforeAnythingIsStored)
{
    // An answer carries the markers in their wire form, which the client reads
    // as markers: a memo or an e-mail holding one would come back split, and
    // enough of them would take its table past the cells the client reads.
    const QString flood = QStringLiteral("{/F}").repeated(2000) + QStringLiteral("{//R}").repeated(3000);
    const QString values[] = {"a{/F}b", "{//R}", "x{///T}", flood};
    const QString pictures = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    QFile f(pictureFile("p.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const CallOutcome first = CallService(pictures, "UploadFile03", {"demo", LoginField(5), "www1001", "wwwshop", "0", "",
                                                                      ".jpg", "memo", bytes});
    ASSERT_TRUE(IsDataSuccess(first.answer)) << first.answer.toStdString();
    const QString fileName = first.answer.split("{,}").value(2);
    const auto fileList = [&] {
        return CallService(pictures, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "wwwshop"}).answer;
    };
    const QString listBefore = fileList();
    const int filesBefore = storedFiles(service());
    for (const QString& value : values) {
        SCOPED_TRACE(value.left(20).toStdString());
        for (const char* method : {"UploadFile01", "UploadFile03"})
            EXPECT_EQ(CallService(pictures, method, {"demo", LoginField(5), "www1001", "wwwshop", "0", "", ".jpg", value, bytes})
                          .answer,
                      "Error_0003")
                << method;
        EXPECT_EQ(CallService(ServiceWsdlUrl(ServiceHost(HostRole::Service), "webser002"), "EditPicMemo",
                              {"demo", LoginField(5), "www1001", "wwwshop", fileName, value})
                      .answer,
                  "Error_0003");
    }
    EXPECT_EQ(storedFiles(service()), filesBefore);
    EXPECT_EQ(fileList(), listBefore);
    const Table files = ParseTable("FileInfo", RestoreWireText(listBefore, WirePrefix::Data, false));
    ASSERT_FALSE(IsNullTable(files));
    EXPECT_EQ(files.first().value(FileField::Memo), "memo");

    // A registration whose e-mail holds one; the same registration with a
    // plain e-mail is taken, so the refusal is the value's.
    const auto registerWith = [&](const QString& name, const QString& email) {
        QStringList texts;
        for (int i = 0; i < 16; ++i)
            texts << QString("v%1").arg(i);
        texts[0] = name;
        texts[1] = MD5("abc123");
        texts[5] = email;
        const QString joined = texts.join(' ');
        const QString signature = MD5(QString(joined).replace(' ', "Kova") + name.toUpper()).mid(7, 19);
        QList<QVariant> args;
        for (const QString& t : texts)
            args << t;
        args << signature << QString("3") << QString("2.0");
        return CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), "regser001"), "Register2", args).answer;
    };
    EXPECT_TRUE(registerWith("plain1", "a@b.c").startsWith("__Reg__OK__"));
    int n = 0;
    for (const QString& value : values) {
        const QString name = QString("split%1").arg(++n);
        EXPECT_EQ(registerWith(name, "a" + value + "@b.c"), "__Reg__Data_Error__") << name.toStdString();
        EXPECT_FALSE(FindMember(service().state(), name)) << name.toStdString();
    }
}

TEST_F(LocalServiceTest, AFaultNamesNoPathOfTheDataFolderAndLeavesNoPictureBehind)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    QFile f(pictureFile("p.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The album's file list cannot be replaced: a folder stands in its way.
    QString listFile;
    const QStringList member = serviceMember();
    {
        QMutexLocker lock(&service().state().mutex());
        PictureStore space(service().state(), member);
        const Table albums = space.albums();
        const int row = space.findAlbum(albums, "wwwshop");
        ASSERT_GE(row, 0);
        listFile = service().state().path("records/" + member.value(MemberField::PictureFolder) + "/" +
                                          albums.at(row).value(DirField::Folder) + ".dat");
    }
    QFile::remove(listFile);
    ASSERT_TRUE(QDir().mkpath(listFile + "/in-the-way"));
    const int before = storedFiles(service());
    const CallOutcome o = CallService(url, "UploadFile03", {"demo", LoginField(5), "www1001", "wwwshop", "0", "",
                                                             ".jpg", "memo", bytes});
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    const QString dir = service().state().dataDir();
    EXPECT_FALSE(o.error.contains(dir)) << o.error.toStdString();
    EXPECT_FALSE(o.error.contains(QDir(dir).canonicalPath())) << o.error.toStdString();
    EXPECT_FALSE(o.error.contains("records/")) << o.error.toStdString();
    EXPECT_EQ(storedFiles(service()), before);
}

// A raw connection to the stand-in, for requests the client never makes.
int connectToService(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// A plain request for a description, failing the test when none comes.
void fetchDescription()
{
    const Http::Response r = Http::get(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"));
    EXPECT_TRUE(r.succeeded()) << r.errorText.toStdString();
}

// Connections that each send `start` and then one byte every 100 ms, for
// `steps` times (or until stopped), keeping what the service answers and
// noting when it closes them.
class TricklingConnections {
public:
    static constexpr int kUntilStopped = -1;

    TricklingConnections(int port, int count, const QByteArray& start, char byte, int steps = 40)
    {
        for (int i = 0; i < count; ++i) {
            const int s = connectToService(port);
            if (s < 0)
                continue;
            ::send(s, start.constData(), size_t(start.size()), MSG_NOSIGNAL);
            m_socks.push_back(s);
        }
        m_answers.resize(m_socks.size());
        m_thread = std::thread([this, byte, steps] {
            std::vector<bool> gone(m_socks.size(), false);
            for (int step = 0; !m_done && m_closed < opened(); ++step) {
                for (size_t i = 0; i < m_socks.size(); ++i) {
                    if (gone[i])
                        continue;
                    char buffer[4096];
                    ssize_t r;
                    const bool before = !m_answers[i].isEmpty();
                    while ((r = ::recv(m_socks[i], buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
                        m_answers[i].append(buffer, r);
                    if (!before && !m_answers[i].isEmpty())
                        ++m_answered;
                    const bool trickling = steps == kUntilStopped || step < steps;
                    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                        || (trickling && ::send(m_socks[i], &byte, 1, MSG_NOSIGNAL) < 0)) {
                        gone[i] = true;
                        ++m_closed;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~TricklingConnections()
    {
        stop();
        for (int s : m_socks)
            ::close(s);
    }
    int opened() const { return int(m_socks.size()); }
    // So far: how many the service closed, how many it answered.
    int closed() const { return m_closed; }
    int answered() const { return m_answered; }
    // Waits until the service has closed every connection (a minute at most,
    // so that a fault cannot hang the run), then stops; gives how many it closed.
    int closedWhenAllAre()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_closed < opened() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop();
        return m_closed;
    }
    // After closedWhenAllAre: how many answers began with `prefix`.
    int answeredWith(const QByteArray& prefix) const
    {
        return int(std::count_if(m_answers.begin(), m_answers.end(), [&](const QByteArray& a) { return a.startsWith(prefix); }));
    }

private:
    void stop()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<int> m_socks;
    std::vector<QByteArray> m_answers;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_closed{0};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};

TEST_F(LocalServiceTest, ConnectionsThatTrickleTheirHeaderHoldNoWorkerAndAreClosedAtTheDeadline)
{
    constexpr int kDeadlineMs = 3000;
    service().setHeaderDeadlineMs(kDeadlineMs);
    // No connection's deadline can have passed before this moment plus the deadline.
    const auto opening = std::chrono::steady_clock::now();
    // More trickling connections than the service has workers.
    TricklingConnections trickle(service().port(), 70, "GET /x HTTP/1.1\r\n", 'X');
    ASSERT_EQ(trickle.opened(), 70);
    fetchDescription();
    const int closedWhenAnswered = trickle.closed();
    // Answered while every one of them was still open. Only what happened
    // before any deadline can have passed tells: a machine slow enough to
    // answer later has let the deadline close some, as it should.
    if (std::chrono::steady_clock::now() - opening < std::chrono::milliseconds(kDeadlineMs))
        EXPECT_EQ(closedWhenAnswered, 0);
    EXPECT_EQ(trickle.closedWhenAllAre(), 70);
}

// A client that connects and sends its request only after a while, as one
// on a busy machine may: its header's deadline runs from its first byte, so a
// request that then comes whole in time is answered, not closed unread.
TEST_F(LocalServiceTest, AConnectionThatSendsItsRequestLateIsStillAnswered)
{
    service().setHeaderDeadlineMs(300);
    const int late = connectToService(service().port());
    ASSERT_GE(late, 0);
    // A header begun after the late client connected, and never ended: once
    // it is closed, the late client has waited past the header deadline.
    const int trickler = connectToService(service().port());
    ASSERT_GE(trickler, 0);
    const QByteArray begun = "GET /x HTTP/1.1\r\n";
    ASSERT_EQ(::send(trickler, begun.constData(), size_t(begun.size()), MSG_NOSIGNAL), begun.size());
    timeval wait{30, 0};
    ::setsockopt(trickler, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray closing;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(trickler, buffer, sizeof buffer, 0)) > 0;)
        closing.append(buffer, n);
    ::close(trickler);
    EXPECT_TRUE(closing.startsWith("HTTP/1.1 408")) << closing.toStdString();

    const QByteArray request = "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\nHost: "
        + ServiceHost(HostRole::Picture).toUtf8() + "\r\n\r\n";
    ::send(late, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    ::setsockopt(late, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray answer;
    for (ssize_t n; (n = ::recv(late, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    ::close(late);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).toStdString();
}

// A request line and `bytes` of header lines, not yet ended.
QByteArray longHeader(qsizetype bytes)
{
    QByteArray header = "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\nHost: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray line = "X-Padding: 0123456789abcdef\r\n";
    while (header.size() < bytes)
        header += line;
    return header;
}

TEST_F(LocalServiceTest, HeadersPastTheBoundAreAnswered431AndHoldNoWorker)
{
    // More connections than the service has workers, each past the header
    // bound and still sending lines, none of them too long for the library.
    Http::setTimeouts({2000, 5000});
    TricklingConnections trickle(service().port(), 70, longHeader(17 * 1024), 'X', TricklingConnections::kUntilStopped);
    ASSERT_EQ(trickle.opened(), 70);
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo",
                                      {CurrentUser, LoginField(5), LoginField(6)});
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
    EXPECT_EQ(trickle.closedWhenAllAre(), 70);
    EXPECT_EQ(trickle.answeredWith("HTTP/1.1 431"), 70);
}

// A call's header announcing a body of `length` bytes.
QByteArray callHeader(qint64 length)
{
    return "POST /services/shopimgser001.asmx HTTP/1.1\r\nHost: " + ServiceHost(HostRole::Picture).toUtf8()
        + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

TEST_F(LocalServiceTest, ConnectionsThatTrickleTheirBodyAreAnsweredAtTheBodyDeadline)
{
    // Half a second plus the time what has come needs at a megabyte a second;
    // the announced length buys nothing. Each case has more connections than
    // the service has workers, each with its header whole and its body coming
    // a byte at a time, never pausing long enough for a read to time out. For
    // 4 s they trickle; a body announced at the bound would have over a minute.
    service().setBodyDeadline(500, 1024 * 1024);
    Http::setTimeouts({2000, 3000});
    struct Case {
        const char* name;
        qint64 announced;
        qsizetype first;  // body bytes sent at once before the trickle
    };
    const Case cases[] = {
        {"a thousand bytes announced", 1000, 0},
        {"the bound announced", kMaxRequestBytes, 0},
        {"the bound announced, more than the gate holds sent at once", kMaxRequestBytes, 40 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TricklingConnections trickle(service().port(), 70, callHeader(c.announced) + QByteArray(c.first, '<'), '<');
        ASSERT_EQ(trickle.opened(), 70);
        fetchDescription();
        EXPECT_EQ(trickle.closedWhenAllAre(), 70);
        EXPECT_EQ(trickle.answeredWith("HTTP/1.1 408"), 70);
    }
}

TEST_F(LocalServiceTest, BodiesAnnouncedLargeAndTrickledHoldUpNoOrdinaryCall)
{
    // Their deadline lies past the test: they stay open while the call is made.
    service().setBodyDeadline(120000, 1024 * 1024);
    Http::setTimeouts({2000, 5000});
    // More connections than the service has workers, their bodies announced
    // at the bound and trickled; beside them several times as many as it has
    // bulk workers that sent more than the gate holds first.
    TricklingConnections held(service().port(), 70, callHeader(kMaxRequestBytes) + "<", '<', TricklingConnections::kUntilStopped);
    TricklingConnections bulk(service().port(), 150, callHeader(kMaxRequestBytes) + QByteArray(40 * 1024, '<'), '<',
                              TricklingConnections::kUntilStopped);
    ASSERT_EQ(held.opened(), 70);
    ASSERT_EQ(bulk.opened(), 150);
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001"), "GetDirInfo",
                                      {CurrentUser, LoginField(5), LoginField(6)});
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
    // A call larger than the gate holds that comes at line speed needs no
    // bulk worker, whether it fits the socket's receive buffer or not: a site
    // upload, refused for its token, but answered.
    for (const qsizetype size : {100 * 1024, 200 * 1024, 1024 * 1024}) {
        SCOPED_TRACE(size);
        const QString page(size, QLatin1Char('p'));
        const CallOutcome upload =
            CallService(ServiceWsdlUrl(ServiceHost(HostRole::Site), "shopwwwser002"), "UploadWebsite",
                        {CurrentUser, QStringLiteral("K2"), LoginField(5), QStringLiteral("token"), LoginField(6),
                         LoginField(12), LoginField(15), QStringLiteral("0"), QString(), page, QString(), AppVersion});
        EXPECT_TRUE(upload.ok) << upload.error.toStdString();
        EXPECT_EQ(upload.answer, "Error_0002");
    }
    // Answered while every slow connection was still open and unanswered.
    EXPECT_EQ(held.closed(), 0);
    EXPECT_EQ(held.answered(), 0);
    EXPECT_EQ(bulk.closed(), 0);
    EXPECT_EQ(bulk.answered(), 0);
}

// Sends `request` on a new connection, which stays open, and gives the first
// bytes of the answer: what came within a second, not after the read
// time-out of a body that never comes.
QByteArray answerBegun(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    ::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    timeval wait{1, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[256];
    const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    ::close(s);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

// A plain SOAP request, as a client other than ours writes it, for the demo member's albums.
QByteArray demoDirInfoEnvelope()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<GetDirInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>"
           "<password>" + PasswordDigest(kDemoPassword).toUtf8() + "</password><hostPrefix>www1001</hostPrefix>"
           "</GetDirInfo></soap:Body></soap:Envelope>";
}

// Each request's body is read by the length its header gives, and only then:
// every other framing is answered at once, unread, the connection left open
// by the client as one that means to send a body until it closes would.
TEST_F(LocalServiceTest, ABodyIsReadOnlyForAPostAndOnlyUpToTheBound)
{
    struct Case {
        const char* name;
        QByteArray request;
        QByteArray status;
    };
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray envelope = demoDirInfoEnvelope();
    const QByteArray length = "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n";
    const auto call = [&](const char* version, const QByteArray& fields) {
        return "POST /services/shopimgser001.asmx " + QByteArray(version) + "\r\n" + host
            + "Content-Type: text/xml; charset=utf-8\r\n" + fields + "\r\n" + envelope;
    };
    const Case cases[] = {
        {"a POST without any length", call("HTTP/1.1", {}), "HTTP/1.1 411"},
        {"an HTTP/1.0 POST without any length", call("HTTP/1.0", {}), "HTTP/1.1 411"},
        {"a POST with its length", call("HTTP/1.1", length), "HTTP/1.1 200"},
        {"an HTTP/1.0 POST with its length", call("HTTP/1.0", length), "HTTP/1.1 200"},
        {"a POST with its length twice", call("HTTP/1.1", length + length), "HTTP/1.1 200"},
        {"a POST with two lengths in one field",
         call("HTTP/1.1", "Content-Length: " + QByteArray::number(envelope.size()) + ", "
                              + QByteArray::number(envelope.size()) + "\r\n"), "HTTP/1.1 200"},
        {"a POST with two different lengths", call("HTTP/1.1", "Content-Length: 5\r\n" + length), "HTTP/1.1 400"},
        {"a POST with a length that is not a number", call("HTTP/1.1", "Content-Length: +5\r\n"), "HTTP/1.1 400"},
        {"a POST with a chunked body and a length", call("HTTP/1.1", "Transfer-Encoding: chunked\r\n" + length),
         "HTTP/1.1 400"},
        {"a POST with an unknown transfer coding", call("HTTP/1.1", "Transfer-Encoding: x-squeeze, chunked\r\n"),
         "HTTP/1.1 501"},
        {"a POST whose transfer coding does not end in chunked", call("HTTP/1.1", "Transfer-Encoding: chunked, gzip\r\n"),
         "HTTP/1.1 400"},
        {"an HTTP/1.0 POST with a chunked body", call("HTTP/1.0", "Transfer-Encoding: chunked\r\n"), "HTTP/1.1 400"},
        {"a blank before a field's colon", call("HTTP/1.1", "Content-Length : 5\r\n" + length), "HTTP/1.1 400"},
        {"a folded field", call("HTTP/1.1", length + "X-Note: one\r\n two\r\n"), "HTTP/1.1 400"},
        {"a GET with a body", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host + "Content-Length: 1000\r\n\r\nx",
         "HTTP/1.1 400"},
        {"a GET with a chunked body", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host
             + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n", "HTTP/1.1 400"},
        {"a POST above the bound", "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Content-Length: "
             + QByteArray::number(localservice::kMaxRequestBytes + 1) + "\r\n\r\nx", "HTTP/1.1 413"},
        {"a POST with a chunked body", "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
             + "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n", "HTTP/1.1 411"},
    };
    for (const Case& c : cases) {
        const QByteArray answer = answerBegun(service().port(), c.request);
        EXPECT_TRUE(answer.startsWith(c.status)) << c.name << ": " << answer.toStdString();
    }
}

// Sends `request` on a new connection and reads until the service closes it,
// the client keeping its side open as one that means to send a body until it
// closes would; empty when nothing came within 10 s, so that a service that
// waits for more cannot hang the run.
QByteArray answerUntilServiceCloses(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    ::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    timeval wait{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    QByteArray answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, n);
    ::close(s);
    return n == 0 ? answer : QByteArray();
}

// Every method by every framing: one decision, made from the header alone,
// which the gate and the library both obey. Only a POST's body is read, by
// its length; a GET has none; every other method is refused unread, however
// it frames a body, and the connection closed at once.
TEST_F(LocalServiceTest, EveryMethodIsAnsweredByItsFramingAndClosedWithoutReadingMore)
{
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray envelope = demoDirInfoEnvelope();
    const QByteArray length = "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n";
    struct Framing {
        const char* name;
        QByteArray fields;
        QByteArray body;
    };
    const Framing framings[] = {
        {"no length", {}, envelope},
        {"its length", length, envelope},
        {"a length of 0", "Content-Length: 0\r\n", {}},
        {"a chunked body", "Transfer-Encoding: chunked\r\n", "1\r\nx\r\n"},
        {"two different lengths", "Content-Length: 5\r\n" + length, envelope},
    };
    // The status for each framing, in the order above.
    struct Method {
        const char* method;
        std::array<const char*, 5> statuses;
    };
    const char* kNotAllowed = "405";
    const Method methods[] = {
        {"POST", {"411", "200", "500", "411", "400"}},
        {"PUT", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"PATCH", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"DELETE", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"OPTIONS", {kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed, kNotAllowed}},
        {"PRI", {"501", "501", "501", "501", "501"}},
        {"GET", {"200", "400", "200", "400", "400"}},
    };
    for (const Method& m : methods) {
        for (size_t f = 0; f < std::size(framings); ++f) {
            const Framing& framing = framings[f];
            SCOPED_TRACE(std::string(m.method) + " with " + framing.name);
            const QByteArray target = QByteArray(m.method) == "GET" ? "/services/shopimgser001.asmx?WSDL"
                                                                   : "/services/shopimgser001.asmx";
            const QByteArray request = QByteArray(m.method) + " " + target + " HTTP/1.1\r\n" + host
                + "Content-Type: text/xml; charset=utf-8\r\n" + framing.fields + "\r\n" + framing.body;
            const QByteArray answer = answerUntilServiceCloses(service().port(), request);
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray(m.statuses[f]))) << answer.left(300).toStdString();
            if (QByteArray(m.statuses[f]) == kNotAllowed)
                EXPECT_TRUE(answer.contains("\r\nAllow: GET, HEAD, POST\r\n")) << answer.left(300).toStdString();
        }
    }
}

// A request that says no length, followed at once on the same connection by
// a whole call: the call is never taken for the first one's body, nor
// answered as a request of its own, whatever the first one's method.
TEST_F(LocalServiceTest, ARequestWithoutALengthNeverTakesTheNextOneAsItsBody)
{
    const QByteArray host = "Host: " + ServiceHost(HostRole::Picture).toUtf8() + "\r\n";
    const QByteArray envelope = demoDirInfoEnvelope();
    const QByteArray call = "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
        + "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(envelope.size())
        + "\r\n\r\n" + envelope;
    const std::pair<const char*, const char*> firsts[] = {
        {"POST", "411"}, {"PUT", "405"}, {"PATCH", "405"}, {"DELETE", "405"}, {"PRI", "501"}, {"OPTIONS", "405"},
        {"GET", "200"},
    };
    for (const auto& [method, status] : firsts) {
        SCOPED_TRACE(method);
        const QByteArray target = QByteArray(method) == "GET" ? "/services/shopimgser001.asmx?WSDL"
                                                             : "/services/shopimgser001.asmx";
        const QByteArray answer =
            answerUntilServiceCloses(service().port(), QByteArray(method) + " " + target + " HTTP/1.1\r\n" + host + "\r\n" + call);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray(status))) << answer.left(300).toStdString();
        EXPECT_EQ(answer.count("HTTP/1.1 "), 1) << answer.left(300).toStdString();
        EXPECT_FALSE(answer.contains("<GetDirInfoResult>"));
    }
}

// Every service the stand-in serves, on every host that serves it: a call
// without any length, or with two, is refused unread.
TEST_F(LocalServiceTest, EveryServiceReadsACallByItsLengthOnly)
{
    const QByteArray body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"/>";
    for (const Service& s : Catalogue()) {
        for (const HostKind kind : s.hosts) {
            const QByteArray start = "POST /services/" + s.name.toUtf8() + ".asmx HTTP/1.1\r\nHost: "
                + hostOf(kind).toUtf8() + "\r\nContent-Type: text/xml; charset=utf-8\r\n";
            const QByteArray withoutLength = answerBegun(service().port(), start + "\r\n" + body);
            EXPECT_TRUE(withoutLength.startsWith("HTTP/1.1 411")) << s.name.toStdString() << ": " << withoutLength.toStdString();
            const QByteArray twoLengths =
                answerBegun(service().port(), start + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n" + body);
            EXPECT_TRUE(twoLengths.startsWith("HTTP/1.1 400")) << s.name.toStdString() << ": " << twoLengths.toStdString();
        }
    }
}

class LocalServiceProgram : public ::testing::Test {
protected:
    static QString program() { return QStringLiteral(VELMORA_BINARY_DIR "/localservice/velmora-localservice"); }
    // A plain SOAP request, as a client other than ours writes it, for the demo member's albums.
    static QByteArray getDirInfoEnvelope() { return demoDirInfoEnvelope(); }
    // The demo member's site, on the site host of the program on `port`.
    static QByteArray siteHost(int port) { return "web1001.velmora.localhost:" + QByteArray::number(port); }
    static QByteArray siteInfoEnvelope()
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
               "<GetSiteInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>"
               "<password>" + PasswordDigest(kDemoPassword).toUtf8() + "</password><hostPrefix>www1001</hostPrefix>"
               "<version>1</version></GetSiteInfo></soap:Body></soap:Envelope>";
    }
    // A whole request of a call, as it goes on the wire.
    static QByteArray callRequest(const QByteArray& host, const char* service, const char* method,
                                  const QByteArray& envelope)
    {
        return "POST /services/" + QByteArray(service) + ".asmx HTTP/1.1\r\nHost: " + host
            + "\r\nContent-Type: text/xml; charset=utf-8\r\nSOAPAction: \"http://velmora.localhost/services/"
            + QByteArray(method) + "\"\r\nContent-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n"
            + envelope;
    }
    static QByteArray dirInfoRequest(int port)
    {
        return callRequest("img1001.velmora.localhost:" + QByteArray::number(port), "shopimgser001", "GetDirInfo",
                           getDirInfoEnvelope());
    }
    // Seeds the data folder with a site of the demo member whose GetSiteInfo
    // answer is larger than `bytes`.
    void seedLargeSite(qint64 bytes)
    {
        ServiceState state(dataFolder());
        SeedDataFolder(state);
        SetStoredSite(state, kDemoMember, QString(bytes, QLatin1Char('x')));
    }
    static QList<QPair<QByteArray, QByteArray>> soapHeaders(const char* method)
    {
        return {{"Content-Type", "text/xml; charset=utf-8"},
                {"SOAPAction", "\"http://velmora.localhost/services/" + QByteArray(method) + "\""}};
    }
    // Starts the program on a free port with a fresh data folder, under a
    // descriptor limit when one is given; its port, 0 when it did not start.
    // With `oneCore`, it runs on one processor only, as on a busy machine:
    // its threads (the gate, the workers, the sender) take turns there.
    int startProgram(std::optional<rlim_t> descriptors = std::nullopt, const QStringList& options = {},
                     bool oneCore = false)
    {
        m_program.setChildProcessModifier([descriptors, oneCore] {
            if (descriptors) {
                const rlimit low{*descriptors, *descriptors};
                ::setrlimit(RLIMIT_NOFILE, &low);
            }
            cpu_set_t allowed;
            if (oneCore && ::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
                for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                    if (CPU_ISSET(cpu, &allowed)) {
                        CPU_ZERO(&allowed);
                        CPU_SET(cpu, &allowed);
                        ::sched_setaffinity(0, sizeof allowed, &allowed);
                        break;
                    }
            }
        });
        m_program.start(program(), QStringList{"--port", "0", "--data", dataFolder()} + options);
        if (!m_program.waitForReadyRead(10000))
            return 0;
        const QRegularExpressionMatch m =
            QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(m_program.readLine()));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    // The data folder startProgram gives the program; seeded when it is empty.
    QString dataFolder() const { return m_data.path() + "/fresh"; }
    // A field of the program's /proc status in KiB ("VmHWM": the most memory it has held).
    qint64 programMemoryKb(const char* field)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QLatin1String(field) + ":\\s*(\\d+) kB").match(QString::fromLatin1(status.readAll()));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    void TearDown() override
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        EXPECT_EQ(m_program.state(), QProcess::Running);
        m_program.terminate();
        m_program.waitForFinished(10000);
        EXPECT_EQ(m_program.exitCode(), 0);
    }

    QTemporaryDir m_data;
    QProcess m_program;
};

TEST_F(LocalServiceProgram, HelpExplainsTheOptions)
{
    QProcess p;
    p.start(program(), {"--help"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString help = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0);
    for (const char* word : {"--port", "--data", "127.0.0.1", "demo"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

TEST_F(LocalServiceProgram, APlainSoapRequestGetsTheDemoMembersAlbums)
{
    QTemporaryDir data;
    QProcess p;
    p.start(program(), {"--port", "0", "--data", data.path() + "/fresh"});
    ASSERT_TRUE(p.waitForReadyRead(10000));
    const QString banner = QString::fromUtf8(p.readLine());
    const QRegularExpressionMatch m = QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(banner);
    ASSERT_TRUE(m.hasMatch()) << banner.toStdString();

    const Http::Response r = Http::post("http://img1001.velmora.localhost:" + m.captured(1) + "/services/shopimgser001.asmx",
                                        getDirInfoEnvelope(), soapHeaders("GetDirInfo"));
    p.terminate();
    p.waitForFinished(10000);
    ASSERT_TRUE(r.succeeded()) << r.errorText.toStdString();
    const QString body = QString::fromUtf8(r.body);
    EXPECT_TRUE(body.contains("<GetDirInfoResult>OK_0001_")) << body.toStdString();
    EXPECT_TRUE(body.contains("wwwshop{/F}"));
    EXPECT_TRUE(body.contains("DirInfo{///T}"));
    EXPECT_EQ(p.exitCode(), 0);
}

// The program runs without the client's application object: every picture it
// draws, text included, must come out of it and leave it running.
TEST_F(LocalServiceProgram, ServesThePicturesItDrawsAndKeepsRunning)
{
    QTemporaryDir data;
    QProcess p;
    p.start(program(), {"--port", "0", "--data", data.path() + "/fresh"});
    ASSERT_TRUE(p.waitForReadyRead(10000));
    const QRegularExpressionMatch m =
        QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(p.readLine()));
    ASSERT_TRUE(m.hasMatch());
    const QString domain = ".velmora.localhost:" + m.captured(1);
    for (const char* page : {"/shop/sc01/bj0.aspx", "/shop/sc01/bj1.aspx", "/shop/sc01/qj1.aspx"}) {
        const Http::Response r = Http::get("http://home" + domain + page);
        ASSERT_TRUE(r.succeeded()) << page;
        const QRegularExpressionMatch src =
            QRegularExpression("src=\"(http://static[^\"]+)\"").match(QString::fromUtf8(r.body));
        ASSERT_TRUE(src.hasMatch()) << page;
        const Http::Response picture = Http::get(src.captured(1));
        ASSERT_TRUE(picture.succeeded()) << src.captured(1).toStdString() << " " << picture.errorText.toStdString();
        EXPECT_FALSE(QImage::fromData(picture.body).isNull()) << src.captured(1).toStdString();
    }
    const Http::Response sign = Http::get("http://static" + domain + "/shop00000000/shopb0_0.jpg");
    ASSERT_TRUE(sign.succeeded());
    EXPECT_EQ(QImage::fromData(sign.body).size(), QSize(950, 150));
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    p.waitForFinished(10000);
    EXPECT_EQ(p.exitCode(), 0);
}

// Under a low descriptor limit the program holds no more slow connections
// than it has room for: the oldest go first, and calls are still answered.
TEST_F(LocalServiceProgram, ManyPartialRequestsUnderALowDescriptorLimitLeaveCallsAnswered)
{
    QTemporaryDir data;
    QProcess p;
    p.setChildProcessModifier([] {
        const rlimit low{256, 256};
        ::setrlimit(RLIMIT_NOFILE, &low);
    });
    p.start(program(), {"--port", "0", "--data", data.path() + "/fresh"});
    ASSERT_TRUE(p.waitForReadyRead(10000));
    const QRegularExpressionMatch m =
        QRegularExpression("127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(p.readLine()));
    ASSERT_TRUE(m.hasMatch());
    const int port = m.captured(1).toInt();
    std::vector<int> partial;
    for (int i = 0; i < 300; ++i) {
        const int s = connectToService(port);
        ASSERT_GE(s, 0) << i;
        partial.push_back(s);
        const QByteArray start = "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n";
        ASSERT_EQ(::send(s, start.constData(), size_t(start.size()), MSG_NOSIGNAL), start.size());
    }
    const Http::Timeouts before = Http::timeouts();
    Http::setTimeouts({2000, 5000});
    const Http::Response r = Http::post("http://img1001.velmora.localhost:" + m.captured(1) + "/services/shopimgser001.asmx",
                                        getDirInfoEnvelope(), soapHeaders("GetDirInfo"));
    Http::setTimeouts(before);
    EXPECT_TRUE(r.succeeded()) << r.errorText.toStdString();
    EXPECT_TRUE(r.body.contains("<GetDirInfoResult>OK_0001_")) << r.body.toStdString();
    // Answered at once, not when the header deadline freed descriptors: the
    // oldest partial requests were closed to make room, the newest are all
    // still held.
    const auto open = [](int s) {
        char byte;
        return ::recv(s, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
    };
    EXPECT_FALSE(open(partial.front()));
    EXPECT_EQ(std::count_if(partial.end() - 100, partial.end(), open), 100);
    for (int s : partial)
        ::close(s);
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    p.waitForFinished(10000);
    EXPECT_EQ(p.exitCode(), 0);
}

// Sends `start`, then `unit` again and again until `total` bytes have gone or
// the service ends the connection; gives the bytes sent.
qint64 flood(int port, const QByteArray& start, const QByteArray& unit, qint64 total)
{
    const int s = connectToService(port);
    if (s < 0)
        return 0;
    // A bound on a send the service never takes, so that a fault cannot hang the run.
    timeval wait{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    qint64 sent = 0;
    for (const QByteArray* piece = &start; sent < total; piece = &unit) {
        const ssize_t n = ::send(s, piece->constData(), size_t(piece->size()), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    ::close(s);
    return sent;
}

// A header that never ends, a body that says no length and so would end only
// when its client closed, and a chunked body whose framing never ends, each
// sent as fast as the line takes it: the service ends them and holds no more
// than it takes to see that, whatever comes.
TEST_F(LocalServiceProgram, AHeaderOrABodysFramingThatNeverEndsIsRefusedWithinBoundedMemory)
{
    const int port = startProgram();
    ASSERT_GT(port, 0);
    const QByteArray host = "Host: img1001.velmora.localhost:" + QByteArray::number(port) + "\r\n";
    struct Case {
        const char* name;
        QByteArray start;
        QByteArray line;  // sent again and again
    };
    const Case cases[] = {
        {"header lines", "GET /services/shopimgser001.asmx?WSDL HTTP/1.1\r\n" + host, "X-Padding: 0123456789abcdef\r\n"},
        {"a POST without any length", "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "\r\n", "<"},
        {"an HTTP/1.0 POST without any length", "POST /services/shopimgser001.asmx HTTP/1.0\r\n" + host + "\r\n", "<"},
        {"a chunk-size line of zeros after a first chunk above what the gate holds",
         "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n9c40\r\n"
             + QByteArray(0x9c40, '<') + "\r\n",
         "0"},
    };
    // Far more than the service may hold for one connection.
    constexpr qint64 kFlood = qint64(48) << 20;
    constexpr qint64 kMostGrowthKb = 16 * 1024;
    ASSERT_TRUE(Http::get("http://img1001.velmora.localhost:" + QString::number(port)
                          + "/services/shopimgser001.asmx?WSDL").succeeded());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = programMemoryKb("VmHWM");
        ASSERT_GT(before, 0);
        const QByteArray block = c.line.repeated(64 * 1024 / c.line.size());
        flood(port, c.start, block, kFlood);
        EXPECT_LT(programMemoryKb("VmHWM") - before, kMostGrowthKb);
    }
}

// Under a low descriptor limit, a request that has come whole is never the
// connection closed to make room, however long it has waited: an upload of
// 600 KiB sent at once while slow bodies hold every bulk worker, then more
// idle connections than the service holds.
TEST_F(LocalServiceProgram, ARequestThatCameWholeIsNotClosedToMakeRoom)
{
    const int port = startProgram(256);
    ASSERT_GT(port, 0);
    const QByteArray host = "Host: img1001.velmora.localhost:" + QByteArray::number(port) + "\r\n";
    TricklingConnections slow(port, 40,
                              "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host + "Content-Length: 10000000\r\n\r\n"
                                  + QByteArray(40 * 1024, '<'),
                              '<', TricklingConnections::kUntilStopped);
    ASSERT_EQ(slow.opened(), 40);
    // The envelope with 600 KiB of blanks between its elements.
    QByteArray envelope = getDirInfoEnvelope();
    envelope.insert(envelope.indexOf("<soap:Body>"), QByteArray(600 * 1024, ' '));
    const QByteArray request = "POST /services/shopimgser001.asmx HTTP/1.1\r\n" + host
        + "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"http://velmora.localhost/services/GetDirInfo\"\r\n"
          "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
    const int upload = connectToService(port);
    ASSERT_GE(upload, 0);
    timeval wait{30, 0};
    ::setsockopt(upload, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(upload, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    std::atomic<qint64> sent{0};
    std::atomic<bool> sending{true};
    QByteArray answer;
    std::thread sender([&] {
        for (qsizetype at = 0; at < request.size();) {
            const ssize_t n = ::send(upload, request.constData() + at, size_t(std::min<qsizetype>(request.size() - at, 16384)),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                break;
            at += n;
            sent = at;
        }
        sending = false;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(upload, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, n);
    });
    // Once more of it has gone than the service's receive buffer takes, the
    // service has seen it, whole or waiting.
    while (sent < 256 * 1024 && sending)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<int> idle;
    for (int i = 0; i < 140; ++i)
        if (const int s = connectToService(port); s >= 0)
            idle.push_back(s);
    sender.join();
    ::close(upload);
    for (int s : idle)
        ::close(s);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.contains("<GetDirInfoResult>OK_0001_"));
}

// Clients that ask for an answer and then take it 512 bytes every 20 ms, far
// slower than any program reads on loopback, each with a small receive
// buffer so that little of the answer can wait in the system for them; they
// note when the service ends their connection.
class SlowReaders {
public:
    SlowReaders(int port, int count, const QByteArray& request)
    {
        for (int i = 0; i < count; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            const int small = 4096;
            ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(port));
            if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
                || ::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
                ::close(s);
                continue;
            }
            m_socks.push_back(s);
        }
        m_read = std::vector<std::atomic<qint64>>(m_socks.size());
        m_thread = std::thread([this] {
            std::vector<bool> ended(m_socks.size(), false);
            while (!m_done && m_ended < opened()) {
                for (size_t i = 0; i < m_socks.size(); ++i) {
                    if (ended[i])
                        continue;
                    char buffer[512];
                    const ssize_t r = ::recv(m_socks[i], buffer, sizeof buffer, MSG_DONTWAIT);
                    if (r > 0 && m_read[i].fetch_add(r) == 0)
                        ++m_begun;
                    // Reset, or shut down with bytes still unsent: either
                    // way the connection is no longer established.
                    tcp_info info{};
                    socklen_t len = sizeof info;
                    const bool gone = r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                        || (::getsockopt(m_socks[i], IPPROTO_TCP, TCP_INFO, &info, &len) == 0
                            && info.tcpi_state != TCP_ESTABLISHED);
                    if (gone) {
                        ended[i] = true;
                        ++m_ended;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~SlowReaders()
    {
        m_done = true;
        m_thread.join();
        for (int s : m_socks)
            ::close(s);
    }
    int opened() const { return int(m_socks.size()); }
    // How many have had the first bytes of their answer.
    int begun() const { return m_begun; }
    // Waits until the service has ended every connection (a minute at most,
    // so that a fault cannot hang the run); gives how many it ended.
    int endedWhenAllAre() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (m_ended < opened() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return m_ended;
    }
    qint64 mostRead() const
    {
        qint64 most = 0;
        for (const auto& r : m_read)
            most = std::max<qint64>(most, r);
        return most;
    }

private:
    std::vector<int> m_socks;
    std::vector<std::atomic<qint64>> m_read;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_begun{0};
    std::atomic<int> m_ended{0};
    std::thread m_thread;
};

// More clients than the service has workers ask for a large answer and read
// it a byte now and then: each holds its answer once, not the copies it was
// made from, an ordinary call is still answered, and every one is reset at
// its answer's deadline (shortened here) short of the whole answer.
TEST_F(LocalServiceProgram, SlowReadersOfALargeAnswerHoldItOnceUntilTheirDeadline)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kReaders = 70;
    seedLargeSite(kAnswerBytes);
    // What the program holds, not what the address sanitizer keeps of what
    // it freed (256 MiB by default) to catch a late use.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":quarantine_size_mb=8");
    m_program.setProcessEnvironment(env);
    const int port = startProgram(std::nullopt, {"--answer-deadline", "2000:8388608"});
    ASSERT_GT(port, 0);
    const QByteArray envelope = siteInfoEnvelope();
    const QByteArray host = siteHost(port);
    const QByteArray request = callRequest(host, "shopwebser001", "GetSiteInfo", envelope);
    // Once read whole, so that what the service keeps of its first answer is
    // counted before the readers come.
    const Http::Response whole = Http::post("http://" + host + "/services/shopwebser001.asmx", envelope,
                                            soapHeaders("GetSiteInfo"));
    ASSERT_TRUE(whole.succeeded()) << whole.errorText.toStdString();
    ASSERT_GT(whole.body.size(), kAnswerBytes);
    const qint64 before = programMemoryKb("VmHWM");
    ASSERT_GT(before, 0);

    SlowReaders readers(port, kReaders, request);
    ASSERT_EQ(readers.opened(), kReaders);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readers.begun() < 32 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Http::Timeouts timeouts = Http::timeouts();
    Http::setTimeouts({2000, 30000});
    const Http::Response r = Http::post("http://img1001.velmora.localhost:" + QString::number(port)
                                            + "/services/shopimgser001.asmx",
                                        getDirInfoEnvelope(), soapHeaders("GetDirInfo"));
    Http::setTimeouts(timeouts);
    EXPECT_TRUE(r.body.contains("<GetDirInfoResult>OK_0001_")) << r.errorText.toStdString();
    EXPECT_EQ(readers.endedWhenAllAre(), kReaders);
    EXPECT_LT(readers.mostRead(), whole.body.size());
    // The 64 workers' answers once each, and room to make one at a time from
    // the copies of its text; a copy or two more for each reader is far past it.
    constexpr qint64 kMostGrowthKb = 96 * kAnswerBytes / 1024;
    EXPECT_LT(programMemoryKb("VmHWM") - before, kMostGrowthKb);
}

// Sends `request` whole on a new connection and reads the answer until the
// service closes it (30 s at most for each step, so that a fault cannot hang
// the run); empty when none came.
QByteArray exchange(int port, const QByteArray& request)
{
    const int s = connectToService(port);
    if (s < 0)
        return {};
    timeval wait{30, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    for (qsizetype at = 0; at < request.size();) {
        const ssize_t n = ::send(s, request.constData() + at, size_t(request.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        at += n;
    }
    QByteArray answer;
    char buffer[65536];
    for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    ::close(s);
    return answer;
}

// Clients that ask for a large answer beside an ordinary call, whether they
// never read it or read it again and again as fast as they can: the call is
// answered at once, not when their answers have gone or reached their
// deadline (ten seconds and more).
TEST_F(LocalServiceProgram, AnOrdinaryCallIsNotKeptBehindLargeAnswers)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kClients = 70;
    constexpr auto kMostWait = std::chrono::seconds(3);
    seedLargeSite(kAnswerBytes);
    const int port = startProgram();
    ASSERT_GT(port, 0);
    const QByteArray request = callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope());
    ASSERT_GT(exchange(port, request).size(), kAnswerBytes);
    const auto timedCall = [&] {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray answer = exchange(port, dirInfoRequest(port));
        EXPECT_TRUE(answer.contains("<GetDirInfoResult>OK_0001_")) << answer.left(200).toStdString();
        return std::chrono::steady_clock::now() - start;
    };
    {
        SCOPED_TRACE("clients that never read");
        std::vector<int> socks;
        for (int i = 0; i < kClients; ++i) {
            const int s = connectToService(port);
            ASSERT_GE(s, 0);
            ASSERT_EQ(::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
            socks.push_back(s);
        }
        // Most have had the beginning of their answer: the service is at them.
        const auto begun = [&] {
            return std::count_if(socks.begin(), socks.end(), [](int s) {
                int waiting = 0;
                return ::ioctl(s, FIONREAD, &waiting) == 0 && waiting > 0;
            });
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (begun() < kClients - 10 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(begun(), kClients - 10);
        EXPECT_LT(timedCall(), kMostWait);
        for (int s : socks)
            ::close(s);
    }
    {
        SCOPED_TRACE("clients that read at full speed");
        std::atomic<bool> done{false};
        std::atomic<int> answered{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < kClients; ++i)
            readers.emplace_back([&] {
                while (!done)
                    if (exchange(port, request).size() > kAnswerBytes)
                        ++answered;
            });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (answered < kClients && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_LT(timedCall(), kMostWait);
        done = true;
        for (std::thread& t : readers)
            t.join();
        EXPECT_GE(answered, kClients);
    }
}

// Clients that each ask for a large answer again and again, on a new
// connection each time, reading every answer as fast as they can, with the
// service on one processor as on a busy machine: every request that went
// whole gets at least a status line, however many wait beside it.
TEST_F(LocalServiceProgram, EveryWholeRequestOfManyEagerReadersGetsAStatus)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kReaders = 150;
    constexpr int kRounds = 2;
    seedLargeSite(kAnswerBytes);
    const int port = startProgram(std::nullopt, {}, true);
    ASSERT_GT(port, 0);
    const QByteArray request = callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope());
    std::atomic<int> whole{0}, withoutStatus{0}, cut{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                const int s = connectToService(port);
                if (s < 0) {
                    ++withoutStatus;
                    continue;
                }
                // A bound on a wait, so that a fault cannot hang the run.
                timeval wait{60, 0};
                ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                if (::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
                    ::close(s);
                    ++withoutStatus;
                    continue;
                }
                char first[16];
                qint64 got = 0;
                bool status = false;
                char buffer[65536];
                for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) {
                    if (got < qint64(sizeof first))
                        std::memcpy(first + got, buffer, size_t(std::min<qint64>(n, qint64(sizeof first) - got)));
                    got += n;
                    status = status || (got >= 12 && std::string_view(first, 9) == "HTTP/1.1 ");
                }
                ::close(s);
                if (!status)
                    ++withoutStatus;
                else if (got > kAnswerBytes)
                    ++whole;
                else
                    ++cut;
            }
        });
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(withoutStatus, 0);
    // Read as fast as they come, none reaches a deadline: all are whole.
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(whole, kReaders * kRounds);
}

// Connections that each send a call's header and half its body and no more,
// all opened at once (without waiting for the service to accept them); with
// `reconnect`, one the service closes is opened again at once.
class HalfSentRequests {
public:
    HalfSentRequests(int port, int count, bool reconnect)
        : m_thread([this, port, count, reconnect] { run(port, count, reconnect); })
    {
        // Most have sent their line: the rest wait for room in the service.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_sent < count - 50 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~HalfSentRequests()
    {
        m_done = true;
        m_thread.join();
    }
    int sent() const { return m_sent; }

private:
    void run(int port, int count, bool reconnect)
    {
        const QByteArray line = "POST /services/shopimgser001.asmx HTTP/1.1\r\nHost: img1001.velmora.localhost:"
            + QByteArray::number(port) + "\r\nContent-Length: 1000\r\n\r\n" + QByteArray(500, '<');
        std::vector<int> socks(size_t(count), -1);
        std::vector<bool> sent(size_t(count), false);
        for (bool first = true; !m_done; first = false) {
            for (size_t i = 0; i < socks.size(); ++i) {
                int& s = socks[i];
                if (s < 0) {
                    if (!first && !reconnect)
                        continue;
                    s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                    sockaddr_in a{};
                    a.sin_family = AF_INET;
                    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    a.sin_port = htons(uint16_t(port));
                    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
                        ::close(s);
                        s = -1;
                    }
                    sent[i] = false;
                    continue;
                }
                if (!sent[i]) {
                    if (::send(s, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == line.size()) {
                        sent[i] = true;
                        ++m_sent;
                    } else if (errno != EAGAIN && errno != ENOTCONN && errno != EALREADY) {
                        ::close(s);
                        s = -1;
                    }
                    continue;
                }
                char byte;
                const ssize_t r = ::recv(s, &byte, 1, MSG_DONTWAIT);
                if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                    ::close(s);
                    s = -1;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (int s : socks)
            if (s >= 0)
                ::close(s);
    }

    std::atomic<bool> m_done{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;  // last: it starts once the rest is made
};

// Under a low descriptor limit, more half-sent requests than the service
// has room for, left alone or opened again as soon as they are closed: whole
// requests sent at once beside them, small and large, are all answered, none
// closed unread.
TEST_F(LocalServiceProgram, WholeRequestsAtTheConnectionBoundAreAllAnswered)
{
    constexpr int kHalfSent = 300;
    constexpr int kWhole = 25;
    const int port = startProgram(256);
    ASSERT_GT(port, 0);
    // A call of 1 MiB: the envelope with blanks between its elements.
    QByteArray large = getDirInfoEnvelope();
    large.insert(large.indexOf("<soap:Body>"), QByteArray(1 << 20, ' '));
    const QByteArray requests[] = {
        dirInfoRequest(port),
        callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope()),
        callRequest("img1001.velmora.localhost:" + QByteArray::number(port), "shopimgser001", "GetDirInfo", large),
    };
    const QByteArray results[] = {"<GetDirInfoResult>OK_0001_", "<GetSiteInfoResult>OK_0001_",
                                  "<GetDirInfoResult>OK_0001_"};
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "reconnecting" : "left alone");
        HalfSentRequests half(port, kHalfSent, reconnect);
        ASSERT_GE(half.sent(), kHalfSent - 50);
        std::vector<QByteArray> answers(kWhole);
        std::vector<std::thread> callers;
        for (int i = 0; i < kWhole; ++i)
            callers.emplace_back([&, i] { answers[size_t(i)] = exchange(port, requests[i % 3]); });
        for (std::thread& t : callers)
            t.join();
        for (int i = 0; i < kWhole; ++i)
            EXPECT_TRUE(answers[size_t(i)].contains(results[i % 3])) << i << ": " << answers[size_t(i)].left(200).toStdString();
    }
}

// Under a low descriptor limit, more clients than the service has room for
// ask for a large answer and never read it, with an answer deadline far past
// the test: an ordinary call is answered all the same, as the stalled answers
// give way to new connections instead of holding their slots until then.
TEST_F(LocalServiceProgram, StalledAnswersGiveWayAtTheConnectionBound)
{
    constexpr qint64 kAnswerBytes = 2 << 20;
    constexpr int kNeverReading = 160;  // the bound is 128
    seedLargeSite(kAnswerBytes);
    const int port = startProgram(256, {"--answer-deadline", "600000"});
    ASSERT_GT(port, 0);
    const QByteArray request = callRequest(siteHost(port), "shopwebser001", "GetSiteInfo", siteInfoEnvelope());
    std::vector<int> socks;
    for (int i = 0; i < kNeverReading; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << i;
        ASSERT_EQ(::send(s, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size()) << i;
        socks.push_back(s);
    }
    const QByteArray answer = exchange(port, dirInfoRequest(port));
    EXPECT_TRUE(answer.contains("<GetDirInfoResult>OK_0001_")) << answer.left(200).toStdString();
    // Those that gave way had the beginning of their answer, status first.
    for (int s : socks) {
        char first[9];
        const ssize_t n = ::recv(s, first, sizeof first, MSG_DONTWAIT);
        if (n > 0)
            EXPECT_EQ(QByteArray(first, n), QByteArray("HTTP/1.1 ").left(n));
        ::close(s);
    }
}

TEST(LocalServiceData, MembersKeptWithTheirLoginDigestAreBroughtToTheMd5)
{
    // A data folder written when the member table kept the login digest.
    QTemporaryDir data;
    {
        Server old(data.path());
        QStringList demo = *FindMember(old.state(), kDemoMember);
        demo[MemberField::Digest] = LoginDigest(kDemoPassword);
        QStringList other = demo;
        other[MemberField::Name] = "plain";
        other[MemberField::Digest] = PasswordDigest("plain1");
        WriteMembers(old.state(), {demo, other});
    }
    Server again(data.path());
    EXPECT_EQ(FindMember(again.state(), kDemoMember)->value(MemberField::Digest), PasswordDigest(kDemoPassword));
    EXPECT_EQ(FindMember(again.state(), "plain")->value(MemberField::Digest), PasswordDigest("plain1"));
    ASSERT_TRUE(again.start(0));
    ServiceDomain = again.serviceDomain();
    const CallOutcome o =
        CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), "shopwebser001"), "LoginSoft2",
                    {kDemoMember, LoginDigest(kDemoPassword), QString(), QString("m"), QString("2.0"), QString("1234")});
    EXPECT_TRUE(o.answer.startsWith("__Login__OK__")) << o.answer.toStdString();
    again.stop();
    ResetMemberContext();
}

}  // namespace
