#pragma once
// The picture on a canvas that the member drags and zooms. It keeps the scaled
// pixels of what can be seen of it, with a margin around, so that a drag
// (which moves it without changing its size) costs a copy of those pixels
// instead of scaling the source again; the kept part never outgrows what can
// be seen and its margin. Only a change of size or picture (which scales what
// is seen alone), or a move past the kept part, scales again; the pixels of
// the size before are kept too, for a zoom back to it.
#include "platform/forms/ImageControl.h"

class CanvasPicture : public ImageControl {
public:
    static constexpr int kMargin = 256;

    CanvasPicture(QWidget* parent, const char* name) : ImageControl(parent, name) {}

    // Keeps nothing new: what the screen's kept pixels hold is copied and the
    // rest scaled straight from the source, so a capture of a part off the
    // screen costs that part alone.
    void paintTo(QPainter& painter, const QRect& exposed) const override;

    // A part (in the control's pixels) that a capture will ask for beside what
    // the screen shows: the crop frame's, where it reaches past the visible
    // canvas. Its pixels are kept with the screen's at the next paint, so the
    // capture copies them instead of scaling them from the source.
    void setKeptAlso(const QRect& part) { m_keptAlso = part; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Scales the picture into `area` in bands of a few rows: the painter hands
    // a taller area to worker threads, whose waking costs more than scaling
    // the part a paint or a capture needs.
    void paintInBands(QPainter& painter, const QRect& area) const;

    // What is kept for one size of the picture. Two are kept, so that a zoom
    // back to the size before (in and out again, or a look at the whole
    // picture and back) shows the pixels already scaled.
    struct Kept {
        QImage store;  // only grows; `pixels` lies in it
        QImage pixels;
        QRect rect;
        QSize size;
        qint64 key = 0;
    };
    // Whether `k` holds this picture's pixels at the control's present size.
    bool keepsShown(const Kept& k) const;

    Kept m_kept[2];
    QRect m_keptAlso;
};
