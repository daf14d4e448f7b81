#pragma once
// Finding a short text inside a long one. Qt looks for a text of two to five
// characters with a rolling hash, one character after the other; looking for
// its first character with the vectorised search of a single character and
// comparing the rest only there is many times faster on page code, where the
// first characters of the texts looked for ("<!--", "-->", "{,}") are rare.
#include <QStringView>

// Where part first begins in text at or after from; -1 when nowhere.
qsizetype FindText(QStringView text, QStringView part, qsizetype from = 0);

// Where the first unit that is a, b or c stands in text at or after from
// (name one twice for two); text.size() when nowhere. Eight units at a time:
// the site's texts are scanned this way for their few marker characters.
qsizetype FindAnyUnit(QStringView text, qsizetype from, char16_t a, char16_t b, char16_t c);
