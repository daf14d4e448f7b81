/*
 * Hashes a password once, then hashes four characters of that digest to frame its swapped halves.
 */
#include "store/PasswordDigests.h"

#include "store/MD5.h"

QString PasswordDigest(const QString& password) { return MD5(password); }

QString LoginDigestFromMd5(const QString& md5Hex)
{
    const QString left = md5Hex.left(16);
    const QString right = md5Hex.mid(16, 16);
    const QString m = MD5(left.mid(1, 3) + right.mid(14, 1));
    // A 32-digit input gives 3 + 16 + 16 + 2 = 37 characters.
    return m.left(3) + right + left + m.right(2);
}

QString LoginDigest(const QString& password) { return LoginDigestFromMd5(PasswordDigest(password)); }
