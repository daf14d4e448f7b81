#pragma once
// The area designer's pages: the live preview of the area being designed
// (album-module areas included) and the page that shows one picture for
// capture. Built by the same pieces as the area pages, from the designer's
// values instead of the stored fields; they return the page text and the
// window writes and shows it.
#include <QString>

// What the designer holds while the member designs an area.
struct DesignerValues {
    QString area;              // DialogParams item 0
    QString width, height;     // items 1 and 2, pixels as text
    QString background;        // item 3
    QString foreground;        // item 4, a picture or a Flash movie
    QString links;             // item 11: "«foreground link»,«text link»,"
    QString foregroundWidth;   // txtQJW
    QString foregroundHeight;  // txtQJH
    bool flashTransparent = false;  // cheFlash
    int verticalPosition = 0;       // cobQJCZ: 0 centre, 1 top, 2 bottom
    int horizontalPosition = 0;     // cobQJSP: 0 centre, 1 left, 2 right
    int textOrderPosition = 0;      // cobTC: 0 text below the foreground, 1 above
    bool textBlank = true;          // txtTxt holds nothing but blanks
    QString textLayer;              // the designer's text layer
    QString goodsTypeName;          // the builder's current goods category
};

// The area code the designer stores: "1", the Flash digit ("0" transparent),
// the vertical and the horizontal digit.
QString DesignerAreaCode(const DesignerValues& v);

// The preview page of the area (setpic.html).
QString CreateViewHtml(const DesignerValues& v);
// The preview of the album-module areas 2, 5, 23 and 24.
QString CreateViewIFrameHtml(const DesignerValues& v);

// The page that shows one picture at width x height (webpic.html): mode 0 as
// the cell's background, any other mode as a picture or Flash movie.
QString CreateCutPicHtml(const QString& picture, int width, int height, int mode, bool flashTransparent);
