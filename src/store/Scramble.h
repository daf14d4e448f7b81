#pragma once
// Scrambled storage of record files: the UTF-16LE bytes of a text, each byte
// bit-reversed and XORed with one checksum byte of a key. The length is kept,
// so a file is always twice as long in bytes as its text is in code units.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

// The sum of the bytes of the key's UTF-16LE form, modulo 256 (0 for "").
quint8 KeyChecksum(const QString& key);

// Each byte b of the text's UTF-16LE form becomes reverse(b) XOR checksum.
QByteArray EncodeText(const QString& text, const QString& key);

// Undoes EncodeText: each byte e becomes reverse(e XOR checksum). An odd last
// byte is ignored, so one byte (or none) gives the empty text.
QString DecodeBytes(const QByteArray& bytes, const QString& key);

// The byte tables behind EncodeText and DecodeBytes, for code that streams a
// file through a small buffer instead of holding all of its bytes at once.
class ByteScrambler {
public:
    explicit ByteScrambler(const QString& key);
    // Reads and writes plain UTF-16LE: no reversal, no key.
    static ByteScrambler plain();

    // The 2 * text.size() scrambled bytes of `text`, written to `out`. Input
    // and output must not overlap (both ways).
    void encode(QStringView text, char* out) const;
    // `units` code units from the 2 * units bytes at `in`.
    void decode(const char* in, qsizetype units, char16_t* out) const;

private:
    ByteScrambler() = default;
    std::array<quint8, 256> m_encode{};
    std::array<quint8, 256> m_decode{};
    quint8 m_key = 0;      // the checksum: encoding reverses, then XORs this
    bool m_plain = false;  // no reversal and no key: both ways are copies
};
