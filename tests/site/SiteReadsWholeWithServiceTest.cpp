// The stand-in stores an uploaded site only when the client reads it back
// whole: every site it answers "OK_0001" comes back from GetSiteInfo and
// loads, and every site the client would not read whole is refused with
// "Error_0004", the stored site as it was.
#include <QRegularExpression>

#include "CellBoundTables.h"
#include "DemoServiceTest.h"
#include "localservice/SiteStore.h"
#include "platform/forms/MsgBox.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

// The site's text with its changes; what a case does to it.
struct Mutation {
    QString what;
    QString text;
};

// The tables of a record text as they lie in it: the name and where each
// begins (after the table marker before it) and ends (after its own).
struct TableSpan {
    QString name;
    qsizetype from = 0;
    qsizetype to = 0;
};
QList<TableSpan> tableSpans(const QString& text)
{
    static const QRegularExpression end(QStringLiteral("([A-Za-z]+)<///T>"));
    QList<TableSpan> spans;
    qsizetype from = 0;
    for (auto it = end.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        spans.append({m.captured(1), from, m.capturedEnd()});
        from = m.capturedEnd();
    }
    return spans;
}

// Changes a site may come with from another client or a damaged upload,
// made at every table of the site: the text cut short at its end, text
// after it, the table left out, emptied, at the cell bound and just past
// it; and text of every kind after the whole site.
QList<Mutation> mutationsOf(const QString& site)
{
    QList<Mutation> out;
    for (const TableSpan& t : tableSpans(site)) {
        const QString at = QStringLiteral(" at ") + t.name;
        const auto replaced = [&](const QString& table) { return QString(site).replace(t.from, t.to - t.from, table); };
        out.append({QStringLiteral("cut before the table marker") + at, site.left(t.to - 6)});
        out.append({QStringLiteral("cut inside the table marker") + at, site.left(t.to - 2)});
        out.append({QStringLiteral("text after the table") + at, site.left(t.to) + QStringLiteral("rest</F>")});
        out.append({QStringLiteral("left out") + at, replaced({})});
        out.append({QStringLiteral("emptied") + at, replaced(t.name + QStringLiteral("<///T>"))});
        out.append({QStringLiteral("at the cell bound") + at, replaced(CellBoundTable(t.name, 40, 200, 0))});
        out.append({QStringLiteral("past the cell bound") + at, replaced(CellBoundTable(t.name, 40, 200, 1))});
    }
    for (const QString& tail : {QStringLiteral("x"), QStringLiteral("</F>"), QStringLiteral("<//R>"),
                                QStringLiteral("SiteInfo"), QStringLiteral("<///T"), QStringLiteral("\r\n")})
        out.append({QStringLiteral("text after the last table: ") + tail, site + tail});
    return out;
}

class SiteReadsWholeTest : public DemoServiceTest {
protected:
    localservice::StoredSite stored()
    {
        return localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
    }

    // An upload of these tables as any client may send them.
    QString upload(const QString& tables)
    {
        const QString page = QStringLiteral("&x_;p&d_;kept&x_;/p&d_;");
        const QString data = ToWireText(tables).replace(QStringLiteral("'"), QStringLiteral("''"));
        const CallOutcome o =
            CallService(ServiceWsdlUrl(ServiceHost(HostRole::Site), QStringLiteral("shopwwwser002")),
                        QStringLiteral("UploadWebsite"),
                        {CurrentUser, QStringLiteral("K2"), LoginField(5), PublishToken(page), LoginField(6),
                         LoginField(12), LoginField(15), QStringLiteral("1"), data, page, QString(), AppVersion});
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        return o.answer;
    }

    // Whether the client, opening the builder over `tables` on the service,
    // reads them whole: its download takes them as a site and its loader
    // loads every table.
    bool clientReadsWhole(const QString& tables)
    {
        localservice::SetStoredSite(service->state(), localservice::kDemoMember, tables);
        const SiteRead read = ReadSiteFromService();
        EXPECT_TRUE(read.outcome.ok) << read.outcome.error.toStdString();
        if (!read.site)
            return false;
        EXPECT_EQ(read.text, tables);
        try {
            return LoadSiteTablesFromText(read.text);
        } catch (const FileError& e) {
            ADD_FAILURE() << "taken as a site but not loaded: " << e.what();
            return false;
        }
    }
};

TEST_F(SiteReadsWholeTest, TheStandInStoresExactlyTheSitesTheClientReadsWhole)
{
    // The site as the client itself sends it, every table there.
    ASSERT_TRUE(DownloadSite());
    const QString site = RestoreWireText(CreateSiteData().replace(QStringLiteral("''"), QStringLiteral("'")), WirePrefix::None);
    ASSERT_EQ(tableSpans(site).size(), kSiteTableCount);
    ASSERT_EQ(upload(site), QStringLiteral("OK_0001"));

    int taken = 0, refused = 0;
    for (const Mutation& m : mutationsOf(site)) {
        SCOPED_TRACE(m.what.toStdString());
        localservice::SetStoredSite(service->state(), localservice::kDemoMember, site);
        const localservice::StoredSite before = stored();
        const QString answer = upload(m.text);
        const localservice::StoredSite after = stored();
        if (answer == QLatin1String("OK_0001")) {
            ++taken;
            EXPECT_EQ(after.recordText, m.text);
        } else {
            ++refused;
            EXPECT_EQ(answer, QStringLiteral("Error_0004"));
            EXPECT_EQ(after.recordText, before.recordText);
            EXPECT_EQ(after.page, before.page);
            EXPECT_EQ(after.flag, before.flag);
        }
        EXPECT_EQ(answer == QLatin1String("OK_0001"), clientReadsWhole(m.text));
        if (m.what.startsWith(QLatin1String("text after")))
            EXPECT_EQ(answer, QStringLiteral("Error_0004"));
    }
    // Both kinds were met.
    EXPECT_GT(taken, kSiteTableCount);
    EXPECT_GT(refused, kSiteTableCount);
    EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
}

}  // namespace
