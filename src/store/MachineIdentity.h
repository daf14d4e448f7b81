#pragma once
// How the client identifies the machine to the service: the volume serial and
// the machine code made from it.
#include <QString>
#include <QtGlobal>

// The serial standing in for the volume at `root`. Linux has no drive letters:
// every root names the system volume, whose serial is the machine's number
// (platform/system/MachineId.h). When that is 0 or unreadable the result is the
// fallback 1000000000 that every such machine shares; there are no further
// drives to try.
qint32 GetVolumeSerial(const QString& root);

// The first 8 digits of the MD5 of the reversed serial text, that reversed
// text, then digits 9 to 16 of the same MD5.
QString MakeMachineCode(const QString& serialText);
