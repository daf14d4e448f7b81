// The member's website on the stand-in: the site handed out by GetSiteInfo (the
// demo site before a first publish), the checks and the storing of
// UploadWebsite, and the published page at the member's two site hosts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>

#include <malloc.h>

#include "CellBoundTables.h"
#include "FailingReplace.h"
#include "ServiceFixture.h"
#include "localservice/DemoSite.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/SiteStore.h"
#include "platform/http/Http.h"
#include "platform/text/FilterEffects.h"
#include "store/MD5.h"
#include "store/MemberContext.h"
#include "store/PasswordDigests.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

using namespace localservice;

namespace {

const QString kSub = QStringLiteral("shop1");

// GB18030 read by Qt's own converter, not the program's code page.
QString fromGb18030(const QByteArray& bytes)
{
    QStringDecoder decoder("GB18030");
    EXPECT_TRUE(decoder.isValid());
    return decoder.decode(bytes);
}

// What the client sends as the check value of an escaped page.
QString tokenOf(const QString& page)
{
    static const QRegularExpression blanks(QStringLiteral("^ +| +$"));
    return MD5(QString::number(QString(page).remove(blanks).size())).mid(7, 12);
}

QString escapedPage(const QString& page)
{
    return QString(page).replace(QStringLiteral("<"), QStringLiteral("&x_;")).replace(QStringLiteral(">"),
                                                                                      QStringLiteral("&d_;"));
}

class WebsiteServiceTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        m_folder = serviceMember().value(MemberField::PictureFolder);
    }

    void registerDomain(const QString& sub = kSub)
    {
        ASSERT_TRUE(SetMemberDomain(service().state(), kDemoMember, sub));
        LoginInfo = serviceMember();
    }

    CallOutcome getSiteInfo(const QString& digest)
    {
        return CallService(ServiceWsdlUrl(ServiceHost(HostRole::Service), QStringLiteral("shopwebser001")),
                           QStringLiteral("GetSiteInfo"), {CurrentUser, digest, LoginField(6), AppVersion});
    }
    // The site as the client reads it: the answer's local record text.
    QString downloadedSite()
    {
        const CallOutcome o = getSiteInfo(LoginField(5));
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_TRUE(o.answer.startsWith(QLatin1String("OK_0001_"))) << o.answer.left(40).toStdString();
        return RestoreWireText(o.answer, WirePrefix::Data);
    }

    // The twelve arguments of a good upload of these tables and this page.
    QList<QVariant> uploadArgs(const QString& recordText, const QString& page, const QString& flag = QStringLiteral("0"))
    {
        const QString escaped = escapedPage(page);
        const QString siteData = ToWireText(recordText).replace(QStringLiteral("'"), QStringLiteral("''"));
        return {CurrentUser,   QStringLiteral("K2"), LoginField(5), tokenOf(escaped), LoginField(6), LoginField(12),
                LoginField(15), flag,               siteData,      escaped,          QString(),     AppVersion};
    }
    QString upload(const QList<QVariant>& args, const QString& host = ServiceHost(HostRole::Site))
    {
        const CallOutcome o = CallService(ServiceWsdlUrl(host, QStringLiteral("shopwwwser002")),
                                          QStringLiteral("UploadWebsite"), args);
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        return o.answer;
    }

    QString storePath()
    {
        return service().state().path(QStringLiteral("records/") + m_folder + QStringLiteral("/site.dat"));
    }

    QString m_folder;
};

Table tableOf(const QString& recordText, const char* name) { return ParseTable(QString::fromLatin1(name), recordText); }

const char* const kTables[] = {"SiteInfo",      "HotInfo",   "ShopInfo", "GoodsInfo",
                               "GoodsAreaMode", "GoodsArea", "AllGoods", "GoodsType"};

// The tables of `recordText` in the order the client sends them, one replaced
// by `table` (or left out when `table` is empty).
QString withTable(const QString& recordText, const char* name, const Table& table)
{
    QString text;
    for (const char* t : kTables) {
        const Table own = qstrcmp(t, name) == 0 ? table : tableOf(recordText, t);
        if (!own.isEmpty() && !IsNullTable(own))
            text += BuildTableText(own, QString::fromLatin1(t));
    }
    return text;
}

// A site with every value the round trip must keep: apostrophes single and
// doubled, angle brackets, "&", Chinese, and a value in the 372nd field.
QString editedSite(const QString& demo)
{
    Table site = tableOf(demo, "SiteInfo");
    site[0][37] = QStringLiteral("It's ''quoted'' <b>粗体</b> & 中文");
    site[0][371] = QStringLiteral("最后一个字段 <end>");
    Table hot = MakeTable(16, 3);
    hot[0][0] = QStringLiteral("热点关注");
    hot[1][0] = QStringLiteral("店长's 推荐 <新>");
    return withTable(withTable(demo, "SiteInfo", site), "HotInfo", hot);
}

// A published page as a visitor gets it: with the text-effect script of the
// builder's views before the end of its body, and the character GBK lacks as
// a reference, which a browser reads whatever the page's encoding.
QString servedPage(QString page)
{
    return page
        .replace(QStringLiteral("</body>"),
                 QStringLiteral("<script>") + FilterEffects::script() + QStringLiteral("</script></body>"))
        .replace(QStringLiteral("𠀋"), QStringLiteral("&#x2000B;"));
}

const QString kPage = QStringLiteral(
    "  <html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><title>小店</title></head>"
    "<body bgcolor=\"#FFF8F0\"><p>It's 新品 &amp; </F> <//R> {/F} 𠀋</p></body></html> ");

TEST_F(WebsiteServiceTest, TheDemoSiteHasTheShapesOfTheSiteTables)
{
    const QString text = downloadedSite();
    EXPECT_TRUE(IsNullTable(tableOf(text, "HotInfo")));  // the client's default panel shows
    struct Shape {
        const char* table;
        qsizetype rows;
        qsizetype fields;
    };
    const Shape shapes[] = {{"SiteInfo", 1, 372}, {"ShopInfo", 5, 11},      {"GoodsInfo", 6, 11}, {"GoodsAreaMode", 1, 101},
                            {"GoodsArea", 2, 132}, {"AllGoods", 3, 11}, {"GoodsType", 2, 3}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.table);
        const Table t = tableOf(text, s.table);
        ASSERT_FALSE(IsNullTable(t));
        EXPECT_EQ(t.size(), s.rows);
        for (const QStringList& row : t)
            EXPECT_EQ(row.size(), s.fields);
    }
    // Tables in the order the client stores them.
    EXPECT_LT(text.indexOf(QLatin1String("SiteInfo<///T>")), text.indexOf(QLatin1String("ShopInfo<///T>")));
    EXPECT_LT(text.indexOf(QLatin1String("AllGoods<///T>")), text.indexOf(QLatin1String("GoodsType<///T>")));

    const QStringList site = tableOf(text, "SiteInfo").first();
    for (int area = 0; area <= 32; ++area)
        EXPECT_EQ(site[10 * area + 5].size(), 4) << "area " << area;
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-F]{6}$"));
    for (int f : {331, 333, 334})
        EXPECT_TRUE(colour.match(site[f]).hasMatch()) << f << " " << site[f].toStdString();
    EXPECT_TRUE(site[36].startsWith(QLatin1String("<table")));
    EXPECT_TRUE(site[36].contains(site[37]));
    EXPECT_FALSE(site[37].isEmpty());
    EXPECT_EQ(site[38].count(QLatin1Char(',')), 18);

    const Table area = tableOf(text, "GoodsArea");
    EXPECT_EQ(area[0][0], QStringLiteral("新品上架"));
    EXPECT_TRUE(colour.match(area[0][100]).hasMatch());
    EXPECT_EQ(area[1], QStringList(132));
    const Table goods = tableOf(text, "AllGoods");
    EXPECT_EQ(goods[0][7], QStringLiteral("新品上架"));
    EXPECT_EQ(goods[1][7], QStringLiteral("新品上架"));
    EXPECT_EQ(goods[2], QStringList(11));
    EXPECT_EQ(tableOf(text, "GoodsType"), (Table{{QStringLiteral("新品上架"), "", ""}, {"", "", ""}}));

    // Its pictures are on the static host, and the service serves them.
    const QString staticPictures = "http://" + ServiceHost(FixedHost::Static) + "/demo/";
    for (const QString& address : {site[1], site[31], goods[0][1]}) {
        SCOPED_TRACE(address.toStdString());
        ASSERT_TRUE(address.startsWith(staticPictures));
        const Http::Response r = Http::get(address);
        ASSERT_TRUE(r.succeeded());
        EXPECT_FALSE(QImage::fromData(r.body).isNull());
    }
}

TEST_F(WebsiteServiceTest, GetSiteInfoRefusesAnotherDigestAndGoesThroughFaults)
{
    const CallOutcome refused = getSiteInfo(MD5(QStringLiteral("wrong")));
    ASSERT_TRUE(refused.ok) << refused.error.toStdString();
    EXPECT_EQ(refused.answer, QStringLiteral("Error_0001"));

    addFault({Fault::Kind::Refusal, QStringLiteral("GetSiteInfo"), 500, 0, QStringLiteral("Error_0009"), 1});
    EXPECT_EQ(getSiteInfo(LoginField(5)).answer, QStringLiteral("Error_0009"));
    EXPECT_TRUE(getSiteInfo(LoginField(5)).answer.startsWith(QLatin1String("OK_0001_")));
}

TEST_F(WebsiteServiceTest, APublishedSiteComesBackAsSentAndItsPageIsKept)
{
    registerDomain();
    const QString sent = editedSite(downloadedSite());
    ASSERT_EQ(upload(uploadArgs(sent, kPage, "0")), QStringLiteral("OK_0001"));

    EXPECT_EQ(downloadedSite(), sent);
    StoredSite stored = ReadStoredSite(service().state(), kDemoMember);
    EXPECT_TRUE(stored.exists);
    EXPECT_EQ(stored.recordText, sent);
    EXPECT_EQ(stored.page, kPage);  // untrimmed, markers and all
    EXPECT_EQ(stored.flag, QStringLiteral("0"));
    const QStringList site = tableOf(downloadedSite(), "SiteInfo").first();
    EXPECT_EQ(site[37], QStringLiteral("It's ''quoted'' <b>粗体</b> & 中文"));
    EXPECT_EQ(site[371], QStringLiteral("最后一个字段 <end>"));

    // Only blanks count as the page's margin for the check value, not tabs or line ends.
    const QString again = QString(sent).replace(QStringLiteral("热点关注"), QStringLiteral("本周热卖"));
    const QString secondPage = QStringLiteral("\t<html>二</html>\r\n ");
    ASSERT_EQ(upload(uploadArgs(again, secondPage, "1")), QStringLiteral("OK_0001"));
    stored = ReadStoredSite(service().state(), kDemoMember);
    EXPECT_EQ(stored.recordText, again);
    EXPECT_EQ(stored.page, secondPage);
    EXPECT_EQ(stored.flag, QStringLiteral("1"));
}

TEST_F(WebsiteServiceTest, ALargeUploadIsHeldOnceInTheBufferItCameIn)
{
    registerDomain();
    const QString edited = editedSite(downloadedSite());
    Table site = tableOf(edited, "SiteInfo");
    site[0][37] = QString(3 * 1024 * 1024, u's');
    const QString sent = withTable(edited, "SiteInfo", site);
    const QString page = QStringLiteral("<p>") + QString(3 * 1024 * 1024, u'p') + QStringLiteral("</p>");
    const QList<QVariant> args = uploadArgs(sent, page);
    const qsizetype request = args.at(8).toString().toUtf8().size() + args.at(9).toString().toUtf8().size();
    const auto heldBytes = [] {
        const struct mallinfo2 m = mallinfo2();
        return qsizetype(m.uordblks + m.hblkhd);
    };
    const qsizetype before = heldBytes();
    ASSERT_EQ(upload(args), QStringLiteral("OK_0001"));
    // What stays is the request in the log, once: its arguments are pieces
    // of the buffer it came in, not texts made from it.
    EXPECT_LT(heldBytes() - before, request + request / 4);
    const QList<LoggedRequest> logged = service().requestLog().of(QStringLiteral("UploadWebsite"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.first().text(9), args.at(9).toString());
    EXPECT_EQ(ReadStoredSite(service().state(), kDemoMember).recordText, sent);
}

TEST_F(WebsiteServiceTest, RefusedUploadsLeaveTheStoredSiteAlone)
{
    const QString sent = editedSite(downloadedSite());

    // No sub-domain registered: every upload is refused as for another one.
    EXPECT_EQ(upload(uploadArgs(sent, kPage)), QStringLiteral("Error_0003"));
    EXPECT_FALSE(ReadStoredSite(service().state(), kDemoMember).exists);

    registerDomain();
    ASSERT_EQ(upload(uploadArgs(sent, kPage)), QStringLiteral("OK_0001"));
    const StoredSite before = ReadStoredSite(service().state(), kDemoMember);

    // GoodsInfo as the client refuses it: the rows under a wide first row
    // padded to its width would take far more cells than their text.
    const QString withoutGoods = withTable(sent, "GoodsInfo", {});
    const QString emptyRows = QStringLiteral("</F>").repeated(kSiteInfoFields) + QStringLiteral("<//R>").repeated(469) +
                              QStringLiteral("GoodsInfo<///T>");
    struct Case {
        const char* what;
        int arg;  // 1-based argument to replace, 0 for none
        QString value;
        QString host;  // empty: the member's site host
        const char* answer;
    };
    const Case cases[] = {
        {"another member", 1, QStringLiteral("nobody"), {}, "Error_0001"},
        {"not K2", 2, QStringLiteral("K1"), {}, "Error_0001"},
        {"another digest", 3, MD5(QStringLiteral("wrong")), {}, "Error_0001"},
        {"another host prefix", 5, QStringLiteral("www9999"), {}, "Error_0001"},
        {"another member's host", 0, {}, QStringLiteral("www9999") + ServiceDomain, "Error_0001"},
        {"a token of another page", 4, tokenOf(QStringLiteral("x")), {}, "Error_0002"},
        {"another sub-domain", 6, QStringLiteral("shop2"), {}, "Error_0003"},
        {"flag 2", 8, QStringLiteral("2"), {}, "Error_0004"},
        {"no flag", 8, QString(), {}, "Error_0004"},
        {"text after the last table", 9, ToWireText(sent + QStringLiteral("rest</F>")), {}, "Error_0004"},
        {"the last table's marker cut off", 9, ToWireText(sent.chopped(6)), {}, "Error_0004"},
        {"no SiteInfo", 9, ToWireText(withTable(sent, "SiteInfo", {})), {}, "Error_0004"},
        {"not site data", 9, QStringLiteral("hello"), {}, "Error_0004"},
        {"GoodsInfo of a row of 372 fields and 468 empty rows", 9, ToWireText(withoutGoods + emptyRows), {}, "Error_0004"},
        {"GoodsInfo just past the cell bound", 9,
         ToWireText(withoutGoods + CellBoundTable(QStringLiteral("GoodsInfo"), kSiteInfoFields, 469, 1)), {}, "Error_0004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils one part of an upload that would otherwise be taken.
        QList<QVariant> args = uploadArgs(sent, QStringLiteral("<p>changed</p>"), "1");
        if (c.arg > 0)
            args[c.arg - 1] = c.value;
        EXPECT_EQ(upload(args, c.host.isEmpty() ? ServiceHost(HostRole::Site) : c.host), QString::fromLatin1(c.answer));
        const StoredSite after = ReadStoredSite(service().state(), kDemoMember);
        EXPECT_EQ(after.recordText, before.recordText);
        EXPECT_EQ(after.page, before.page);
        EXPECT_EQ(after.flag, before.flag);
    }

    // A refusal of the fault mechanism stores nothing either.
    addFault({Fault::Kind::Refusal, QStringLiteral("UploadWebsite"), 500, 0, QStringLiteral("Error_0009"), 1});
    EXPECT_EQ(upload(uploadArgs(sent, QStringLiteral("<p>changed</p>"), "1")), QStringLiteral("Error_0009"));
    EXPECT_EQ(ReadStoredSite(service().state(), kDemoMember).page, kPage);
    EXPECT_EQ(upload(uploadArgs(sent, QStringLiteral("<p>changed</p>"), "1")), QStringLiteral("OK_0001"));
    EXPECT_EQ(ReadStoredSite(service().state(), kDemoMember).page, QStringLiteral("<p>changed</p>"));
}

TEST_F(WebsiteServiceTest, ASiteAtTheCellBoundIsStoredAndReadsBackInTheClient)
{
    registerDomain();
    const QString withoutGoods = withTable(editedSite(downloadedSite()), "GoodsInfo", {});
    const qsizetype width = kSiteInfoFields, rows = 469;
    const QString atBound = withoutGoods + CellBoundTable(QStringLiteral("GoodsInfo"), width, rows, 0);
    ASSERT_EQ(upload(uploadArgs(atBound, kPage)), QStringLiteral("OK_0001"));

    // Read back as the client reads every table of a downloaded site.
    const QString back = downloadedSite();
    EXPECT_EQ(back, atBound);
    for (const char* name : kTables) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(EXPECT_FALSE(IsNullTable(tableOf(back, name))));
    }
    const Table goods = tableOf(back, "GoodsInfo");
    EXPECT_EQ(goods.size(), rows);
    EXPECT_EQ(goods.last().size(), width);

    // One unit less of text and the client could not read it: refused, the
    // site stays.
    const QString pastBound = withoutGoods + CellBoundTable(QStringLiteral("GoodsInfo"), width, rows, 1);
    EXPECT_THROW(tableOf(pastBound, "GoodsInfo"), FileError);
    EXPECT_EQ(upload(uploadArgs(pastBound, QStringLiteral("<p>changed</p>"), "1")), QStringLiteral("Error_0004"));
    const StoredSite after = ReadStoredSite(service().state(), kDemoMember);
    EXPECT_EQ(after.recordText, atBound);
    EXPECT_EQ(after.page, kPage);
    EXPECT_EQ(after.flag, QStringLiteral("0"));
}

TEST_F(WebsiteServiceTest, AFailedWriteKeepsTheWholePreviousSite)
{
    registerDomain();
    const QString sent = editedSite(downloadedSite());
    ASSERT_EQ(upload(uploadArgs(sent, kPage)), QStringLiteral("OK_0001"));
    const QByteArray stored = [&] {
        QFile f(storePath());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();

    // The disk refuses the new file.
    const FailingReplace full(storePath());
    const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Site), QStringLiteral("shopwwwser002")),
                                      QStringLiteral("UploadWebsite"), uploadArgs(sent, QStringLiteral("<p>new</p>"), "1"));
    EXPECT_FALSE(o.ok && o.answer == QLatin1String("OK_0001"));
    QFile f(storePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored);
    const StoredSite after = ReadStoredSite(service().state(), kDemoMember);
    EXPECT_EQ(after.recordText, sent);
    EXPECT_EQ(after.page, kPage);
}

TEST_F(WebsiteServiceTest, AnUnreadableStoredSiteIsNeverReplacedByTheDemoSite)
{
    // Handing out the demo site would let the next publish overwrite what the
    // member had; the call fails instead and the file stays for repair.
    registerDomain();
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    for (const QByteArray& bytes : {QByteArray("x"), QByteArray(64, '\x01')}) {
        SCOPED_TRACE(bytes.size());
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const CallOutcome o = getSiteInfo(LoginField(5));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.failure, CallOutcome::Other);
        EXPECT_EQ(FetchPage(service().port(), QStringLiteral("site.") + kSub + ServiceDomain).status, 500);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
}

TEST_F(WebsiteServiceTest, ThePublishedPageIsServedAtTheMembersSiteHosts)
{
    const int port = service().port();
    const QString siteHost = QStringLiteral("site.") + kSub + ServiceDomain;
    const QString wwwHost = QStringLiteral("www.") + kSub + ServiceDomain;

    // No such sub-domain yet.
    EXPECT_EQ(FetchPage(port, siteHost).status, 404);

    registerDomain();
    for (const QString& host : {siteHost, wwwHost}) {
        SCOPED_TRACE(host.toStdString());
        const FetchedPage placeholder = FetchPage(port, host);
        EXPECT_EQ(placeholder.status, 200);
        EXPECT_TRUE(fromGb18030(placeholder.body).contains(QStringLiteral("的网店官网")));
    }

    ASSERT_EQ(upload(uploadArgs(editedSite(downloadedSite()), kPage)), QStringLiteral("OK_0001"));
    for (const QString& host : {siteHost, wwwHost, siteHost.toUpper()}) {
        for (const char* path : {"/", "/index.html"}) {
            SCOPED_TRACE(host.toStdString() + path);
            const FetchedPage page = FetchPage(port, host, QString::fromLatin1(path));
            EXPECT_EQ(page.status, 200);
            EXPECT_EQ(page.contentType, QByteArray("text/html; charset=gb2312"));
            EXPECT_EQ(fromGb18030(page.body), servedPage(kPage));
        }
    }
    EXPECT_EQ(FetchPage(port, siteHost, QStringLiteral("/other.html")).status, 404);

    // Hosts that only look like a member site: the member's site-service host,
    // another label count, another domain.
    for (const QString& host : {LoginField(6) + ServiceDomain, QStringLiteral("www.x.") + kSub + ServiceDomain,
                                QStringLiteral("www.") + kSub + QStringLiteral(".example.com")}) {
        SCOPED_TRACE(host.toStdString());
        EXPECT_FALSE(fromGb18030(FetchPage(port, host).body).contains(QStringLiteral("小店")));
    }
}

// Visitors see the glow and shadow effects the builder's views draw: the site
// is served with the views' effect script at the end of its body, and stays
// stored as published.
TEST_F(WebsiteServiceTest, TheSiteIsServedWithTheBuildersTextEffects)
{
    registerDomain();
    const QString siteHost = QStringLiteral("www.") + kSub + ServiceDomain;
    const QString effects = QStringLiteral("<script>") + FilterEffects::script() + QStringLiteral("</script>");
    const QString glow = QStringLiteral("<SPAN style=\"FILTER: glow(color=#FF0080,strength=3); COLOR:#FFFF80\">新品</SPAN>");
    const struct {
        QString published, served;
    } cases[] = {
        {QStringLiteral("<html><body>") + glow + QStringLiteral("</body></html>"),
         QStringLiteral("<html><body>") + glow + effects + QStringLiteral("</body></html>")},
        // The last end of the body, in any letter case.
        {QStringLiteral("<HTML><BODY>") + glow + QStringLiteral("<!-- </body> --></BODY >\r\n</HTML>"),
         QStringLiteral("<HTML><BODY>") + glow + QStringLiteral("<!-- </body> -->") + effects
             + QStringLiteral("</BODY >\r\n</HTML>")},
        {glow, glow + effects},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.published.toStdString());
        ASSERT_EQ(upload(uploadArgs(editedSite(downloadedSite()), c.published)), QStringLiteral("OK_0001"));
        const FetchedPage page = FetchPage(service().port(), siteHost);
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(fromGb18030(page.body), c.served);
        EXPECT_EQ(localservice::ReadStoredSite(service().state(), localservice::kDemoMember).page, c.published);
    }
}

TEST_F(WebsiteServiceTest, TheServicesMainWebHostIsNeverAMemberSite)
{
    // Even with the first label of the service's domain as a member's sub-domain.
    registerDomain(QStringLiteral("velmora"));
    ASSERT_EQ(upload(uploadArgs(editedSite(downloadedSite()), kPage)), QStringLiteral("OK_0001"));
    const int port = service().port();

    const FetchedPage main = FetchPage(port, QStringLiteral("www") + ServiceDomain);
    EXPECT_EQ(main.status, 200);
    EXPECT_FALSE(fromGb18030(main.body).contains(QStringLiteral("小店")));
    EXPECT_TRUE(fromGb18030(main.body).contains(QStringLiteral("Velmora")));

    EXPECT_EQ(fromGb18030(FetchPage(port, QStringLiteral("www.velmora") + ServiceDomain).body), servedPage(kPage));
}

TEST_F(WebsiteServiceTest, OddStoredShapesAreHandedOutAsStored)
{
    const QString odd = BuildTableText({QStringList{QStringLiteral("only"), QStringLiteral("two")}}, QStringLiteral("SiteInfo"));
    SetStoredSite(service().state(), kDemoMember, odd);
    EXPECT_EQ(downloadedSite(), odd);
    const StoredSite stored = ReadStoredSite(service().state(), kDemoMember);
    EXPECT_TRUE(stored.page.isEmpty());
    EXPECT_EQ(stored.flag, QStringLiteral("0"));
}

TEST_F(WebsiteServiceTest, TheLoginReportsTheRegisteredSubDomain)
{
    const auto loginField12 = [&] {
        const CallOutcome o = CallService(ServiceWsdlUrl(ServiceHost(FixedHost::Account), QStringLiteral("shopwebser001")),
                                          QStringLiteral("LoginSoft2"),
                                          {CurrentUser, LoginDigestFromMd5(LoginField(5)), QStringLiteral("127.0.0.1"),
                                           QStringLiteral("m1"), AppVersion, QStringLiteral("n1")});
        EXPECT_TRUE(o.answer.startsWith(QLatin1String("__Login__OK__"))) << o.answer.left(40).toStdString();
        return ParseTable(QStringLiteral("LoginBackInfo"), RestoreWireText(o.answer, WirePrefix::Login)).first().value(12);
    };
    EXPECT_EQ(loginField12(), QString());
    registerDomain(QStringLiteral("Shop1"));
    EXPECT_EQ(loginField12(), kSub);
    EXPECT_FALSE(SetMemberDomain(service().state(), QStringLiteral("nobody"), QStringLiteral("shop2")));
}

}  // namespace
