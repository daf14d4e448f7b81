#pragma once
// Site tables built in a test: a record text as the download stores it, and
// the model reset around every case.
#include <QString>

#include "TestSupport.h"
#include "site/SiteModel.h"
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
