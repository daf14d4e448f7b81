#pragma once
// The rules behind the member's overlays on the editor's canvas (the text
// lines and the inserted picture), without a widget: the text of their option
// boxes and where a drag or an insert puts them. Places are in twips.
#include <QString>

#include <cstdint>
#include <optional>

#include "imaging/CropGeometry.h"

namespace OverlayRules {

struct FontStyle {
    bool bold = false, italic = false;
    bool operator==(const FontStyle&) const = default;
};
// The style list's entry ("常规", "斜体", "粗体", "粗斜体", blanks around
// it ignored) applied to a line's style; nothing for any other entry.
// "斜体" and "粗体" add to the style, they take nothing away.
std::optional<FontStyle> StyleOfEntry(const QString& entry, FontStyle now);
// The entry that names a style.
QString EntryOfStyle(FontStyle style);
// The size list's entry as points; nothing when it is not a number.
std::optional<double> PointsOfEntry(const QString& entry);
// A colour value as the colour dialog counts it: red + 256 green + 65536 blue.
int DialogColour(uint32_t value);

struct Place {
    double left = 0, top = 0;
    bool operator==(const Place&) const = default;
};
// A drag puts the overlay's middle under the pointer (x, y from its corner);
// no bound holds it to the frame.
Place Dragged(const Place& corner, double width, double height, double x, double y);
// An inserted picture starts in the middle of the frame.
Place CentredOn(const TwipsRect& frame, double width, double height);

}  // namespace OverlayRules
