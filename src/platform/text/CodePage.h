#pragma once
// The simplified-Chinese code page the program writes its pages in and counts
// bytes by. Pages carry GBK's bytes wherever GBK has the character and a
// numeric character reference wherever it has not, so that no character is
// lost and every reader of a gb2312 page reads the same text. Byte counts and
// character codes follow the legacy ANSI code page (GBK), where a character it
// cannot represent counts as "?".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace CodePage {

// An HTML page's text to its bytes: ASCII and GBK's double-byte characters as
// GBK bytes, every other character as a numeric character reference
// ("&#xE81E;", "&#x1F600;"), which a browser reads whatever the page's
// encoding; a lone surrogate half, which names no character, as "?"; the
// invisible controls U+0080 to U+009F, which no reference can spell (a
// browser reads "&#x80;" as the euro sign), as nothing. Every
// text the program writes this way is a page or a fragment of one.
QByteArray encode(const QString& text);

// The same encoding in parts, with one converter for them all, for a long text
// written out piece by piece. A high surrogate at the end of one part waits for
// the low one at the start of the next, so the bytes of all the parts equal
// encode() of the whole text.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The bytes of the part; the view holds until the next call.
    QByteArrayView encode(QStringView part);
    // The bytes of what is still held (a lone high surrogate at the very end).
    QByteArrayView finish();

private:
    void* m_cd;
    QByteArray m_buffer;
    char16_t m_pending = 0;  // a high surrogate left over from the last part
};

// The bytes of a text in an address's query, where a reference would be read
// as text: every character as bytes, GBK's wherever GBK has it (the bytes a
// browser sends for a gb2312 page) and GB18030's four-byte code for the
// others; a lone surrogate half as "?".
QByteArray queryBytes(const QString& text);

// GB18030/GBK bytes to text; invalid sequences become U+FFFD.
QString decode(const QByteArray& bytes);

// Length in bytes of the text in the ANSI code page: 1 for a single-byte
// character, 2 for a double-byte one, 1 for a character the code page lacks
// (it would be written as "?").
qsizetype ansiByteLength(const QString& text);

// The ANSI code of one UTF-16 code unit as a signed 16-bit number widened to
// int: the byte for a single-byte character, lead * 256 + trail (negative when
// the lead byte is 0x80 or more) for a double-byte one, and 63 ("?") for a code
// unit the code page cannot represent.
int ansiCode(QChar c);

// ansiCode of every UTF-16 code unit, indexed by the unit, for loops over long
// texts that cannot afford a call and a guard per character. Built from
// ansiCode itself on first use, so the two never disagree.
const int16_t* ansiCodes();

// True when the code unit is a double-byte character of the code page.
bool isDoubleByte(QChar c);

}  // namespace CodePage
