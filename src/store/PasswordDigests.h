#pragma once
// The digests that stand for a member's password. The service knows a
// password by its MD5 (login field 5), which every member call sends; the
// login sends a 37-character digest made from that MD5, which the service
// forms again from what it keeps. The stand-in service uses these too, so the
// formula exists once.
#include <QString>

// The password as the service knows it: the lower-case 32-digit MD5 of the
// text exactly as typed.
QString PasswordDigest(const QString& password);

// The login's digest for a password whose MD5 is given: characters 2, 3, 4 of
// the MD5's left half and 15 of its right half (from 1) digested again; its
// first 3 digits, the right half, the left half, its last 2 digits.
QString LoginDigestFromMd5(const QString& md5Hex);

// The login's digest of a password as typed.
QString LoginDigest(const QString& password);
