#pragma once
// A site's eight tables by name: cut from a record text as the service keeps
// it, and written back as one.
#include <QString>

#include <map>

#include "site/SiteModel.h"
#include "store/RecordTable.h"

using SiteByName = std::map<QString, Table>;

inline SiteByName SiteTablesOf(const QString& text)
{
    SiteByName site;
    for (int i = 0; i < kSiteTableCount; ++i) {
        const QString name = QString::fromLatin1(SiteTables()[i].name);
        site[name] = ParseTable(name, text);
    }
    return site;
}

inline QString SiteRecordText(const SiteByName& site)
{
    QString text;
    for (int i = 0; i < kSiteTableCount; ++i) {
        const QString name = QString::fromLatin1(SiteTables()[i].name);
        text += BuildTableText(site.at(name), name);
    }
    return text;
}
