/*
 * Turns the designer's control values into the text layer's values, has TextLayerHtml build the
 * area form from them, and returns the markup together with both colours.
 */
#include "areadesigner/AreaTextBlock.h"

#include "store/TextHelpers.h"
#include "store/TextLayer.h"

AreaTextBlock CreateTxtHtml(const AreaTextInputs& in)
{
    TextLayerValues v;
    v.width = in.width;
    v.height = in.height;
    v.text = in.text;
    // A position outside the listed choices, such as -1 or 3, becomes 0, the centre.
    v.horizontal = (in.horizontalPosition == 1 || in.horizontalPosition == 2) ? in.horizontalPosition : 0;
    v.vertical = (in.verticalPosition == 1 || in.verticalPosition == 2) ? in.verticalPosition : 0;
    v.top = in.top;
    v.bottom = in.bottom;
    v.left = in.left;
    v.right = in.right;
    v.strikethru = in.strikethru;
    v.underline = in.underline;
    v.fontStyle = (in.stylePosition >= 1 && in.stylePosition <= 3) ? in.stylePosition : 0;
    v.font = in.font;
    v.size = in.size;
    v.textColour = in.colour;
    v.backColour = in.backColour;
    v.effect = (in.artPosition == 1 || in.artPosition == 2) ? in.artPosition : 0;
    v.scroll = (in.scrollPosition >= 1 && in.scrollPosition <= 4) ? in.scrollPosition : 0;
    v.speed = in.speed;
    // Fields count from 1, so links of "a,b," give "b", the text link.
    v.link = GetFieldText(in.links, 2, QStringLiteral(","));
    AreaTextBlock out;
    out.html = TextLayerHtml(v, TextLayerForm::Area).value_or(QString());
    // Must stay after the TextLayerHtml call: the "#" a colour lacked is put into v there, not
    // here.
    out.colour = v.textColour;
    out.backColour = v.backColour;
    return out;
}
