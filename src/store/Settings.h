#pragma once
// The numbered settings tables: the global table "GCS" in data\g0.dat and the
// member's table "UCS" in UserData\<CurrentUser>\u0.dat below the data root.
// Both hold 501 rows of (number, value); numbers 0 to 499 are usable and an
// empty value means "not set". A missing file is created on first access.
// A setting is found by the number in its row's first field, not by the row's
// position; a write to a number that no row holds adds a row for it.
//
// Reads give "" for a number no row holds, for a member whose folder does not
// exist yet and for a file that holds no readable table. Writes return false
// and write nothing for a number outside 0..499, for a member without folder
// and for a value holding a record marker; a file that holds no readable table
// is replaced by a fresh table carrying the new value. File-system failures
// are thrown as FileError (store/RecordTable.h).
#include <QList>
#include <QString>
#include <QStringList>

QString GetGlobalSetting(int n);
bool SetGlobalSetting(int n, const QString& value);
QString GetUserSetting(int n);
bool SetUserSetting(int n, const QString& value);
// Several of the member's settings from one read of the file, in the order
// asked; each as GetUserSetting gives it.
QStringList GetUserSettings(const QList<int>& numbers);

// Write a fresh table (rows 0 to 499 numbered with empty values, row 500
// empty). The global one creates the data folder when it is missing; the
// member's one writes nothing and returns false while the member's folder
// does not exist.
bool CreateGlobalSettings();
bool CreateUserSettings();
