#pragma once
// Site tables built in a test: a record text as the download stores it, and
// the model reset around every case.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "TestSupport.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

class SiteTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        ResetSiteModel();
    }
    void TearDown() override
    {
        ResetSiteModel();
        DataRootTest::TearDown();
    }
};

// A SiteInfo record of `fields` fields, field i holding "v<i>" unless set.
inline Table siteRecord(int fields)
{
    Table t = MakeTable(1, fields);
    for (int i = 0; i < fields; ++i)
        t[0][i] = QStringLiteral("v%1").arg(i);
    return t;
}

// A table of `records` x `fields` whose cell (r, f) is "<name>r.f".
inline Table filledTable(const QString& name, int records, int fields)
{
    Table t = MakeTable(records, fields);
    for (int r = 0; r < records; ++r)
        for (int f = 0; f < fields; ++f)
            t[r][f] = QStringLiteral("%1%2.%3").arg(name).arg(r).arg(f);
    return t;
}

// The member of the generated pages' tests: the stand-in's domain, host prefix
// "www1001", member key "k1001", sub-domain "shop1", an empty upload value, a
// temp folder, and SiteInfo in four empty versions.
class SitePageTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        ServiceDomain = QStringLiteral(".velmora.localhost:8710");
        CurrentUser = QStringLiteral("demo");
        LoginInfo = QStringList(16, QString());
        LoginInfo[6] = QStringLiteral("www1001");
        LoginInfo[11] = QStringLiteral("k1001");
        LoginInfo[12] = QStringLiteral("shop1");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        QDir().mkpath(dataPath(QStringLiteral("UserData/demo/temp")));
        SiteInfo = MakeTable(4, 372);
    }

    // The bytes of a page file in the member's temp folder ("" when absent).
    static QByteArray pageBytes(const QString& name)
    {
        const QString path = SitePagePath(name);
        return QFile::exists(path) ? readFileBytes(path) : QByteArray();
    }
    static bool pageExists(const QString& name) { return QFile::exists(SitePagePath(name)); }
    // A golden page of tests/site/golden, GB18030 bytes.
    static QByteArray goldenBytes(const QString& file)
    {
        return readFileBytes(QStringLiteral(VELMORA_TEST_DIR "/golden/") + file);
    }
};
