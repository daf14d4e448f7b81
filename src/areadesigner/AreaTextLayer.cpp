#include "areadesigner/AreaTextLayer.h"

#include "areadesigner/AreaDesign.h"
#include "platform/core/Numbers.h"
#include "store/TextHelpers.h"

void PadStyleFields(QStringList& style)
{
    while (style.size() < kStyleFieldCount)
        style << QString();
}

AreaTextInputs AreaTextInputsOf(const AreaTextControls& c, const QString& links, const QString& areaWidth,
                                const QString& areaHeight, const QStringList& style)
{
    const auto whole = [](const QString& t) { return int(Numbers::roundHalfEven(Numbers::val(t))); };
    AreaTextInputs text;
    text.text = QString(c.text).replace(u'\n', QStringLiteral("\r\n"));
    text.links = links;
    text.width = whole(areaWidth);
    text.height = whole(areaHeight);
    text.horizontalPosition = c.horizontal;
    text.verticalPosition = c.vertical;
    text.top = c.top;
    text.bottom = c.bottom;
    text.left = c.left;
    text.right = c.right;
    text.strikethru = c.strikethru;
    text.underline = c.underline;
    text.stylePosition = c.fontStyle;
    text.font = c.font;
    // A size that is no whole number from 1 to 200 keeps the previous one.
    const QString size = TrimBlanks(c.typedSize);
    text.size = IsFontSizeText(size) ? size : style.value(3);
    text.colour = style.value(5);
    text.backColour = style.value(6);
    text.artPosition = c.art;
    text.scrollPosition = c.moving;
    text.speed = c.speedText;
    return text;
}

AreaTextBlock BuildAreaTextLayer(const AreaTextInputs& in, QStringList& style)
{
    const AreaTextBlock block = CreateTxtHtml(in);
    PadStyleFields(style);
    style[5] = block.colour;
    style[6] = block.backColour;
    return block;
}

QString ComposeAreaTextStyle(const AreaTextControls& c, const AreaTextInputs& in, const QStringList& style)
{
    AreaStyleControls s;
    s.layer = c.layer;
    s.horizontal = c.horizontal;
    s.vertical = c.vertical;
    s.top = in.top;
    s.bottom = in.bottom;
    s.left = in.left;
    s.right = in.right;
    s.fontSize = in.size;
    s.font = in.font;
    s.colour = style.value(5);
    s.backColour = style.value(6);
    s.fontStyle = c.fontStyle;
    s.underline = c.underline;
    s.strikethru = c.strikethru;
    s.art = c.art;
    s.moving = c.moving;
    s.speed = c.speed;
    return ComposeAreaStyle(s);
}
