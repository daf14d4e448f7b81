#pragma once
// Where a value of the site tables lies, in the words the member knows from
// the builder and its dialogs: the area by the number the builder shows on
// it and what the value holds there ("0区的文字"), a branch shop, a goods item
// of a category, the hot-attention panel.
#include <QString>

// The place of field `field` of record `record` of the site table named
// `table` (a name of SiteTables()); for SiteInfo the record is the version and
// does not count.
QString SiteValuePlace(const char* table, qsizetype record, qsizetype field);
