#pragma once
// The pages of the shop-page editor on the pages host: the template records
// the template library downloads, the editor's two advert pages and the
// suggestion page.
#include <QByteArray>
#include <QString>

#include <optional>

#include "localservice/State.h"

namespace localservice {

// The record of a template at "/shop/<id>.gif": the demo template's record
// text, its pictures moved to the static host of `staticHost`, scrambled with
// DataKey as every record file is. Nothing for an id that is no demo
// template's.
std::optional<QByteArray> TemplateRecordFile(const QString& id, const QString& staticHost, bool withoutTemplateTable);

// A switch for tests: while it is on, every template record comes with its
// table under another name than "Template", as a broken library entry would.
// Kept in the data folder (switches/record-without-template), so that it can be
// switched on by hand as well.
void SetRecordsWithoutTemplateTable(ServiceState& state, bool on);
bool RecordsWithoutTemplateTable(ServiceState& state);

// The advert page's rows: ten of 70 pixels (1050 twips), one per page of the
// editor's advert strip.
inline constexpr int kAdvertRows = 10;
inline constexpr int kAdvertRowHeight = 70;

}  // namespace localservice
