#pragma once
// The runtime's image control: shows one picture, either at its natural size
// (Stretch off: the control takes the picture's size, 15 twips a pixel) or
// drawn onto the control's own size (Stretch on). Its place and size are kept
// in twips as they were set, fractions included; the widget shows them
// rounded to pixels.
//
// Only the exposed part is drawn, straight from the source picture with smooth
// scaling: a photo zoomed to tens of thousands of pixels costs what is on the
// screen, never a scaled copy of the whole picture.
#include <QImage>
#include <QWidget>

class ImageControl : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, FixedSingle, Sunken3D };

    // The name may be left out for elements of a control array, which name them.
    ImageControl(QWidget* parent, const char* name = nullptr);

    QImage Picture() const;
    // A null image removes the picture. Without Stretch the control takes the
    // picture's size.
    void setPicture(const QImage& picture);
    // False, with nothing changed, for a file that is no picture this reader
    // decodes, and for one whose header announces more than the program
    // opens (PictureBound.h), which is not decoded: `refusedSize` then takes
    // the size announced.
    bool setPictureFile(const QString& path, QSize* refusedSize = nullptr);
    // Takes the file's bytes and its size now and decodes the picture only
    // when it is first asked for (Picture(), a paint): a control that only
    // measures a large photo never holds it decoded. The picture held before
    // is let go at once. False, with nothing changed, for a file this reader
    // cannot decode, and, like setPictureFile, for one beyond the program's
    // bound.
    bool setPictureFileDeferred(const QString& path, QSize* refusedSize = nullptr);

    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    Border BorderStyle() const { return m_border; }
    void setBorderStyle(Border border);

    // Place and size in twips in the parent's coordinates.
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void setLeft(double twips) { Move(twips, m_top, m_width, m_height); }
    void setTop(double twips) { Move(m_left, twips, m_width, m_height); }
    void setWidth(double twips) { Move(m_left, m_top, twips, m_height); }
    void setHeight(double twips) { Move(m_left, m_top, m_width, twips); }
    void Move(double left, double top, double width, double height);

    // Draws the part `exposed` (widget pixels) of the picture with `painter`.
    // paintEvent calls it; exposed for tests that record what is drawn.
    void paintPicture(QPainter& painter, const QRect& exposed) const;
    // Paints what a paint event of `exposed` shows (the background where the
    // control fills one, the border, the picture) with any painter set to the
    // control's own coordinates. A capture takes the control's pixels this
    // way: a render goes through every widget of the window first.
    virtual void paintTo(QPainter& painter, const QRect& exposed) const;

Q_SIGNALS:
    void Click();
    void DblClick();
    // Button (1 left, 2 right, 4 middle; for a move the buttons held), keys
    // (1 Shift, 2 Ctrl, 4 Alt) and the place in twips from the control's corner.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void paintBorder(QPainter& painter) const;

private:
    int borderPixels() const;
    void fitToPicture();
    void applyGeometry();

    void decodeDeferred() const;
    QSize naturalSize() const;

    mutable QImage m_picture;
    // The undecoded file of setPictureFileDeferred and its size.
    mutable QByteArray m_deferredBytes;
    QSize m_deferredSize;
    bool m_stretch = false;
    Border m_border = Border::None;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_applying = false;
    bool m_pressed = false;
};
