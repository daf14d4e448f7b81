#pragma once
// The area text's layer as the designer builds it from its controls: the
// layer's inputs (the area's size, margins as taken, a typed font size that
// is no size keeping the stored one), the layer with the colours it
// completed kept in the working style, and the style Apply stores.
#include <QString>
#include <QStringList>

#include <optional>

#include "areadesigner/AreaTextBlock.h"

// The designer's text controls, as plain values.
struct AreaTextControls {
    QString text;                 // txtTxt ("\n" line breaks)
    int layer = 0;                // cobTC
    int horizontal = 0;           // cobTxtSP
    int vertical = 0;             // cobTxtCZ
    QString top = QStringLiteral("0"), bottom = QStringLiteral("0");  // margins as taken
    QString left = QStringLiteral("0"), right = QStringLiteral("0");
    bool strikethru = false;
    bool underline = false;
    int fontStyle = 0;            // cobFontType
    QString font;                 // cobFont
    QString typedSize;            // cobFontSize's text as typed
    int art = 0;                  // cobTX1
    int moving = 0;               // cobTX2
    QString speedText;            // cobSpeed's text
    int speed = 0;                // cobSpeed's index
};

// The text controls as a stored style sets them. A list's index is given
// when the stored one reads as a whole number (the window leaves a list whose
// index is outside it as it was), an alignment when its digit names one.
struct AreaTextStored {
    std::optional<int> layer, horizontal, vertical, art, moving, speed;
    QStringList margins;          // top, bottom, left, right
    // The size as the box shows it: the stored one as a page reads it ("14"
    // for " 14", "+14" or "14.0"), or, for one the box cannot hold (no
    // whole number from 1 to 200), the style's default, and then
    // sizeReplaced says what the member is told.
    QString fontSize;
    QString sizeReplaced;
    QString font;
    int fontStyle = 0;            // 1 to 3 as stored, else regular
    bool underline = false;       // ticked only for "1"
    bool strikethru = false;
    int colour = 0;               // red + 256 * green + 65536 * blue
    std::optional<int> backColour;  // none: no background colour
};
AreaTextStored ReadAreaTextStyle(const QStringList& style);

// The size a stored style's font-size gives the lettering, as a page reads
// it; nothing for one that is no whole number of pixels from 1 to 200.
std::optional<int> StoredFontSize(const QString& stored);

// The font a new text starts in: the first of the area's preferred fonts
// that `fonts` holds, as its index there.
std::optional<int> DefaultAreaFont(const QStringList& fonts);

// The working style fields, padded to their full count.
void PadStyleFields(QStringList& style);

// The working style with a new text colour, or a background colour (none
// for no background).
void SetTextColour(QStringList& style, int colour);
void SetTextBackColour(QStringList& style, std::optional<int> colour);

// The layer's inputs for an area `areaWidth` × `areaHeight` (its items'
// text) with the link list `links`.
AreaTextInputs AreaTextInputsOf(const AreaTextControls& c, const QString& links, const QString& areaWidth,
                                const QString& areaHeight, const QStringList& style);

// The text layer. A stored colour without its "#" gets it in the layer; the
// working style keeps it, so that the style the next apply stores reads as a
// colour.
AreaTextBlock BuildAreaTextLayer(const AreaTextInputs& in, QStringList& style);

// What Apply stores of the text: the layer, the text and the style (built
// in that order: the style stores the colours the layer completed, and the
// working style keeps the size taken).
struct AreaTextApplied {
    QString layer;
    QString text;
    QString style;
};
AreaTextApplied AreaTextForApply(const AreaTextControls& c, const QString& links, const QString& areaWidth,
                                 const QString& areaHeight, QStringList& style);

// The style Apply stores for the layer built from `in`.
QString ComposeAreaTextStyle(const AreaTextControls& c, const AreaTextInputs& in, const QStringList& style);
