/*
 * Makes a picture of random characters and checks what was typed against it. Draw() makes every
 * random choice and records it in a Picture; Render() only paints that record, so the same Picture
 * can be painted again with the same layout. Places and sizes are kept in twips and become pixels
 * only in Render() and PaintGlyph().
 */
#include "shell/CheckCode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRandomGenerator>

#include "platform/core/Numbers.h"
#include "store/TextHelpers.h"

namespace CheckCode {

namespace {

// Together these give the size of a character: 12 points are 240 twips, or 16 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kTwipsPerPoint = 20;
// Where the baseline of a character sits in its one-em label.
constexpr double kBaseline = 0.86;

// A random whole number from lo to hi; the helper takes the upper bound first.
int randomBetween(int lo, int hi) { return RandomInt(hi, lo); }

// The list must not be empty, as there would be no valid index, and it must outlive the returned
// reference.
template <class T>
const T& randomItem(const QList<T>& list)
{
    return list.at(randomBetween(0, int(list.size()) - 1));
}

}  // namespace

const QList<QColor>& BackColors()
{
    static const QList<QColor> list = {
        QColor(255, 192, 192), QColor(255, 224, 192), QColor(255, 255, 192), QColor(192, 255, 192), QColor(192, 255, 255),
        QColor(192, 192, 255), QColor(255, 192, 255), QColor(128, 255, 128), QColor(128, 255, 255),
    };
    return list;
}

const QList<QColor>& TextColors()
{
    static const QList<QColor> list = {
        QColor(255, 0, 0), QColor(0, 192, 0), QColor(0, 0, 255), QColor(192, 0, 192), QColor(0, 0, 128), QColor(255, 255, 0),
    };
    return list;
}

const QStringList& FontNames()
{
    static const QStringList list = {QStringLiteral("宋体"), QStringLiteral("隶书"), QStringLiteral("黑体")};
    return list;
}

QFont Glyph::font() const
{
    QFont f(fontName);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

// The width is rounded to whole pixels before it becomes twips, a half going to the even number:
// 10.5 pixels give 10, or 150 twips. The height is the em, not the font's line height, so the font
// must have its size set in points.
QSize GlyphSize(QChar c, const QFont& font)
{
    const double width = QFontMetricsF(font).horizontalAdvance(c);
    return QSize(int(Numbers::roundHalfEven(width)) * kTwipsPerPixel, font.pointSize() * kTwipsPerPoint);
}

Picture Draw()
{
    Picture pic;
    for (int i = 0; i < kLength; ++i)
        pic.code += kAlphabet.at(randomBetween(0, int(kAlphabet.size()) - 1));

    const int slot = int(Numbers::roundHalfEven(kBoxWidth / 4.0));
    // With noise larger than the box the lower bound is negative: a box 1000 twips wide and noise
    // of 1500 give an offset from -500 to 0, so the noise covers the box wherever it lands.
    pic.noiseOffset = QPoint(randomBetween(kBoxWidth - kNoiseWidth * kTwipsPerPixel, 0),
                             randomBetween(kBoxHeight - kNoiseHeight * kTwipsPerPixel, 0));
    pic.background = randomItem(BackColors());

    for (int j = 1; j <= kLength; ++j) {
        Glyph g;
        g.character = pic.code.at(j - 1);
        g.fontName = randomItem(FontNames());
        g.pointSize = randomBetween(kMinPoints, kMaxPoints);
        const QSize size = GlyphSize(g.character, g.font());
        // Each character stays in its own slot, which keeps the code in reading order. With slots
        // of 300 twips and a character 180 wide, the second one starts between 300 and 420.
        const int left = randomBetween(slot * (j - 1), slot * j - size.width());
        // The 30 twips keep the box at least two pixels above the bottom edge; bold does not
        // change its height.
        const int top = randomBetween(0, kBoxHeight - 30 - size.height());
        g.box = QRect(QPoint(left, top), size);
        g.bold = randomBetween(0, 1) == 1;
        // Bold widens the character after the place was chosen, as it did in the window.
        g.box.setSize(GlyphSize(g.character, g.font()));
        g.color = randomItem(TextColors());
        // A character in the background's colour could not be read; black is in neither list, so
        // it always differs.
        if (g.color == pic.background)
            g.color = Qt::black;
        pic.glyphs.append(g);
    }
    return pic;
}

void PaintGlyph(QPainter& painter, const Glyph& glyph, QPointF origin)
{
    const QFont font = glyph.font();
    // The em in pixels. drawText() places the baseline, not the top, so a 12-point character is
    // drawn 16 × 0.86 = 13.76 pixels below its origin.
    const double em = glyph.pointSize * double(kTwipsPerPoint) / kTwipsPerPixel;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(glyph.color);
    painter.drawText(origin + QPointF(0, em * kBaseline), QString(glyph.character));
    painter.restore();
}

const QImage& NoiseImage()
{
    static const QImage image = [] {
        QImage img(kNoiseWidth, kNoiseHeight, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // The fixed seed gives the same noise in every run; what varies between pictures is the
        // offset chosen in Draw().
        QRandomGenerator rng(20110525);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const auto color = [&rng](int alpha) {
            return QColor(rng.bounded(40, 200), rng.bounded(40, 200), rng.bounded(40, 200), alpha);
        };
        for (int i = 0; i < 2600; ++i) {
            p.setPen(QPen(color(200), 1));
            p.drawPoint(rng.bounded(kNoiseWidth), rng.bounded(kNoiseHeight));
        }
        for (int i = 0; i < 90; ++i) {
            p.setPen(QPen(color(110), 1));
            const QPoint a(rng.bounded(kNoiseWidth), rng.bounded(kNoiseHeight));
            // The upper bound is exclusive, so a line runs at most 30 pixels across and 12 up or
            // down.
            p.drawLine(a, a + QPoint(rng.bounded(-30, 31), rng.bounded(-12, 13)));
        }
        return img;
    }();
    return image;
}

QImage Render(const Picture& picture)
{
    QImage img(kBoxWidth / kTwipsPerPixel, kBoxHeight / kTwipsPerPixel, QImage::Format_ARGB32_Premultiplied);
    img.fill(picture.background);
    QPainter p(&img);
    // Painted before the characters so that they lie on top of the noise. Dividing a QPoint rounds
    // to whole pixels, while the characters' QPointF keeps fractions: 100 twips become 6.67
    // pixels.
    p.drawImage(picture.noiseOffset / kTwipsPerPixel, NoiseImage());
    for (const Glyph& g : picture.glyphs)
        PaintGlyph(p, g, QPointF(g.box.topLeft()) / kTwipsPerPixel);
    return img;
}

// Only case is forgiven: "ab3d" matches "AB3D", but a trailing space makes it fail.
bool Matches(const QString& typed, const QString& code) { return typed.compare(code, Qt::CaseInsensitive) == 0; }

}  // namespace CheckCode
