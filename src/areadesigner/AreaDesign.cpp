/*
 * Turns the designer's control values into the strings an area is stored as, and those strings
 * back into control values, with input checks, panel choices, preview geometry and upload rows
 * beside them. Nothing is kept here between calls. Writers and readers form pairs that must change
 * together: ComposeAreaCode with ReadAreaCode, ComposeAreaStyle with ReadStyleFields and
 * MarginBoxes, ComposeLinks with ReadLinks, StoredAreaText with ShownAreaText. AlignCode and
 * AlignIndex sit under the position values, and a margin's refusal text starts from the same test
 * that accepts it.
 */
#include "areadesigner/AreaDesign.h"

#include <algorithm>

#include "platform/core/Numbers.h"
#include "site/StyleStrings.h"
#include "store/HtmlEscape.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"
#include "store/TextLayer.h"

QString AlignCode(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("2");
    default:
        return QStringLiteral("1");
    }
}

// Undoes AlignCode for the indexes 0 to 2. Unlike AlignCode it has no centre fallback, so the
// caller can tell an unknown digit from a stored centre.
std::optional<int> AlignIndex(QChar digit)
{
    if (digit == u'1')
        return 0;
    if (digit == u'0')
        return 1;
    if (digit == u'2')
        return 2;
    return std::nullopt;
}

// "1012" gives a transparent background from its second character, vertical index 0 from the "1"
// and horizontal index 2 from the "2". The size tests guard at(), which must not get an index
// outside the string; a shorter code leaves the fields unset.
AreaCodeReading ReadAreaCode(const QString& code)
{
    AreaCodeReading r;
    if (code.size() >= 2) {
        r.vertical = AlignIndex(code.at(code.size() - 2));
        r.horizontal = AlignIndex(code.at(code.size() - 1));
    }
    if (code.size() >= 3)
        r.transparent = code.at(1) == u'0';
    return r;
}

QString ComposeAreaCode(bool transparent, int verticalIndex, int horizontalIndex)
{
    return QStringLiteral("1") + (transparent ? QStringLiteral("0") : QStringLiteral("1")) + AlignCode(verticalIndex) +
           AlignCode(horizontalIndex);
}

bool IsFlashFile(const QString& name)
{
    return name.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive);
}

// The positions follow the order in which ComposeAreaStyle writes its values: 1 is the alignment
// pair, 2 the margins, 12 the speed.
QStringList ReadStyleFields(const QString& style)
{
    const AreaStyleValues v = ParseAreaStyle(style);
    QStringList f(kStyleFieldCount);
    f[0] = v.textOrder;
    f[1] = v.textAlign;
    f[2] = v.margins;
    f[3] = v.fontSize;
    f[4] = v.fontFamily;
    f[5] = v.fontColour;
    f[6] = v.backColour;
    f[7] = v.fontStyle;
    f[8] = v.underline;
    f[9] = v.strikeThrough;
    f[10] = v.artText;
    f[11] = v.marquee;
    f[12] = v.marqueeSpeed;
    return f;
}

QString ComposeAreaStyle(const AreaStyleControls& c)
{
    const QString comma = QStringLiteral(",");
    QString s;
    s += QString::number(c.layer + 1) + comma;
    // Horizontal comes first here, the reverse of the area code: horizontal index 1 with vertical
    // index 0 gives "01".
    s += AlignCode(c.horizontal) + AlignCode(c.vertical) + comma;
    // Each margin closes with its own slash, so 5, 0, 3 and 0 become "5/0/3/0/". MarginBoxes
    // ignores the empty fifth part that the last slash leaves.
    s += c.top.trimmed() + u'/' + c.bottom.trimmed() + u'/' + c.left.trimmed() + u'/' + c.right.trimmed() + u'/' +
         comma;
    s += c.fontSize + comma;
    s += c.font + comma;
    s += c.colour + comma;
    s += c.backColour + comma;
    s += QString::number(c.fontStyle) + comma;
    s += (c.underline ? QStringLiteral("1") : QStringLiteral("0")) + comma;
    s += (c.strikethru ? QStringLiteral("1") : QStringLiteral("0")) + comma;
    s += QString::number(c.art) + comma;
    s += QString::number(c.moving) + comma;
    s += QString::number(c.speed) + comma;
    s += QStringLiteral(",,,,,");
    return s;
}

QStringList MarginBoxes(const QString& margins)
{
    const QStringList parts = margins.split(u'/');
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        // A short list counts as empty text: "5/2" gives 5, 2, 0, 0.
        const QString v = i < parts.size() ? parts[i] : QString();
        out << (v.isEmpty() ? QStringLiteral("0") : v);
    }
    return out;
}

std::optional<int> AreaMarginPixels(const QString& text)
{
    const QString t = text.trimmed();
    bool whole = false;
    // toInt also fails for empty text, fractions and values beyond int, so those are refused along
    // with words.
    const int m = t.toInt(&whole);
    if (!whole || m < 0 || m > kLargestMargin)
        return std::nullopt;
    return m;
}

QString AreaMarginRefusal(const QString& text)
{
    if (AreaMarginPixels(text))
        return QString();
    const QString t = text.trimmed();
    if (!Numbers::isNumeric(t))
        return kAreaMarginNotNumber;
    // The order of the tests picks the message: not a number, negative, too large. What is left
    // lies in the range but is not whole, such as 2.5.
    const double v = Numbers::valHeld(t);
    if (v < 0)
        return QStringLiteral("边距不能小于0，请您重新输入。");
    if (v > kLargestMargin)
        return QStringLiteral("边距不能大于%1像素，请您重新输入。").arg(kLargestMargin);
    return QStringLiteral("边距必须是整数（像素），请您重新输入。");
}

QString ForegroundSizeRefusal(const QString& text, const QString& word)
{
    if (!Numbers::isNumeric(text))
        return QStringLiteral("错误！") + word + QStringLiteral("必须为数字。");
    // The rounded value decides: 0.5 goes to the even 0 and is refused, 0.6 goes to 1 and passes.
    if (Numbers::roundHalfEven(Numbers::valHeld(text)) <= 0)
        return QStringLiteral("错误！") + word + QStringLiteral("必须大于0。");
    return QString();
}

QString AreaHelpUrl(const QString& k1, const QString& k2)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/setpicqa.html?k1=") + k1 +
           QStringLiteral("&k2=") + k2;
}

bool IsFontSizeText(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 200;
}

namespace {
// Works on its own copy of the link. "a,b" becomes "a%2Cb", and ReadLinks hands that form back
// unchanged.
QString areaLinkText(QString link)
{
    return link.replace(QLatin1Char(','), QStringLiteral("%2C"));
}
}  // namespace

QString ComposeLinks(const QString& foreground, const QString& text)
{
    return areaLinkText(foreground) + u',' + areaLinkText(text) + u',';
}

AreaLinks ReadLinks(const QString& links)
{
    AreaLinks l;
    if (links.isEmpty())
        return l;
    const qsizetype first = links.indexOf(u',');
    if (first < 0)
        return l;
    l.foreground = links.left(first);
    const QString rest = links.mid(first + 1);
    const qsizetype second = rest.indexOf(u',');
    // The text link counts only when a comma closes it, so ComposeLinks has to end with one:
    // "a,b," gives both links, "a,b" just the first.
    if (second >= 0)
        l.text = rest.left(second);
    return l;
}

QString StoredAreaText(const QString& typed)
{
    // Escaped whole, the text needs no word rewritten: it reads back as typed.
    QString t = HtmlText(typed);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return t;
}

QString ShownAreaText(const QString& stored)
{
    QString t = stored;
    // Breaks go first, while typed angle brackets are still entities; later, a typed "<br>" would
    // become a line break too.
    t.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Last, so that "&amp;lt;" comes back as the typed "&lt;"; done first, it would end as "<".
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

bool MusicPlayerOn(const QString& f341, const QString& f342, const QString& f343)
{
    return f343 == QLatin1String("1") && !f341.isEmpty() && f342 == QLatin1String("0");
}

bool LyricsOn(const QString& f344, const QString& f346)
{
    return f344 == QLatin1String("1") && !f346.isEmpty();
}

// Starts from AreaKind's defaults, with everything offered and no notice, and each case takes away
// what its area lacks. A panel and the notice that replaces it are never both on, which matters
// because they share one place in the window.
AreaKind AreaKindOf(int area, bool playerOn, bool lyricsOn)
{
    AreaKind k;
    switch (area) {
    case 2:
        k.background = false;
        k.backgroundNotice = 0;
        break;
    case 5:
    case 23:
    case 24:
        k.background = false;
        k.backgroundNotice = 1;
        break;
    case 4:
        if (playerOn || lyricsOn) {
            k.text = false;
            k.musicNotice = true;
        }
        break;
    case 6:
    case 8:
    case 9:
    case 25:
    case 26:
        k.text = false;
        break;
    case 15:
        k.foreground = false;
        k.text = false;
        k.foregroundNotice = true;
        break;
    default:
        break;
    }
    return k;
}

bool IsContentArea(int area)
{
    return area == 6 || area == 8 || area == 18 || area == 25 || area == 26;
}

bool IsGoodsArea(int area)
{
    // The bars on both sides make the match exact: area 2 looks for "|2|", which is not found
    // inside "|20|".
    return QStringLiteral("|20|21|22|23|24|25|26|").contains(u'|' + QString::number(area) + u'|');
}

PreviewLayout LayoutPreview(int widthPixels, int heightPixels, const PreviewPane& pane)
{
    PreviewLayout l;
    // A pixel is 15 twips, so an area 950 pixels wide measures 14250.
    const int w = widthPixels * 15;
    const int h = heightPixels * 15;
    l.canvasWidth = pane.canvasWidth;
    l.canvasHeight = pane.canvasHeight;
    l.area.width = w;
    l.area.height = h;
    l.area.top = pane.areaTop;
    if (w > pane.paneWidth) {
        // The canvas becomes exactly as wide as the area, so the left edge worked out below is 0.
        l.canvasWidth = w;
        l.hScroll = true;
        l.hMax = w - pane.paneWidth;
    }
    if (pane.areaTop + h + 400 > pane.paneHeight) {
        l.canvasHeight = pane.areaTop + h + 400;
        l.vScroll = true;
        l.vMax = l.canvasHeight - pane.paneHeight;
    } else {
        // Centred between the settings panel and the foot of the pane: pane 9000, panel 4700 and
        // area 2250 give 1025 + 4700 = 5725.
        l.area.top = (pane.paneHeight - pane.infoHeight - h) / 2 + pane.infoHeight;
    }
    l.area.left = (l.canvasWidth - w) / 2;
    // Measured from the area's corner, not the canvas. The view starts 30 twips outside and is
    // larger than the area, so the area cuts off its edges.
    l.view = {-30, -30, w + 1000, h + 1000};
    l.lineTop = {l.area.left, l.area.top, w, 15};
    l.lineBottom = {l.area.left, l.area.top + h, w, 15};
    l.lineLeft = {l.area.left, l.area.top, 15, h};
    l.lineRight = {l.area.left + w, l.area.top, 15, h};
    return l;
}

QString AdvertPath(const QDate& day, const QString& k1, const QString& k2, const QString& k3)
{
    return QStringLiteral("/shop2/") + YearWeek(day) + QStringLiteral("/setpic.html?k1=") + k1 +
           QStringLiteral("&k2=") + k2 + QStringLiteral("&k3=") + k3;
}

QString AdvertUrl(const QDate& day, const QString& k1, const QString& k2, const QString& k3)
{
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + AdvertPath(day, k1, k2, k3);
}

AreaPictureUpload AreaPictureUploadFor(bool waiting, const QString& stem, int area, const QString& category,
                               const QString& picture)
{
    AreaPictureUpload row;
    // With nothing waiting, the row keeps flag "0" and empty names.
    if (!waiting)
        return row;
    row.flag = QStringLiteral("1");
    row.album = QStringLiteral("dadivir");
    // Stem "shopb" and category "7" give "shopb721" for area 21, but "shopb3" for area 3.
    row.name = stem + (IsGoodsArea(area) ? category : QString()) + QString::number(area);
    // The file's own extension: four characters cut ".jpeg" to "jpeg" and
    // stored the picture under a name without a dot.
    const QString trimmed = picture.trimmed();
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    const qsizetype slash = std::max(trimmed.lastIndexOf(u'/'), trimmed.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a folder: "a.b/pic" has its dot at 1 and its
    // slash at 3, so there is no extension. Without either, both are -1 and the result is empty as
    // well.
    const QString extension = dot > slash ? trimmed.mid(dot).toLower() : QString();
    row.address = PictureSpaceAddress(row.album, row.name + extension).value_or(QString());
    return row;
}
