/*
 * Replaces a zero serial with a fixed one, and wraps reversed serial text in digest digits.
 */
#include "store/MachineIdentity.h"

#include <algorithm>

#include "platform/system/MachineId.h"
#include "store/MD5.h"

namespace {
constexpr qint32 kFallbackSerial = 1000000000;
}

qint32 GetVolumeSerial(const QString& root)
{
    const qint32 serial = MachineId::serial();
    return serial != 0 ? serial : kFallbackSerial;
}

QString MakeMachineCode(const QString& serialText)
{
    QString reversed = serialText;
    std::reverse(reversed.begin(), reversed.end());
    const QString digest = MD5(reversed);
    // Serial "1000000000" gives 26 characters: 8 digits, "0000000001", 8 digits.
    return digest.left(8) + reversed + digest.mid(8, 8);
}
