#pragma once
// The password digests that travel between client and service. The
// registration and the password change send the MD5 of the password (32
// lower-case hexadecimal digits); the login sends a 37-character digest made
// from that MD5, from which the MD5 can be read back.
#include <QString>

namespace localservice {

// The login's digest for a password whose MD5 is given.
QString LoginDigestFromMd5(const QString& md5Hex);
// The MD5 inside a login digest; any other text comes back as it is.
QString Md5FromDigest(const QString& digest);
// True for 32 lower-case hexadecimal digits.
bool IsMd5Hex(const QString& text);

// The form in which the member table keeps a password (MemberField::Digest):
// the login's digest, as Members.h describes it. Every handler that stores a
// password goes through here, so the form is decided in one place.
QString KeptDigestFromMd5(const QString& md5Hex);

}  // namespace localservice
