#pragma once
// The program's entry: a single instance, the process-wide constants, the
// movie check, then the login window, or first the splash on a machine where
// no member has logged in yet.
#include <QString>
#include <QtGlobal>

// True when the first-start marker of global setting 0 says a member has
// logged in on the machine with this serial: it contains "{serial}" and is
// exactly "1" once every occurrence of that is removed.
bool MarkerSkipsSplash(const QString& marker, qint32 serial);

// The texts of start-up.
QString AlreadyRunningMessage();
QString DamagedFilesMessage();

// Holds the lock file "velmora.lock" in the data root for the life of the
// process; false when another running instance holds it.
bool AcquireInstanceLock();
void ReleaseInstanceLock();

enum class StartOutcome { Ended, Running };
// Runs the start-up. Ended: the program is to end now (second instance,
// damaged files, splash closed before the login window opened). Running: a
// window is open and the event loop is to run.
StartOutcome Main();
