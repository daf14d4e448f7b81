#pragma once
// Finding a short text inside a long one. Qt looks for a text of two to five
// characters with a rolling hash, one character after the other; looking for
// its first character with the vectorised search of a single character and
// comparing the rest only there is many times faster on page code, where the
// first characters of the texts looked for ("<!--", "-->", "{,}") are rare.
#include <QStringView>

// Where part first begins in text at or after from; -1 when nowhere.
qsizetype FindText(QStringView text, QStringView part, qsizetype from = 0);
