#pragma once
// Values the member typed, put into generated HTML.
#include <QString>
#include <QStringView>

// A value inside a quoted attribute or a style, read back by the browser as
// it was stored: '&', '"', '<' and '>' escaped, so that it can neither end the
// quoted value nor open a tag, and an entity it holds ("&amp;", "&lt;") stays
// text.
QString HtmlAttributeText(const QString& value);
// The same, appended to `out`, for code written piece by piece.
void AppendHtmlAttributeText(QString& out, QStringView value);

// A value of an address's query as a page writes it: the value's bytes in the
// pages' code page (GBK's wherever GBK has the character, GB18030's for the
// others), every byte but ASCII letters, digits, '-', '.', '_' and '~'
// percent-encoded. A browser sends the same bytes for the raw characters of a
// GBK page, while '#', '&', '%', '+' and '=' stay part of the value instead of
// ending it or being read as something else.
QString QueryValueText(const QString& value);

// A value shown as text: '&', '<' and '>' escaped, so that it can open no tag
// and an entity it holds stays text.
QString HtmlText(const QString& value);
// The same, appended to `out`.
void AppendHtmlText(QString& out, QStringView value);
// A text whose lines were broken with the line-break tag ("<br>", "<br/>",
// "<br />" in any case, blanks before the "/"): each such tag stays as it is,
// everything else is written as HtmlText writes it. The tag is the one piece
// of code such a text carries; any other stays text.
void AppendHtmlTextWithBreaks(QString& out, QStringView value);

// A value inside a quoted string of a script that an attribute holds (a
// "javascript:" link the page writes itself): every character but ASCII
// letters, digits, '.', '-' and '_' as a "\uXXXX" escape, so that the value
// can end neither the string nor the attribute, whichever quote either uses
// and however the attribute's references are read.
QString ScriptStringText(const QString& value);
