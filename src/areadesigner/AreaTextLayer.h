#pragma once
// The area text's layer as the designer builds it from its controls: the
// layer's inputs (the area's size, margins as taken, a typed font size that
// is no size keeping the stored one), the layer with the colours it
// completed kept in the working style, and the style Apply stores.
#include <QString>
#include <QStringList>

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

// The working style fields, padded to their full count.
void PadStyleFields(QStringList& style);

// The layer's inputs for an area `areaWidth` × `areaHeight` (its items'
// text) with the link list `links`.
AreaTextInputs AreaTextInputsOf(const AreaTextControls& c, const QString& links, const QString& areaWidth,
                                const QString& areaHeight, const QStringList& style);

// The text layer. A stored colour without its "#" gets it in the layer; the
// working style keeps it, so that the style the next apply stores reads as a
// colour.
AreaTextBlock BuildAreaTextLayer(const AreaTextInputs& in, QStringList& style);

// The style Apply stores for the layer built from `in`.
QString ComposeAreaTextStyle(const AreaTextControls& c, const AreaTextInputs& in, const QStringList& style);
