/*
 * Reads the first eight bytes of a file as hexadecimal digits and returns them as a signed number,
 * with 0 for every failure.
 */
#include "platform/system/MachineId.h"

#include <QFile>

#include <cctype>

namespace {
QString g_sourcePath;
}

namespace MachineId {

qint32 serialFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(8);
    if (head.size() < 8)
        return 0;
    bool ok = false;
    const quint32 v = head.toUInt(&ok, 16);
    if (!ok)
        return 0;
    for (char c : head)  // toUInt would also accept a sign or blanks
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0;
    // Values from 80000000 upward come out negative: "ffffffff" gives -1.
    return static_cast<qint32>(v);
}

qint32 serial()
{
    return serialFromFile(g_sourcePath.isEmpty() ? QStringLiteral("/etc/machine-id") : g_sourcePath);
}

void setSourcePath(const QString& path) { g_sourcePath = path; }

}  // namespace MachineId
