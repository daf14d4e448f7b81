#pragma once
// The text watermark: a one-line label sized to its text, with a font name,
// a size in points (a point is 20 twips, so 15 points are 20 pixels on any
// screen), the four styles, underline and strike-through, text and background
// colours as stored colour values, a transparent or painted background, and
// no border, a single line or a sunken 3-D edge. The settings dialog's preview
// and the upload preparation both lay their text with it.
#include <QLabel>
#include <QStringList>

#include <cstdint>

class WaterMarkLabel : public QLabel {
public:
    enum class Border { None, Single, Sunken3D };

    explicit WaterMarkLabel(QWidget* parent, const char* name = nullptr);

    void setText(const QString& text);
    void setFontName(const QString& name);
    // False (size kept) for a size that is not a positive number of points.
    bool setPoints(double points);
    double points() const { return m_points; }
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setStrikeOut(bool on);
    void setTextColorValue(uint32_t value);
    void setBackColorValue(uint32_t value);
    uint32_t textColorValue() const { return m_textColor; }
    uint32_t backColorValue() const { return m_backColor; }
    void setTransparent(bool on);
    void setBorder(bool on);
    void set3D(bool on);

    // Applies the text fields of a stored settings row, in the stored order.
    void applyFields(const QStringList& fields);

private:
    void refit();
    void applyFrame();

    double m_points = 15;
    uint32_t m_textColor = 0xFFFFFF;
    uint32_t m_backColor = 0x80000005;
    bool m_border = false;
    bool m_3d = false;
};
