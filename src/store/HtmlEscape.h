#pragma once
// Values the member typed, put into generated HTML.
#include <QString>

// A value inside a quoted attribute or a style: it may not end the quoted
// value or open a tag of its own ('"', '<' and '>' escaped; '&' stays, so an
// address's query keeps its separators).
QString HtmlAttributeText(const QString& value);

// A value shown as text: '&', '<' and '>' escaped.
QString HtmlText(const QString& value);

// A value inside a quoted string of a script that an attribute holds (a
// "javascript:" link the page writes itself): every character but ASCII
// letters, digits, '.', '-' and '_' as a "\uXXXX" escape, so that the value
// can end neither the string nor the attribute, whichever quote either uses
// and however the attribute's references are read.
QString ScriptStringText(const QString& value);
