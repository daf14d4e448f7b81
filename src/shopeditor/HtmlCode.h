#pragma once
// Small pieces the page code is written with. Generated code breaks its lines
// with a carriage return alone.
#include <QString>
#include <QStringView>

namespace HtmlCode {

inline constexpr QChar CR = QChar(u'\r');

// A line break, then the line.
inline void appendLine(QString& out, QStringView line)
{
    out += CR;
    out += line;
}

// The value as it may stand between the double quotes of an attribute, read
// back by the browser as it was stored: a quote in an address or a tip would
// end the attribute early, and an "&" would start a reference ("&reg_from"
// read as "®_from", "&amp;" as "&").
void appendEscaped(QString& out, QStringView value);

// The value as the text of an element, read back as it was stored: a "<" in
// a name would open a tag, an "&" start a reference. Every stored text that
// a region shows goes through here; only the fields that hold code by design
// (the page, the messenger buttons, the description and the notes) are
// written as they stand.
void appendText(QString& out, QStringView value);
// The same for a text whose lines are broken with "<br />", the one tag the
// text of a text slot has always carried.
void appendTextWithBreaks(QString& out, QStringView value);

// « name="value"», the value escaped.
void appendAttribute(QString& out, QStringView name, QStringView value);

// « name="value"» for a picture's width or height, left out when the value is
// empty or 0: such an attribute would only hide the picture.
void appendPictureSize(QString& out, QStringView name, QStringView value);

}  // namespace HtmlCode
