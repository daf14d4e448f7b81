#pragma once
// Values the member typed, put into generated HTML.
#include <QString>

// A value inside a quoted attribute or a style: it may not end the quoted
// value or open a tag of its own ('"', '<' and '>' escaped; '&' stays, so an
// address's query keeps its separators).
QString HtmlAttributeText(const QString& value);

// A value shown as text: '&', '<' and '>' escaped.
QString HtmlText(const QString& value);
