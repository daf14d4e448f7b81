#pragma once
// What the description and notes editor and its sub-template picker decide,
// kept apart from their windows: the tool-bar table, the font lists, the
// body cut out of the edited document, the picture tag, and the sub-template
// record taken from the gallery page and stored in the scratch file.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What a tool-bar button does when clicked.
enum class WebToolAction {
    None,       // shown or hidden, but no action
    Command,    // the document's editing command with its value
    Colour,     // the colour chooser, then the command with the chosen colour
    Link,       // the address is asked for, then the command with it
    LineBreak,  // a line break at the caret
};

struct WebToolButton {
    QString key;  // empty for a separator
    QString tip;
    bool shown = true;
    WebToolAction action = WebToolAction::None;
    QString command;
    QVariant value;
    bool showUI = false;

    bool isSeparator() const { return key.isEmpty(); }
};

// The buttons of the editor's tool bar, separators included, in order.
const QList<WebToolButton>& WebToolButtons();
// The row of `key`, or nullptr for a key without one.
const WebToolButton* FindWebToolButton(const QString& key);

// The entries of the font and size lists; the first of each is the list's
// caption and sets nothing. A size entry's position is the size it sets.
const QStringList& EditorFontNames();
const QStringList& EditorFontSizes();

// The editor's caption for a mode ("1" description, "2" notes).
QString HtmlEditorCaption(const QString& mode);

// The markup between the body's start tag and the last "</body>" of a
// document as the engine serialises it. Where the document holds a bare
// "<body>" the first one starts the part; otherwise a start tag with
// attributes does. Nothing when the document has no body start tag or no
// "</body>" after it. Tags are found without regard to letter case.
std::optional<QString> BodyInnerHtml(const QString& documentHtml);

// How long an edited part may be, its markup counted: the template record,
// the page file and every page made from the part carry it whole.
inline constexpr qsizetype kPagePartChars = 200000;
// What the member is told, at a paste and at OK alike, when the part would be
// `length` characters long.
QString PagePartTooLong(qsizetype length);
// How much a paste adds to the part: its markup, or its text as the page
// writes it (PastedText::pageLength, without the blocks around the caret
// that only the page knows).
qsizetype PastedPageLength(const QString& html, const QString& text);

// The picture tag inserted for a picked picture; width and height are written
// only when they are positive whole numbers.
QString PictureTagHtml(const QString& url, const QString& width, const QString& height);

// The sub-template gallery of a mode on the pages host; empty for another mode.
QString SubTemplateGalleryUrl(const QString& mode);

// The chosen sub-template's record from the gallery's page text: the text
// between the last "{{{" and the last "}}}", with the record markers and then
// the angle brackets restored from their wire form.
QString SubTemplateRecord(const QString& pageText);

// Stores a sub-template record as the scratch file `path` and gives field 1
// of row 0 of its "Template" table as read back from the file. Nothing when
// the record has no such table or field (the file is then left alone), when
// storing fails (reported by the store), when the file cannot be read back or
// when the table is damaged (far more cells than text).
std::optional<QString> StoreSubTemplate(const QString& record, const QString& path);
