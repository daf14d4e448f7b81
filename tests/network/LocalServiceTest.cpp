// The stand-in service itself: its descriptions, its hosts, its member check,
// its executable.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ServiceFixture.h"
#include "localservice/Catalogue.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapClient.h"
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

class LocalServiceProgram : public ::testing::Test {
protected:
    static QString program() { return QStringLiteral(VELMORA_BINARY_DIR "/localservice/velmora-localservice"); }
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

    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<GetDirInfo xmlns=\"http://velmora.localhost/services/\"><userName>demo</userName>"
        "<password>" + PasswordDigest(kDemoPassword).toUtf8() + "</password><hostPrefix>www1001</hostPrefix>"
        "</GetDirInfo></soap:Body></soap:Envelope>";
    const Http::Response r =
        Http::post("http://img1001.velmora.localhost:" + m.captured(1) + "/services/shopimgser001.asmx", envelope,
                   {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", "\"http://velmora.localhost/services/GetDirInfo\""}});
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
