#pragma once
// The picture, Flash and text areas of the site: one page per area in the
// member's temp folder and the cell fragment the home page places; the four
// colour pages. Also the pieces the album-module and music areas share.
#include <QString>

// Builds area `area` (0-32) from SiteInfo version `version`; writes "«n».html"
// (write failures are ignored) and returns the cell fragment: the rest of the
// cell's opening tag, ">" and the content; ">" alone for a hidden area.
QString CreateAreaHtml(int area, int version);

// Writes the colour page "«name».html" ("b", "b1", "b2", "b3"); returns "".
// Throws FileError when the page cannot be written.
QString CreateBackHtml(const QString& name, int version);
// A colour page: the title and, with a colour, the body's background colour.
QString BackPageHtml(const QString& colour);

// What the last build of area 9 left for the home page: the rest of its cell's
// opening tag (ending in ">") and its content.
extern QString Area9CellAttrs;
extern QString Area9Content;

// ---- Shared with the album-module and music areas ----

// The cell attributes of an AlignCode (vertical digit first): " align=\"left\"
// valign=\"top\"" for "00" ... "" for any other code.
QString AlignCodeAttributes(const QString& alignCode);
// The AlignCode of an AreaCode: its last two characters.
QString AlignCodeOf(const QString& areaCode);

// The foreground element: a picture (inside a link when `link` is not empty)
// or the Flash object, whose window-mode line is left out when the AreaCode's
// second character is "1". Address, link and sizes are attribute-escaped.
// A foreground that would run script is no foreground (""), such a link no
// link.
// `indent` goes before the element's first line and the Flash object's last.
QString ForegroundMarkup(const QString& foreground, const QString& width, const QString& height,
                         const QString& areaCode, const QString& link = QString(), const QString& indent = QString());

// The content of an area with its foreground markup `fgm` and text layer
// `txt`: both present, the "Layer«area»" division holds the text (order "2")
// or the foreground table with the alignment `align` (w x h) and the other
// follows on the next line, and *layered is set; otherwise the one present.
// `layer` builds the division whatever the text holds.
QString AreaLayerContent(int area, int width, int height, const QString& fgm, const QString& txt,
                         const QString& textOrder, const QString& align, bool* layered, bool layer = false);

// The body rule of a page without a colour of its own: the four margins at 0.
QString MarginBodyRule();

// An area page around its content: `rule` the layer rule ("" for none),
// `cellAttributes` what follows the height in the page cell's opening tag,
// `extraRow` what follows the row's closing tag.
QString AreaPageText(const QString& bodyRule, const QString& rule, int width, int height,
                     const QString& cellAttributes, const QString& content, const QString& extraRow);

// The layer rule "#Layer«id» { ... z-index:«id»; }" of a w x h layer.
QString LayerRule(int id, int width, int height);
// Appends a rule to LayerCss (a CR before it when LayerCss is not empty).
void AddLayerRule(const QString& rule);

// The area's text order ("1" below, "2" above): the first character of
// AreaStyle, "2" for an empty AreaStyle, always "2" for areas 8, 9, 18, 25.
QString AreaTextOrder(int area, int version);

// Whether the music area shows the lyrics-and-player block in version v.
bool MusicTestHolds(int version);

// The "body {...}" rule of an area page: the page colour (field 331) only for
// the bars 28 to 32 or in version 1.
QString AreaBodyRule(int area, int version);

// " background=\"«address»\"" (escaped) or "" for an empty address or one
// that would run script.
QString BackgroundAttribute(const QString& address);
