#pragma once
// The clocks the wait for an unsettled publish is measured on. The wait is
// on a clock that never steps and that counts the time the machine sleeps
// (the boot clock), named by the boot it belongs to, so that a record written
// by an earlier run of the same boot can be waited for across the restart and
// a record of another boot is known to be one. The wall clock only gives the
// time the member is told.
#include <QString>

namespace PublishClock {

// The kernel's id of this boot; "" where it cannot be read (the boot of a
// record is then never known to be this one).
QString BootId();
// Milliseconds on the boot clock (CLOCK_BOOTTIME; the steady clock where
// there is none).
qint64 BootMs();
// Milliseconds since the epoch on the wall clock, as the member reads it.
qint64 WallMs();

// Tests: the wall clock set this many ms off; another boot id ("" puts the
// real one back) with its boot clock this many ms off the real one.
void SetWallSkew(qint64 ms);
void SetBoot(const QString& id, qint64 clockSkewMs);

}  // namespace PublishClock
