#pragma once
// The text layer of one site area as the area designer builds it from its
// controls: the member's text with its link, margins, alignment, decoration,
// lettering and scrolling, in the table the area's pages embed.
#include <QString>

// The designer's controls, as plain values.
struct AreaTextInputs {
    QString text;                 // txtTxt, line breaks as CR LF
    QString links;                // "«foreground link»,«text link»,"
    int width = 0, height = 0;    // the area in pixels
    int horizontalPosition = 0;   // cobTxtSP: 1 left, 2 right, else centre
    int verticalPosition = 0;     // cobTxtCZ: 1 top, 2 bottom, else middle
    QString top = QStringLiteral("0"), bottom = QStringLiteral("0");
    QString left = QStringLiteral("0"), right = QStringLiteral("0");
    bool strikethru = false;
    bool underline = false;
    int stylePosition = 0;        // cobFontType: 1 italic, 2 bold, 3 bold italic
    QString font;                 // cobFont
    QString size;                 // cobFontSize
    QString colour;               // AreaStyleItems 5
    QString backColour;           // AreaStyleItems 6, "" for none
    int artPosition = 0;          // cobTX1: 1 shadow, 2 glow
    int scrollPosition = 0;       // cobTX2: 1 left, 2 right, 3 up, 4 down
    QString speed;                // cobSpeed's text
};

struct AreaTextBlock {
    QString html;
    QString colour;       // the two colours with a "#" in front where it was missing
    QString backColour;
};

AreaTextBlock CreateTxtHtml(const AreaTextInputs& in);
