#pragma once
// The system notices the login answers with (table "SysInfo" of
// records/sysinfo.dat): five rows, 0 to 4; field 1 "1" makes a row active and
// field 2 holds its message or page address. All inactive unless switched on.
// In a page address "{home}" stands for "http://" + the pages host.
#include <QString>

#include "localservice/State.h"
#include "store/Table.h"

namespace localservice {

inline constexpr int kNoticeRows = 5;

void SetSystemNotice(ServiceState& state, int row, bool active, const QString& text);
// The five rows as the login sends them, "{home}" replaced by `homeUrl`.
Table SystemNotices(ServiceState& state, const QString& homeUrl);

}  // namespace localservice
