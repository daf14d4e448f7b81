/*
 * Translates an area's text style between its stored list of fields and the designer's controls.
 * ReadAreaTextStyle unpacks the list when an area is shown. On apply, AreaTextForApply gathers the
 * controls into inputs, builds the layer from them and composes the style to store. The caller's
 * style list is shared by these steps: it supplies the colours and the fallback font size, and
 * takes back the values that were really used.
 */
#include "areadesigner/AreaTextLayer.h"

#include <QRegularExpression>

#include "areadesigner/AreaDesign.h"
#include "site/StyleStrings.h"
#include "platform/core/Numbers.h"
#include "platform/text/NumberRule.h"
#include "store/TextHelpers.h"

// Lengthens a short list so that the writers below can assign items by index; a longer list is not
// cut.
void PadStyleFields(QStringList& style)
{
    while (style.size() < kStyleFieldCount)
        style << QString();
}

AreaTextStored ReadAreaTextStyle(const QStringList& style)
{
    // Gives no value for a text that is no number, so the caller can tell it from a stored 0. The
    // layer below is made a number first, so there "x" ends as -1 and "2" as 1.
    const auto index = [](const QString& stored, int offset = 0) -> std::optional<int> {
        bool ok = false;
        const int i = TrimBlanks(stored).toInt(&ok);
        return ok ? std::optional<int>(i + offset) : std::nullopt;
    };
    AreaTextStored s;
    // The layer is stored from 1; a stored text that is no number is 0 too.
    s.layer = index(QString::number(TrimBlanks(style.value(0)).toInt()), -1);
    // One text holds both alignments, the first character the horizontal and the second the
    // vertical; a missing character leaves that field at its default.
    const QString align = style.value(1);
    if (align.size() >= 1)
        s.horizontal = AlignIndex(align.at(0));
    if (align.size() >= 2)
        s.vertical = AlignIndex(align.at(1));
    s.margins = MarginBoxes(style.value(2));
    if (const std::optional<int> size = StoredFontSize(style.value(3))) {
        s.fontSize = QString::number(*size);
    } else {
        // An unusable stored size is shown as the default size, and sizeReplaced keeps the notice
        // that names both.
        s.fontSize = AreaStyleValues().fontSize;
        s.sizeReplaced = StoredValueReplaced(LetteringSizeRule(), QStringLiteral("此区域保存的字号"), style.value(3),
                                             s.fontSize);
    }
    s.font = style.value(4);
    const QString fontStyle = TrimBlanks(style.value(7));
    if (fontStyle == QLatin1String("1") || fontStyle == QLatin1String("2") || fontStyle == QLatin1String("3"))
        s.fontStyle = fontStyle.toInt();
    s.underline = style.value(8) == QLatin1String("1");
    s.strikethru = style.value(9) == QLatin1String("1");
    s.art = index(style.value(10));
    s.colour = HtmlToColor(style.value(5));
    // An empty field leaves backColour unset, which means no background rather than some colour.
    if (const QString back = style.value(6); !back.isEmpty())
        s.backColour = HtmlToColor(QString(back));
    s.moving = index(style.value(11));
    s.speed = index(style.value(12));
    return s;
}

std::optional<int> StoredFontSize(const QString& stored)
{
    // The page writes "FONT-SIZE: " + the stored text + "px": blanks around
    // it, a plus sign and a fraction of zeros all give the same size there.
    static const QRegularExpression number(
        QStringLiteral("^[ \\t\\r\\n\\f]*\\+?([0-9]*)(?:\\.([0-9]+))?[ \\t\\r\\n\\f]*$"));
    // " +14.00 " matches with 14 and 00. ".5" matches too but has no whole part, and "14." does
    // not match at all; both give no size.
    const QRegularExpressionMatch m = number.match(stored);
    if (!m.hasMatch() || m.captured(1).isEmpty())
        return std::nullopt;
    // A fraction may hold zeros only: "14.0" is 14, "14.5" is refused rather than rounded.
    for (const QChar c : m.captured(2))
        if (c != u'0')
            return std::nullopt;
    bool whole = false;
    const int size = m.captured(1).toInt(&whole);
    // `whole` is also false for digits too long for an int, so an overflow is refused like 0 or
    // 201.
    if (!whole || size < 1 || size > 200)
        return std::nullopt;
    return size;
}

std::optional<int> DefaultAreaFont(const QStringList& fonts)
{
    // The order of preference decides, not the order of the installed list; without either font
    // there is no default.
    for (const QString& preferred : {QStringLiteral("华文新魏"), QStringLiteral("宋体")})
        if (const qsizetype i = fonts.indexOf(preferred); i >= 0)
            return int(i);
    return std::nullopt;
}

void SetTextColour(QStringList& style, int colour)
{
    PadStyleFields(style);
    style[5] = ColorToHtml(colour);
}

void SetTextBackColour(QStringList& style, std::optional<int> colour)
{
    PadStyleFields(style);
    style[6] = colour ? ColorToHtml(*colour) : QString();
}

AreaTextInputs AreaTextInputsOf(const AreaTextControls& c, const QString& links, const QString& areaWidth,
                                const QString& areaHeight, const QStringList& style)
{
    const auto whole = [](const QString& t) { return int(Numbers::roundHalfEven(Numbers::val(t))); };
    AreaTextInputs text;
    // Expects lone LF breaks in the control's text; a CR LF already there would become CR CR LF.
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
    // The colours go back as the layer used them, so the stored style and the next build start
    // from the same text.
    style[5] = block.colour;
    style[6] = block.backColour;
    return block;
}

AreaTextApplied AreaTextForApply(const AreaTextControls& c, const QString& links, const QString& areaWidth,
                                 const QString& areaHeight, QStringList& style)
{
    const AreaTextInputs in = AreaTextInputsOf(c, links, areaWidth, areaHeight, style);
    AreaTextApplied out;
    // Has to run before ComposeAreaTextStyle, which takes the colours from items 5 and 6 that this
    // call rewrites. It also pads the list, which makes the assignment to item 3 below valid.
    out.layer = BuildAreaTextLayer(in, style).html;
    out.text = StoredAreaText(in.text);
    out.style = ComposeAreaTextStyle(c, in, style);
    // This size becomes the fallback the next time a typed size is refused.
    style[3] = in.size;
    return out;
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
    // The style stores the speed's list index, whereas the layer's markup was built from
    // speedText.
    s.speed = c.speed;
    return ComposeAreaStyle(s);
}
