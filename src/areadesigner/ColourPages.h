#pragma once
// The site colour dialog without its window: what a typed colour code means,
// and which colour a preview shows (its page is the site's colour page).
#include <QString>

#include <optional>

// A colour code as the member typed or pasted it (IsColourCode: "#RGB",
// "#RRGGBB", or the same digits without "#"; blanks around it ignored) gives
// "#" and six upper-case digits; an empty text gives "" (no colour of its own); anything
// else nothing, so that no stray text reaches a style block.
std::optional<QString> NormalisedColourCode(const QString& typed);
// What the colour dialog says while the typed text is no colour code.
inline const QString kNotAColourCode = QStringLiteral("这不是颜色编码：请输入3或6位十六进制数字（0-9、A-F），如 #FF9900。");

// The colour a preview shows: the value to publish when it is not empty;
// otherwise the home page's background colour (`homeBackground`) when the
// field is not that colour itself ("331"); otherwise none ("").
QString PreviewColour(const QString& value, const QString& field, const QString& homeBackground);

