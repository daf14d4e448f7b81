#include "areadesigner/AreaTextFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "areadesigner/AreaTextLayer.h"
#include "platform/core/Numbers.h"
#include "store/TextHelpers.h"

namespace {

// The text layer reads a margin that is no number, or below zero, as none.
int marginOf(const QString& box)
{
    const QString t = TrimBlanks(box);
    if (!Numbers::isNumeric(t))
        return 0;
    const double v = Numbers::val(t);
    if (!std::isfinite(v) || v <= 0)
        return 0;
    return int(std::min<double>(Numbers::roundHalfEven(v), 32767));
}

// The lettering's font as the page names it: " 14", "+14" and "14.0" are
// 14 pixels there, and a size that is no whole number from 1 to 200 is the
// browser's default of 16 pixels.
QFont letteringFont(const AreaTextInputs& in)
{
    QFont font;
    QStringList families;
    for (QString family : in.font.split(u',')) {
        family = family.trimmed();
        if (family.size() >= 2 && (family.front() == u'"' || family.front() == u'\'') && family.back() == family.front())
            family = family.mid(1, family.size() - 2);
        if (!family.isEmpty())
            families << family;
    }
    if (!families.isEmpty())
        font.setFamilies(families);
    const std::optional<int> size = StoredFontSize(in.size);
    font.setPixelSize(size ? *size : 16);
    font.setItalic(in.stylePosition == 1 || in.stylePosition == 3);
    font.setBold(in.stylePosition == 2 || in.stylePosition == 3);
    return font;
}

// One line's height: the shadow lettering sets 150 %, the glow 1.3 em, the
// plain lettering the font's own (the pages have no doctype, so a line is as
// high as its text, not the cell's default font).
double lineHeight(const AreaTextInputs& in, const QFont& font, const QFontMetricsF& metrics)
{
    if (in.artPosition == 1)
        return font.pixelSize() * 1.5;
    if (in.artPosition == 2)
        return font.pixelSize() * 1.3;
    return metrics.lineSpacing();
}

}  // namespace

AreaTextMeasure MeasureAreaText(const AreaTextInputs& in)
{
    AreaTextMeasure m;
    m.roomWidth = in.width - marginOf(in.left) - marginOf(in.right);
    m.roomHeight = in.height - marginOf(in.top) - marginOf(in.bottom);
    m.scrolls = in.scrollPosition >= 1 && in.scrollPosition <= 4;
    m.blank = TrimBlanks(in.text).isEmpty();
    if (m.blank || m.scrolls)
        return m;

    const QFont font = letteringFont(in);
    const QFontMetricsF metrics(font);
    QString text = in.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A break at the very end starts no line of its own.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    const double room = std::max(0, m.roomWidth);
    double widest = 0;
    qsizetype wrapped = 0;
    for (QString line : lines) {
        // Blanks reach the page as non-breaking spaces.
        line.replace(u' ', QChar(0x00A0));
        ++wrapped;
        double filled = 0;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
        qsizetype from = 0;
        while (from < line.size()) {
            qsizetype to = breaks.toNextBoundary();
            if (to < 0 || to <= from)
                to = line.size();
            const double run = metrics.horizontalAdvance(line.mid(from, to - from));
            widest = std::max(widest, run);
            if (filled > 0 && filled + run > room + 0.5) {
                ++wrapped;
                filled = 0;
            }
            filled += run;
            from = to;
        }
    }
    m.widestRun = int(std::ceil(widest - 0.5));
    m.height = int(std::ceil(double(wrapped) * lineHeight(in, font, metrics) - 0.5));
    return m;
}

QString AreaTextFitRefusal(const AreaTextInputs& in)
{
    const AreaTextMeasure m = MeasureAreaText(in);
    const QString sizes = QStringLiteral("（本区宽%1像素、高%2像素，除去边距后文字可用宽%3像素、高%4像素）")
                              .arg(in.width)
                              .arg(in.height)
                              .arg(std::max(0, m.roomWidth))
                              .arg(std::max(0, m.roomHeight));
    if (m.tooWide())
        return QStringLiteral("文字中有一行约宽%1像素，放不进本区").arg(m.widestRun) + sizes +
               QStringLiteral("。这一行中的空格不会折行，网站上整个页面会被它撑宽。") + QChar(13) + QChar(13) +
               QStringLiteral("请在这一行中按回车换行，或调小字号、边距后再应用到网站中。");
    if (m.tooTall())
        return QStringLiteral("文字约高%1像素，放不进本区").arg(m.height) + sizes +
               QStringLiteral("。网站上本区会被撑高，下面的内容随之下移。") + QChar(13) + QChar(13) +
               QStringLiteral("请减少文字，或调小字号、边距后再应用到网站中。");
    return {};
}
