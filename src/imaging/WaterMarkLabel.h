#pragma once
// The text watermark: a one-line label sized to its text, with a font name,
// a size in points (a point is 20 twips, so 15 points are 20 pixels on any
// screen), the four styles, underline and strike-through, text and background
// colours as stored colour values, a transparent or painted background, and
// no border, a single line or a sunken 3-D edge. The settings dialog's preview
// and the upload preparation both lay their text with it.
#include <QLabel>
#include <QPainter>
#include <QStringList>

#include <cstdint>

#include "platform/text/NumberRule.h"

// A size box of a text laid on a picture: points, two decimals at most (a
// line of 15.75 points is stored so), within what setPoints takes.
inline NumberRule PointsSizeRule()
{
    return {1, 1500, 2, QStringLiteral("字号必须是1到1500之间的数字，请重新输入。")};
}

class WaterMarkLabel : public QLabel {
    Q_OBJECT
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

    // On (the default): the label always just fits its text. Off: a fixed box
    // of the size it is given, in which the text wraps.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }
    bool hasBorder() const { return m_border; }
    bool is3D() const { return m_3d; }
    bool isTransparent() const { return !autoFillBackground(); }

    // Paints what the label shows (its background unless transparent, its
    // frame and its text) with any painter set to the label's own
    // coordinates, the way a paint event would: a capture takes the label's
    // pixels this way, where a render would go through every widget of the
    // window first.
    void paintTo(QPainter& painter);

    // Applies the text fields of a stored settings row, in the stored order.
    void applyFields(const QStringList& fields);

Q_SIGNALS:
    // The runtime's mouse arguments: button, keys held, place in twips.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refit();
    void applyFrame();

    double m_points = 15;
    uint32_t m_textColor = 0xFFFFFF;
    uint32_t m_backColor = 0x80000005;
    bool m_border = false;
    bool m_3d = false;
    bool m_autoSize = true;
};
