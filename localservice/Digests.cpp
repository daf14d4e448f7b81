#include "localservice/Digests.h"

#include "store/MD5.h"

namespace localservice {

QString LoginDigestFromMd5(const QString& md5Hex)
{
    const QString left = md5Hex.left(16);
    const QString right = md5Hex.mid(16, 16);
    const QString m = MD5(left.mid(1, 3) + right.mid(14, 1));
    return m.left(3) + right + left + m.right(2);
}

QString Md5FromDigest(const QString& digest)
{
    return digest.size() == 37 ? digest.mid(19, 16) + digest.mid(3, 16) : digest;
}

bool IsMd5Hex(const QString& text)
{
    if (text.size() != 32)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

QString KeptDigestFromMd5(const QString& md5Hex) { return LoginDigestFromMd5(md5Hex); }

}  // namespace localservice
