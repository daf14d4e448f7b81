/*
 * Decides whether a stored value may be written into a page as a colour. PageColour first tries
 * the value as a hexadecimal code and then as a colour name, and returns an empty string when it
 * is neither. The two tests can also be called alone and change nothing.
 */
#include "site/PageColours.h"

#include <algorithm>
#include <iterator>

namespace {

// The colour names of CSS, in order, lower case.
constexpr const char* kColourNames[] = {
    "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black", "blanchedalmond", "blue",
    "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse", "chocolate", "coral", "cornflowerblue", "cornsilk",
    "crimson", "cyan", "darkblue", "darkcyan", "darkgoldenrod", "darkgray", "darkgreen", "darkgrey", "darkkhaki",
    "darkmagenta", "darkolivegreen", "darkorange", "darkorchid", "darkred", "darksalmon", "darkseagreen",
    "darkslateblue", "darkslategray", "darkslategrey", "darkturquoise", "darkviolet", "deeppink", "deepskyblue",
    "dimgray", "dimgrey", "dodgerblue", "firebrick", "floralwhite", "forestgreen", "fuchsia", "gainsboro",
    "ghostwhite", "gold", "goldenrod", "gray", "green", "greenyellow", "grey", "honeydew", "hotpink", "indianred",
    "indigo", "ivory", "khaki", "lavender", "lavenderblush", "lawngreen", "lemonchiffon", "lightblue", "lightcoral",
    "lightcyan", "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink", "lightsalmon",
    "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue", "lightyellow", "lime",
    "limegreen", "linen", "magenta", "maroon", "mediumaquamarine", "mediumblue", "mediumorchid", "mediumpurple",
    "mediumseagreen", "mediumslateblue", "mediumspringgreen", "mediumturquoise", "mediumvioletred", "midnightblue",
    "mintcream", "mistyrose", "moccasin", "navajowhite", "navy", "oldlace", "olive", "olivedrab", "orange",
    "orangered", "orchid", "palegoldenrod", "palegreen", "paleturquoise", "palevioletred", "papayawhip", "peachpuff",
    "peru", "pink", "plum", "powderblue", "purple", "rebeccapurple", "red", "rosybrown", "royalblue", "saddlebrown",
    "salmon", "sandybrown", "seagreen", "seashell", "sienna", "silver", "skyblue", "slateblue", "slategray",
    "slategrey", "snow", "springgreen", "steelblue", "tan", "teal", "thistle", "tomato", "turquoise", "violet",
    "wheat", "white", "whitesmoke", "yellow", "yellowgreen",
};

// Compares plain ASCII ranges, so digits of other scripts, such as full-width ones, do not pass as
// they would with QChar::isDigit.
bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

}  // namespace

bool IsColourName(const QString& value)
{
    // The longest name, "lightgoldenrodyellow", has 20 letters, so longer values are refused
    // before they are converted. A longer name added to the table would need this bound raised.
    if (value.isEmpty() || value.size() > 20)
        return false;
    const QByteArray name = value.toLower().toLatin1();
    // The binary search works only while the table stays sorted and in lower case, so a new name
    // must go in at its place. The comparison wraps both sides in QByteArrayView because it would
    // otherwise compare table entries by pointer.
    return std::binary_search(std::begin(kColourNames), std::end(kColourNames), name,
                              [](const auto& a, const auto& b) { return QByteArrayView(a) < QByteArrayView(b); });
}

QString PageColour(const QString& value)
{
    // Older sites and the service's data hold some codes without their "#";
    // a browser reads a bare code as no colour, so the page writes it with one.
    if (IsColourCode(value))
        return value.startsWith(QLatin1Char('#')) ? value : QLatin1Char('#') + value;
    // A name is returned in the letter case it was stored in: "Navy" stays "Navy", while "12345"
    // is neither code nor name and gives "".
    return IsColourName(value) ? value : QString();
}

bool IsColourCode(QStringView value)
{
    // Just one "#" is taken off: "#fff" leaves three digits and passes, "##ff" leaves "#ff" and
    // fails on its first character, and "#" alone leaves nothing and fails on its length.
    const QStringView digits = value.startsWith(u'#') ? value.sliced(1) : value;
    return (digits.size() == 3 || digits.size() == 6) && std::all_of(digits.begin(), digits.end(), isHexDigit);
}
