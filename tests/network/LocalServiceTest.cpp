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
#include <future>
#include <optional>
#include <thread>

#include "RawConnections.h"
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
using namespace rawservice;

namespace {

class LocalServiceTest : public ServiceTest {};

TEST_F(LocalServiceTest, EveryServiceDescribesAllItsMethodsOnItsHostsOnly)
{
    // The loop covers just the kinds named here, so a new HostKind goes unchecked until it is
    // added to this list.
    const QList<HostKind> all = {HostKind::Service, HostKind::Picture, HostKind::Frame, HostKind::Site,
                                 HostKind::Account, HostKind::Pages, HostKind::Static};
    for (const Service& s : Catalogue()) {
        for (HostKind kind : all) {
            // A new client for each pair of service and host, so that a description loaded for one
            // pair cannot answer for the next.
            SoapClient client;
            const QString url = ServiceWsdlUrl(hostOf(kind), s.name);
            // Where a service is not served, loading its description has to throw, and there is
            // then nothing further to compare.
            if (!servedOn(s, kind)) {
                EXPECT_THROW(client.init(url), SoapError) << url.toStdString();
                continue;
            }
            ASSERT_NO_THROW(client.init(url)) << url.toStdString();
            EXPECT_TRUE(client.description().endpoint.startsWith("http://" + hostOf(kind) + "/services/"));
            // The equal count together with the lookup by name below shows that nothing is missing
            // and nothing extra is offered; either check alone would let one of the two through.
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

    // The last value is the number of calls a fault takes. With 1, the next matching request uses
    // it up and the following part of the test starts without it.
    addFault({Fault::Kind::DescriptionNotFound, "shopimgser001", 0, 0, {}, 1});
    CallOutcome o = CallService(url, "GetDirInfo", args);
    EXPECT_EQ(o.failure, CallOutcome::WsdlNotLoadable);
    // ClassifyFailure sees the error text alone and must reach the same class that CallService
    // reported.
    EXPECT_EQ(ClassifyFailure(o.error), CallOutcome::WsdlNotLoadable);

    Http::setTimeouts({5000, 1500});  // room for the description, none for the delayed call
    addFault({Fault::Kind::Delay, "GetDirInfo", 0, 10000, {}, 1});
    o = CallService(url, "GetDirInfo", args);
    EXPECT_EQ(o.failure, CallOutcome::TimeOut);
    EXPECT_EQ(ClassifyFailure(o.error), CallOutcome::TimeOut);
    // The limits belong to Http as a whole, not to one call, so the short ones are replaced by the
    // defaults before the remaining calls.
    Http::setTimeouts({});

    addFault({Fault::Kind::SoapFault, "GetDirInfo", 0, 0, "WSDLReader in a fault text", 1});
    o = CallService(url, "GetDirInfo", args);
    EXPECT_EQ(o.failure, CallOutcome::Other);  // the client's own kind, not the fault's words
    EXPECT_TRUE(o.error.contains("WSDLReader in a fault text"));

    // A method the service does not offer, an error status, a cut answer, an HTML page.
    EXPECT_EQ(CallService(url, "NoSuchMethod", args).failure, CallOutcome::Other);
    // Each turn queues one fault and makes one call, so a failed check points to a single kind of
    // broken answer.
    for (Fault::Kind kind : {Fault::Kind::HttpStatus, Fault::Kind::TruncatedBody, Fault::Kind::HtmlErrorPage}) {
        addFault({kind, "GetDirInfo", 500, 0, {}, 1});
        EXPECT_EQ(CallService(url, "GetDirInfo", args).failure, CallOutcome::Other);
    }
    EXPECT_TRUE(CallService(url, "GetDirInfo", args).ok);  // every fault used up
}

// A held call is answered when the test lets it go, not at a time a busy
// machine may miss, and the calls a hold takes after that go on at once.
TEST_F(LocalServiceTest, AHeldCallIsAnsweredOnceLetGo)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    const QList<QVariant> args{CurrentUser, LoginField(5), LoginField(6)};
    ASSERT_TRUE(CallService(url, "GetDirInfo", args).ok);  // the description fetched
    // The warm-up call has logged GetDirInfo too. Without the clearing, the wait below would end
    // at once, before the held call had reached the server.
    server->requestLog().clear();
    // The count of 2 leaves the hold one more call to take after letGo(), which the last part of
    // the test needs.
    addFault({Fault::Kind::Hold, "GetDirInfo", 0, 60000, {}, 2});
    // The call blocks until it is let go, so it runs on its own thread. It uses url and args by
    // reference; the future is declared after them and its destructor waits for the thread, so
    // both outlive the call even when an ASSERT leaves the test early.
    auto held = std::async(std::launch::async, [&] { return CallService(url, "GetDirInfo", args); });
    // Waits until the server has logged the request. Otherwise the next check could pass merely
    // because the call had not arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requestLog().subjects().contains("GetDirInfo"); }, 20000));
    // A wait of zero only asks for the state, so the check itself gives the call no extra time.
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << "answered while held";
    server->faults().letGo();
    ASSERT_EQ(held.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(held.get().ok);
    // The hold's second call is not held.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(CallService(url, "GetDirInfo", args).ok);
    // The bound is wide on purpose: it has to tell a waiting call from one that goes on at once,
    // not measure speed on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

TEST_F(LocalServiceTest, MemberCallsAreCheckedAgainstTheLoginFieldsAndTheHost)
{
    const QString url = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    struct Case {
        QList<QVariant> args;
        QString host;  // empty: the member's picture host
        bool ok;
    };
    // Each refused row differs from the first row in one value only: the digest, the prefix, the
    // name or the host. The refusal can therefore be put down to that value.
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
        // A refused member is still a completed call: ok stays true and the refusal is an error
        // code in the answer text.
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(IsDataSuccess(o.answer), c.ok) << o.answer.toStdString();
        if (!c.ok) {
            EXPECT_EQ(o.answer, "Error_0001");
        }
    }
    // The login is good here and only the album is unknown, which gives a code of its own,
    // different from the one for a failed member check.
    const CallOutcome unknown = CallService(url, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "nosuch"});
    EXPECT_EQ(unknown.answer, "Error_0002");
}

TEST_F(LocalServiceTest, TheLoginAnswersTheDateOfTheLoginAndKeepsTheRegistrationDate)
{
    QStringList member = serviceMember();
    // The registration date is set to a day long past, so that it cannot be mistaken for today's
    // date in the login answer.
    member[MemberField::Registered] = QStringLiteral("2019-03-05");
    UpdateMember(service().state(), member);

    // The date is taken on both sides of the call, so a login that runs across midnight still
    // matches one of the two.
    const QDate before = QDate::currentDate();
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), "shopwebser001"), "LoginSoft2",
                                      {kDemoMember, LoginDigestFromMd5(LoginField(5)), QString("127.0.0.1"),
                                       QString("m1"), AppVersion, QString("n1")});
    const QDate after = QDate::currentDate();
    ASSERT_TRUE(o.answer.startsWith("__Login__OK__")) << o.answer.left(40).toStdString();
    const QString field3 = ParseTable("LoginBackInfo", RestoreWireText(o.answer, WirePrefix::Login)).first().value(3);
    // Only the part before the first blank is read as a date, so a time after it does not matter.
    // A text that is no date gives an invalid QDate, which equals neither day.
    const QDate day = QDate::fromString(field3.section(QLatin1Char(' '), 0, 0), Qt::ISODate);
    EXPECT_TRUE(day == before || day == after) << field3.toStdString();
    // The login must not write its own date over the one in the member record.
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
        // The same fixed name is uploaded three times, so the second and third uploads replace a
        // file instead of adding one and still have to give a new stamp.
        const CallOutcome o = CallService(url, "UploadFile01", {"demo", LoginField(5), "www1001", "wwwshop", "1",
                                                                 "fixed", ".jpg", "<b>memo</b>", bytes});
        ASSERT_TRUE(IsDataSuccess(o.answer)) << o.answer.toStdString();
        stamps << AnswerData(o.answer);
    }
    // Three entries are left only if no two stamps were equal.
    stamps.removeDuplicates();
    EXPECT_EQ(stamps.size(), 3);
    // The stamp in the last answer must also be the one kept in the member record.
    EXPECT_EQ(serviceMember().value(MemberField::AlbumStamp), stamps.last());

    const CallOutcome list = CallService(url, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "wwwshop"});
    // Searched in the raw answer, before RestoreWireText, because the escaped form of the brackets
    // exists only on the wire.
    EXPECT_TRUE(list.answer.contains("&x_;b&d_;memo&x_;/b&d_;"));
    const Table files = ParseTable("FileInfo", RestoreWireText(list.answer, WirePrefix::Data, false));
    // The album may list other files as well, so the rows with this name are counted rather than
    // the whole table.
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
    // The longest stored name is 82 characters of 3 bytes each, 246 bytes, plus 4 for each of the
    // two endings: 254. With 83 characters it is 249 + 8 = 257, past the usual limit of 255 bytes
    // for a file name. The refused rows also cover separators, dots, a control character and an
    // empty name.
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
        // The name is printed with the answer because the rows share one loop and a failure would
        // not otherwise show which name caused it.
        EXPECT_EQ(IsDataSuccess(o.answer), c.stored) << c.name.toStdString() << " " << o.answer.toStdString();
        if (!c.stored) {
            EXPECT_EQ(o.answer, "Error_0003") << c.name.toStdString();
        }
    }
    // The list is read back to show that a name in another script survives storing and sending,
    // and that "../x" was not cut down to a plain x.jpg and stored after all.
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
    // n goes up once before each next(), so it ends as the number of files. A folder that does not
    // exist has no entries and gives 0.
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
    // Counted before the first refused upload and compared after the last call, so a picture or
    // thumbnail left by one of them would show.
    const int before = storedFiles(service());
    for (const char* memo : {"a</F>b", "<//R>", "x<///T>", "a</F>b"}) {
        const CallOutcome o = CallService(url, "UploadFile03", {"demo", LoginField(5), "www1001", "wwwshop", "0", "",
                                                                 ".jpg", QString::fromUtf8(memo), bytes});
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.answer, "Error_0003") << memo;
    }
    // Editing a memo goes through another service on another host, and has to refuse the marker
    // with the same code as the uploads.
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
    // The last value is the extreme case: split at its markers, its 3000 record marks alone would
    // turn one memo into some 3001 rows.
    const QString values[] = {"a{/F}b", "{//R}", "x{///T}", flood};
    const QString pictures = ServiceWsdlUrl(ServiceHost(HostRole::Picture), "shopimgser001");
    QFile f(pictureFile("p.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // One good upload comes first, so that the memo edits below aim at a file that exists and a
    // refusal cannot come from a missing file.
    const CallOutcome first = CallService(pictures, "UploadFile03", {"demo", LoginField(5), "www1001", "wwwshop", "0", "",
                                                                      ".jpg", "memo", bytes});
    ASSERT_TRUE(IsDataSuccess(first.answer)) << first.answer.toStdString();
    // The answer's parts are separated by "{,}" and the third is the name the service gave the
    // file.
    const QString fileName = first.answer.split("{,}").value(2);
    const auto fileList = [&] {
        return CallService(pictures, "GetDirFileInfo", {"demo", LoginField(5), "www1001", "wwwshop"}).answer;
    };
    const QString listBefore = fileList();
    const int filesBefore = storedFiles(service());
    for (const QString& value : values) {
        // The trace shows only the first 20 characters, as the longest value has 2000 * 4 + 3000 *
        // 5 = 23000.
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
    // The whole answer text is compared, so a changed memo in an existing row is noticed as well
    // as an added row.
    EXPECT_EQ(fileList(), listBefore);
    const Table files = ParseTable("FileInfo", RestoreWireText(listBefore, WirePrefix::Data, false));
    // Stops here on an empty table, because first() below needs a row.
    ASSERT_FALSE(IsNullTable(files));
    EXPECT_EQ(files.first().value(FileField::Memo), "memo");

    // A registration whose e-mail holds one; the same registration with a
    // plain e-mail is taken, so the refusal is the value's.
    const auto registerWith = [&](const QString& name, const QString& email) {
        // Sixteen filler texts, v0 to v15, of which only the name, the password digest and the
        // e-mail are replaced with values that matter here.
        QStringList texts;
        for (int i = 0; i < 16; ++i)
            texts << QString("v%1").arg(i);
        texts[0] = name;
        texts[1] = MD5("abc123");
        texts[5] = email;
        const QString joined = texts.join(' ');
        // The signature is made from the texts as sent, the marker in the e-mail included, so a
        // refusal cannot come from a signature that does not fit. replace() changes its string in
        // place and therefore works on a copy. The result is 19 characters of the digest, starting
        // at index 7.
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
        // A new name for each try, so that no refusal can be due to a name already taken.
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
        // The test reads the server's state from its own thread and so holds the state's mutex.
        // The block ends the lock and the PictureStore before the upload below is sent.
        QMutexLocker lock(&service().state().mutex());
        PictureStore space(service().state(), member);
        const Table albums = space.albums();
        const int row = space.findAlbum(albums, "wwwshop");
        // A negative row means the album was not found, and at(row) below must not be reached with
        // it.
        ASSERT_GE(row, 0);
        listFile = service().state().path("records/" + member.value(MemberField::PictureFolder) + "/" +
                                          albums.at(row).value(DirField::Folder) + ".dat");
    }
    QFile::remove(listFile);
    // The folder gets a subfolder so that it is not empty: a file cannot be renamed over it, and a
    // plain delete does not remove it.
    ASSERT_TRUE(QDir().mkpath(listFile + "/in-the-way"));
    const int before = storedFiles(service());
    const CallOutcome o = CallService(url, "UploadFile03", {"demo", LoginField(5), "www1001", "wwwshop", "0", "",
                                                             ".jpg", "memo", bytes});
    // Unlike a refused value, a failure inside the service ends the call itself: ok is false and
    // the text is in error.
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    const QString dir = service().state().dataDir();
    EXPECT_FALSE(o.error.contains(dir)) << o.error.toStdString();
    // The data folder may be reached through a symbolic link, so the resolved path is looked for
    // as well as the one the server was given.
    EXPECT_FALSE(o.error.contains(QDir(dir).canonicalPath())) << o.error.toStdString();
    EXPECT_FALSE(o.error.contains("records/")) << o.error.toStdString();
    // The picture and its thumbnail must be gone again once the list could not be written, or the
    // space would hold files that no list names.
    EXPECT_EQ(storedFiles(service()), before);
}

TEST(LocalServiceData, MembersKeptWithTheirLoginDigestAreBroughtToTheMd5)
{
    // A data folder written when the member table kept the login digest.
    QTemporaryDir data;
    {
        // The block closes the first server before another one opens the same folder, so the
        // second has to take the members from disk.
        Server old(data.path());
        QStringList demo = *FindMember(old.state(), kDemoMember);
        demo[MemberField::Digest] = LoginDigest(kDemoPassword);
        QStringList other = demo;
        other[MemberField::Name] = "plain";
        // The second member already has the newer form of digest and must come through unchanged,
        // next to one that needs converting.
        other[MemberField::Digest] = PasswordDigest("plain1");
        WriteMembers(old.state(), {demo, other});
    }
    Server again(data.path());
    EXPECT_EQ(FindMember(again.state(), kDemoMember)->value(MemberField::Digest), PasswordDigest(kDemoPassword));
    EXPECT_EQ(FindMember(again.state(), "plain")->value(MemberField::Digest), PasswordDigest("plain1"));
    // Port 0 lets the system choose a free port, so the test does not collide with another server.
    ASSERT_TRUE(again.start(0));
    // Host names are built from ServiceDomain, and without the fixture the test has to set it to
    // this server's domain before the first call.
    ServiceDomain = again.serviceDomain();
    // The client still sends the login digest, so this shows that a converted record is accepted
    // at login and not merely stored in the new form.
    const CallOutcome o =
        CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), "shopwebser001"), "LoginSoft2",
                    {kDemoMember, LoginDigest(kDemoPassword), QString(), QString("m"), QString("2.0"), QString("1234")});
    EXPECT_TRUE(o.answer.startsWith("__Login__OK__")) << o.answer.toStdString();
    again.stop();
    // Clears what the client side keeps about a member, so that this login does not reach later
    // tests in the same process.
    ResetMemberContext();
}

}  // namespace
