#pragma once
// The site's colour fields as its pages may carry them. The fields come from
// the site data, which the service hands back as stored, so a page writes a
// field only when it reads as a colour: anything else could end the style
// block or the attribute that holds it.
#include <QString>

// Whether the value is a colour name that browsers know ("red", "Navy"), in
// any letter case.
bool IsColourName(const QString& value);

// Whether the value is a colour code: 3 or 6 hexadecimal digits, with or
// without a "#" in front. The pages and every colour box go by this.
bool IsColourCode(QStringView value);

// The value when it is a colour: "#" and 3 or 6 hexadecimal digits, or a
// colour name; the same digits without their "#" get it; anything else is "",
// which every page writes as no colour.
QString PageColour(const QString& value);
