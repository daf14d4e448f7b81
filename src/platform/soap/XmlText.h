#pragma once
// Text in and out of XML 1.0 documents: what a document may carry, how text is
// written so that any conforming reader gets it back unchanged, which names
// may stand as element names, and how entity and character references are
// read back where the parser leaves them alone.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

namespace Soap {

// True for a character that an XML 1.0 document can carry.
constexpr bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// True when every character of the text is one an XML document can carry,
// surrogates only in pairs.
bool isXmlFitText(QStringView text);
// The text made fit for an XML document before anything is computed from it,
// so that what a document carries is the text itself: the characters XML 1.0
// allows are kept (surrogates only in pairs), a vertical tab or form feed (the
// line and page breaks that word processors paste) becomes `lineBreak`, and
// every other character (controls, U+FFFE, U+FFFF, unpaired surrogates) is
// left out. A fit text comes back as it is.
QString xmlFitText(const QString& text, QStringView lineBreak);

// The text as element content in UTF-8: "&", "<" and ">" as entities, a
// carriage return as "&#13;" (a reader would otherwise turn it into a line
// feed), and characters XML cannot carry (controls, U+FFFE, U+FFFF, unpaired
// surrogates) left out, since one of them makes the whole document unreadable.
QByteArray escapeText(QStringView text);
// The same appended to `out`, with no copy of the escaped text between.
void appendEscapedText(QStringView text, QByteArray& out);
// The length in bytes of escapeText(text), without writing it.
qsizetype escapedTextBytes(QStringView text);
// The same for an attribute value in double quotes: '"' as "&quot;", and tab
// and line feed as references too, which attribute reading would make spaces.
QByteArray escapeAttribute(QStringView text);

// The characters that may begin an XML name and those that may go on it
// (the colon, which namespaces give a meaning of its own, is in neither).
bool isNameStartChar(char32_t c);
bool isNameChar(char32_t c);
// True when the name can stand as an unprefixed element name (an XML name
// without a colon).
bool isXmlName(QStringView name);

// The character a reference stands for, given the text between "&" and ";":
// one of the five predefined entities or a character reference. False when
// it is none of them or stands for a character XML cannot carry.
bool referenceChar(std::string_view ref, char32_t& c);
// Appends raw content (as the parser gives it with reference expansion off)
// to out in UTF-8, with the five predefined entities and character
// references expanded. False when a reference is malformed, unknown, or
// stands for a character XML cannot carry (such as "&#0;").
bool appendDecoded(std::string_view raw, QByteArray& out);
// Turns the UTF-8 bytes into text. False when they are not valid UTF-8 or
// hold a character XML cannot carry. A leading U+FEFF stays: a byte order
// mark leads a document, and inside one it is a character of the text.
bool xmlTextFromUtf8(const QByteArray& utf8, QString& out);
// The same for bytes already known to be UTF-8 (or taken as they come: an
// invalid sequence becomes U+FFFD); a leading U+FEFF stays here too.
QString textFromUtf8(QByteArrayView utf8);

}  // namespace Soap
