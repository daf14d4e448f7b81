#pragma once
// Scrambled storage of record files: the UTF-16LE bytes of a text, each byte
// bit-reversed and XORed with one checksum byte of a key. The length is kept,
// so a file is always twice as long in bytes as its text is in code units.
#include <QByteArray>
#include <QString>

// The sum of the bytes of the key's UTF-16LE form, modulo 256 (0 for "").
quint8 KeyChecksum(const QString& key);

// Each byte b of the text's UTF-16LE form becomes reverse(b) XOR checksum.
QByteArray EncodeText(const QString& text, const QString& key);

// Undoes EncodeText: each byte e becomes reverse(e XOR checksum). An odd last
// byte is ignored, so one byte (or none) gives the empty text.
QString DecodeBytes(const QByteArray& bytes, const QString& key);

