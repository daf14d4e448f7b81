/*
 * Checks the form of an MD5 and recovers one from a login digest.
 */
#include "localservice/Digests.h"

namespace localservice {

bool IsMd5Hex(const QString& text)
{
    if (text.size() != 32)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

QString Md5FromDigest(const QString& digest)
{
    // Characters 19 to 34 go before 3 to 18; the other five are dropped.
    return digest.size() == 37 ? digest.mid(19, 16) + digest.mid(3, 16) : digest;
}

}  // namespace localservice
