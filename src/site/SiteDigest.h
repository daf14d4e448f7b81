#pragma once
// What deciding on a publish needs of a site: for each site table, in
// SiteTables() order, a digest of the table as ParseTable reads it (its rows,
// each made as wide as the first), so that two texts holding the same tables
// in another order, or written otherwise, are the same site, and the record
// of a publish keeps a few bytes where it would keep a whole site.
#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr qsizetype kTableDigestBytes = 32;

// The digest of a site text (kSiteTableCount digests of kTableDigestBytes);
// none when the text is not whole or one of its site tables does not read
// (past the cell bound). One pass over the text, taking no cells; where it is
// not sure to read as ParseTable does, ParsedSiteDigest gives the answer.
std::optional<QByteArray> SiteDigestOf(const QString& text);

// The same from the tables as ParseTable gives them: the slow road, which
// SiteDigestOf must always agree with.
std::optional<QByteArray> ParsedSiteDigest(const QString& text);
