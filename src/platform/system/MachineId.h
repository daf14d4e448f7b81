#pragma once
// A stable number that identifies this machine, standing in for the serial
// number of the system volume: the first 8 hexadecimal digits of the
// machine id (/etc/machine-id) read as a signed 32-bit number.
#include <QString>
#include <QtGlobal>

namespace MachineId {

// The machine's number, or 0 when the id cannot be read or does not begin
// with 8 hexadecimal digits.
qint32 serial();

// The same rule applied to one file.
qint32 serialFromFile(const QString& path);

// Tests point the reader at a file of their own; an empty path restores
// /etc/machine-id.
void setSourcePath(const QString& path);

}  // namespace MachineId
