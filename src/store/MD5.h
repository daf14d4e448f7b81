#pragma once
// The digest the client sends instead of a password and signs its requests
// with. The service checks it bit for bit, so the message is built from the
// text's ANSI character codes exactly as the service expects (see MD5.cpp).
#include <QString>

// The digest of the text as 32 lower-case hexadecimal digits, or, for any other
// length, the 16-digit short form (digits 9 to 24 of the full digest).
QString MD5(const QString& text, int length = 32);
