#pragma once
// The password digests as the stand-in receives them. The service keeps a
// member's password as its MD5 (MemberField::Digest); the registration and the
// password change send that MD5, every member call sends it back, and the
// login sends a digest formed from it (LoginDigestFromMd5 in
// store/PasswordDigests.h, shared with the client).
#include <QString>

namespace localservice {

// True for 32 lower-case hexadecimal digits.
bool IsMd5Hex(const QString& text);
// The MD5 inside a 37-character login digest; any other text comes back as it is.
QString Md5FromDigest(const QString& digest);

}  // namespace localservice
