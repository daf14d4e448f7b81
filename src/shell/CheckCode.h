#pragma once
// The verification picture of the registration window: four random characters
// in random fonts, sizes, colours and places over a random part of a noise
// picture. Everything is drawn here as data (geometry in twips, as the window
// lays out its controls); the window only turns it into labels.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace CheckCode {

// The characters a code is drawn from: no 0, 1, 7, i, j, l, o, I, J, L, O.
inline const QString kAlphabet = QStringLiteral("2345689abcdefghkmnpqrstuvwxyzABCDEFGHKMNPQRSTUVWXYZ");
inline constexpr int kLength = 4;

// The picture box and the noise picture behind it.
inline constexpr int kBoxWidth = 2370;    // twips
inline constexpr int kBoxHeight = 720;    // twips
inline constexpr int kNoiseWidth = 562;   // pixels
inline constexpr int kNoiseHeight = 221;  // pixels

const QList<QColor>& BackColors();
const QList<QColor>& TextColors();
const QStringList& FontNames();
inline constexpr int kMinPoints = 26;
inline constexpr int kMaxPoints = 36;

struct Glyph {
    QChar character;
    QString fontName;
    int pointSize = kMinPoints;
    bool bold = false;
    QColor color;
    QRect box;   // twips, relative to the picture box

    QFont font() const;
};

struct Picture {
    QString code;
    QColor background;
    QPoint noiseOffset;   // twips: top-left of the noise picture in the box (never positive)
    QList<Glyph> glyphs;  // kLength of them, in code order
};

// A new picture and code, every choice drawn with RandomInt.
Picture Draw();

// The size in twips of a character's label once its font is set: as wide as
// the character and one em high.
QSize GlyphSize(QChar c, const QFont& font);

// Draws one character into its label, whose top-left corner is at `origin`
// (pixels). The baseline sits where the original narrow-spaced fonts put it,
// so that the tall line spacing of the substitute fonts does not push the
// character out of the box.
void PaintGlyph(QPainter& painter, const Glyph& glyph, QPointF origin);

// The noise picture: scattered dots and strokes on a transparent ground, the
// same every time.
const QImage& NoiseImage();

// The whole picture as the window shows it, for tests and previews.
QImage Render(const Picture& picture);

// True when the typed text is the code, ignoring letter case.
bool Matches(const QString& typed, const QString& code);

}  // namespace CheckCode
