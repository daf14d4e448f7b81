#pragma once
// The site colour dialog without its window: what a typed colour code means,
// and which colour a preview shows (its page is the site's colour page).
#include <QString>

#include <optional>

// A colour code as the member typed or pasted it: "#RGB", "#RRGGBB" or six
// hexadecimal digits without "#" (blanks around it ignored) give "#" and six
// upper-case digits; an empty text gives "" (no colour of its own); anything
// else nothing, so that no stray text reaches a style block.
std::optional<QString> NormalisedColourCode(const QString& typed);

// The colour a preview shows: the value to publish when it is not empty;
// otherwise the home page's background colour (`homeBackground`) when the
// field is not that colour itself ("331"); otherwise none ("").
QString PreviewColour(const QString& value, const QString& field, const QString& homeBackground);

