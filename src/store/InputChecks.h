#pragma once
// Checks on what the member types before it goes to the service or into a
// generated page.
#include <QString>

// The text without the blanks at both ends; tabs and line breaks stay, as the
// legacy Trim() left them.
QString trimBlanks(const QString& s);

// False when the text carries a database or shell command word ("DELETE",
// "UPDATE", "SELECT", "INSERT", "NET USER"), in any letter case and also
// inside a longer word.
bool IsSafeText(const QString& text);

// The class of the first character of the text for the name rules: 0 an ASCII
// letter, 1 a double-byte character of the code page, 2 a digit, 3 "_", 4 a
// character above "~" that the code page keeps below 128 (or cannot represent),
// 5 anything else (also for an empty text).
int GetCharType(const QString& character);

// "" when the sub-domain name may be registered, otherwise the message that
// lists, numbered, every rule the name breaks.
QString CheckDomainName(const QString& name);

// Disarms active HTML in member text: the tag names IFRAME, OBJECT, SCRIPT,
// EMBED and FUNCTION, in any letter case, right after "<" or "</", become
// "img" ("<script src=x></script>" gives "<img src=x></img>"). The same words
// in ordinary text ("description", "functional") are left alone. Changes the
// caller's text and returns it.
QString FilterActiveTags(QString& text);
// The same for a text that no caller keeps.
inline QString FilterActiveTags(QString&& text) { return FilterActiveTags(text); }
