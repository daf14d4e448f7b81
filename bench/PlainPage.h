#pragma once
// A page written the plain way, for the benchmarks whose reference encodes
// and writes the same text the program writes: Qt's own GB18030 encoder (the
// pages' code page), then the bytes over the file. The program's encoder is
// what the goal times, so the reference must not use it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

inline QByteArray PlainPageBytes(const QString& text)
{
    QStringEncoder encoder("GB18030");
    QByteArray bytes = encoder.encode(text);
    // Without a GB18030 encoder in Qt the reference is no reference at all.
    return encoder.hasError() || !encoder.isValid() ? QByteArray() : bytes;
}

// False when the text could not be encoded or the file not written whole.
inline bool WritePlainPage(const QString& path, const QString& text)
{
    const QByteArray bytes = PlainPageBytes(text);
    if (bytes.isEmpty() && !text.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
