/*
 * Tests the check code picture: the random choices behind it, the drawing of single characters,
 * the finished image and the comparison of typed codes. Draw() only decides a layout, in twips,
 * and Render() turns it into pixels at 15 twips each. Because the choices are random, the tests
 * check ranges and membership over many draws, not fixed results. The drawing tests examine
 * pixels, since the fonts present can differ between machines.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>

#include "shell/CheckCode.h"

using namespace CheckCode;

namespace {

// The smallest rectangle of pixels that differ from the fill colour.
QRect inkRect(const QImage& img, QRgb fill)
{
    // A null rectangle united with a pixel gives just that pixel, so the result grows from nothing
    // and stays empty when no pixel differs.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != fill)
                r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

TEST(CheckCode, DrawsFromTheDocumentedChoices)
{
    const int slot = 592;  // 2370 / 4, halves to even
    QSet<QChar> seen;
    QSet<QString> fonts;
    for (int round = 0; round < 300; ++round) {
        const Picture pic = Draw();
        ASSERT_EQ(pic.code.size(), kLength);
        ASSERT_EQ(pic.glyphs.size(), kLength);
        EXPECT_TRUE(BackColors().contains(pic.background));
        // The offset may run from box size minus noise size up to 0. At 0 the left edges meet and
        // at the lower end the right edges do, so the noise covers the whole box.
        EXPECT_GE(pic.noiseOffset.x(), kBoxWidth - kNoiseWidth * 15);
        EXPECT_LE(pic.noiseOffset.x(), 0);
        EXPECT_GE(pic.noiseOffset.y(), kBoxHeight - kNoiseHeight * 15);
        EXPECT_LE(pic.noiseOffset.y(), 0);
        for (int j = 0; j < kLength; ++j) {
            const Glyph& g = pic.glyphs.at(j);
            seen.insert(g.character);
            fonts.insert(g.fontName);
            EXPECT_EQ(g.character, pic.code.at(j));
            EXPECT_TRUE(kAlphabet.contains(g.character));
            EXPECT_TRUE(FontNames().contains(g.fontName));
            EXPECT_GE(g.pointSize, kMinPoints);
            EXPECT_LE(g.pointSize, kMaxPoints);
            EXPECT_NE(g.color, pic.background);
            EXPECT_TRUE(TextColors().contains(g.color) || g.color == QColor(Qt::black));
            // A point is 20 twips: 36 points give 720 twips, which is 48 pixels.
            EXPECT_EQ(g.box.height(), g.pointSize * 20);
            // The place was chosen for the width before bold was set.
            QFont plain = g.font();
            plain.setBold(false);
            const int width = GlyphSize(g.character, plain).width();
            // A character wider than its slot swaps the two ends. For j = 1 and a width of 700,
            // the slot starts at 592 but the end less the width is 1184 - 700 = 484, so the range
            // is 484 to 592.
            const int lo = std::min(slot * j, slot * (j + 1) - width), hi = std::max(slot * j, slot * (j + 1) - width);
            EXPECT_GE(g.box.left(), lo);
            EXPECT_LE(g.box.left(), hi);
            // This can be negative: a 36 point character gives 720 - 30 - 720 = -30, so its top
            // lies between -30 and 0.
            const int top = kBoxHeight - 30 - g.box.height();
            EXPECT_GE(g.box.top(), std::min(0, top));
            EXPECT_LE(g.box.top(), std::max(0, top));
        }
    }
    EXPECT_GT(seen.size(), 30);
    EXPECT_EQ(fonts.size(), 3);
    for (QChar c : QStringLiteral("0017ijloIJLO"))
        EXPECT_FALSE(seen.contains(c)) << QString(c).toStdString();
}

TEST(CheckCode, LargestCharacterStaysInsideTheBox)
{
    // At 36 points the label is one em (48 pixels) high, the box 48 pixels:
    // the character must be drawn inside its label, not below it, whatever
    // line spacing the substitute font has.
    // The window's names, and the fonts the alias file gives them.
    QStringList names = FontNames();
    names << "Noto Serif CJK SC" << "Noto Sans CJK SC" << "WenQuanYi Zen Hei";
    for (const QString& font : names) {
        for (QChar c : QStringLiteral("WMH8")) {
            Glyph g;
            g.character = c;
            g.fontName = font;
            g.pointSize = kMaxPoints;
            g.bold = true;
            g.color = Qt::black;
            // The image is much larger than the 48 pixel label, so ink that falls below the label
            // is measured, not clipped away.
            QImage img(120, 120, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            PaintGlyph(p, g, QPointF(0, 0));
            p.end();
            const QRect ink = inkRect(img, QColor(Qt::white).rgb());
            ASSERT_FALSE(ink.isEmpty()) << font.toStdString();
            EXPECT_GE(ink.top(), 0);
            EXPECT_LE(ink.bottom(), 48) << font.toStdString() << " " << QString(c).toStdString();
            EXPECT_GE(ink.height(), 20) << font.toStdString();
        }
    }
}

TEST(CheckCode, RenderedPictureShowsEveryCharacter)
{
    Picture pic = Draw();
    const QImage img = Render(pic);
    EXPECT_EQ(img.size(), QSize(158, 48));
    for (const Glyph& g : pic.glyphs) {
        int count = 0;
        // The layout is in twips and the image in pixels. A top of -30 becomes row -2, which is
        // why the loops below are held to the image's edges.
        const QRect box(g.box.topLeft() / 15, g.box.size() / 15);
        for (int y = std::max(0, box.top()); y <= std::min(img.height() - 1, box.bottom()); ++y)
            for (int x = std::max(0, box.left()); x <= std::min(img.width() - 1, box.right()); ++x)
                count += img.pixelColor(x, y) == g.color;
        // Only pixels of exactly the character's colour count, so smoothed edges and noise drawn
        // over it are left out.
        EXPECT_GT(count, 10) << QString(g.character).toStdString();
    }
}

TEST(CheckCode, NoiseIsFixedAndTransparentGround)
{
    const QImage& a = NoiseImage();
    EXPECT_EQ(a.size(), QSize(kNoiseWidth, kNoiseHeight));
    EXPECT_TRUE(a.hasAlphaChannel());
    int clear = 0;
    for (int x = 0; x < a.width(); ++x)
        clear += qAlpha(a.pixel(x, a.height() / 2)) == 0;
    EXPECT_GT(clear, a.width() / 2);
}

TEST(CheckCode, MatchIgnoresLetterCase)
{
    EXPECT_TRUE(Matches("ab3D", "AB3d"));
    EXPECT_FALSE(Matches("ab3", "ab3d"));
    EXPECT_FALSE(Matches("ab3e", "ab3d"));
}
