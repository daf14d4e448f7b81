#pragma once
// A messenger button's code as the member pasted it from the messenger's site,
// made fit to publish inside a page of the member's website.
#include <QList>
#include <QString>

// The longest code a messenger button needs, in characters. The boxes that
// take one hold a paste to it, and a longer code is not published.
inline constexpr qsizetype kImCodeLimit = 4000;
// The longest code the filter writes, in characters. Escaping lengthens an
// ordinary code a little ("&" as "&amp;", "<br>" as "<br />"); a parser can
// build far more from a short one (formatting elements that a paragraph
// closes are cloned into every paragraph after it), and such a code is not
// published either.
inline constexpr qsizetype kImCodeWrittenLimit = 2 * kImCodeLimit;

// The box a code is shown in on the branch panel of the member's website, in
// pixels: the panel's width, and the room the panel's own empty rows leave a
// code's row. What reaches past it is clipped, so a code that needs more is
// told at apply.
inline constexpr int kImCodeBoxWidth = 180;
inline constexpr int kImCodeBoxHeight = 49;
// The height of the row a code had before it was boxed: a code no taller
// sits at its bottom, as it did.
inline constexpr int kImCodeRowHeight = 25;

// The box for a filtered code, as the branch panel shows it: the outer box
// holds its size whatever it holds and clips; the inner one puts a code no
// taller than kImCodeRowHeight at that height's bottom, centred, and a taller
// one down from there. "" for no code.
QString ImCodeBox(const QString& filteredCode);

// A link or picture address the code held and the filter left out.
struct DroppedAddress {
    enum class Why {
        Scheme,      // names a scheme the site does not link to ("scheme")
        Unreadable,  // no address the site can tell apart from one that names a scheme
    };
    QString address;  // as the browser reads the attribute (references read)
    QString scheme;   // for Why::Scheme, in lower case
    Why why = Why::Scheme;
};

struct FilteredImCode {
    QString code;
    QList<DroppedAddress> dropped;
    // Nothing of it is kept: longer than kImCodeLimit, or (grew) written
    // longer than kImCodeWrittenLimit.
    bool tooLong = false;
    bool grew = false;
};

// The code read as a browser reads it in a table cell (a conforming HTML
// parser builds its elements), and written out again from what a messenger
// button is made of: links, pictures, image maps and text formatting (a, img,
// map, area, br, span, font, b, strong, i, em, u, s, strike, small, big, sub,
// sup, p, div, center), each with the attributes it needs; a link or picture
// address only when it is positively relative or names a scheme of the web,
// of mail or of a branch's messenger; a style attribute with only the
// declarations that change how text looks; every size within the branch
// panel's cell (fonts, line heights, spacing, shifts, pictures). Any other
// element loses its tags and keeps its text; script, style, frame, embedded
// and foreign content (script, iframe, object, svg, math, ...) goes with its
// content, and comments go. Text and attribute values are written escaped,
// controls as references, tags and attribute names in lower case, attribute
// values in double quotes, elements without content closed by " />". Every
// element is closed and none is written where a parser would close or move
// it, so the written code reads back as the same elements and text (filtering
// it again changes nothing) and can neither swallow nor break the page around
// it. A code longer than kImCodeLimit, or one that would be written longer
// than kImCodeWrittenLimit, is not kept at all (tooLong).
FilteredImCode FilterImCodeTelling(const QString& code);
QString FilterImCode(const QString& code);

// Why `code` is not published, as a dialog tells it before applying ("有 5000
// 个字，最多只能有 4000 个字"); "" when it is.
QString ImCodeLengthFault(const QString& code);

// What a member is told of the addresses left out of `code`, one line each
// (at most a few, then how many more); "" when none was.
QString DroppedAddressLines(const FilteredImCode& filtered);
// Which links a code keeps, as the member is told after those lines.
QString KeptLinksRule();
