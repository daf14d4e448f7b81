#pragma once
// The picture on a canvas that the member drags and zooms. It keeps the scaled
// pixels of what can be seen of it, with a margin around, so that a drag
// (which moves it without changing its size) costs a copy of those pixels
// instead of scaling the source again; the kept part never outgrows what can
// be seen and its margin. Only a change of size or picture (which scales what
// is seen alone), or a move past the kept part, scales again.
#include "platform/forms/ImageControl.h"

class CanvasPicture : public ImageControl {
public:
    static constexpr int kMargin = 256;

    CanvasPicture(QWidget* parent, const char* name) : ImageControl(parent, name) {}

    // While on, paints scale the asked part straight from the source and keep
    // nothing: a capture of a part off the screen then costs that part alone.
    void setPaintDirect(bool on) { m_direct = on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_store;
    QImage m_cache;
    QRect m_cacheRect;
    QSize m_cacheSize;
    qint64 m_cacheKey = 0;
    bool m_direct = false;
};
