#pragma once
// Taking what the image editor's crop frame shows: the capture layout and
// back, readying the canvas in place when the frame lies wholly on it, and
// rendering the frame's pixels from the canvas's controls, never from the
// screen. PlanFrame is the rule of which pixels come from where.
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

#include <functional>

class CanvasPicture;
class EditorGeometry;
class QObject;
class QWidget;

// The frame's part on the canvas, which the controls paint, and the rest of
// the frame, which takes the canvas's colour. An opaque picture that fills
// its place (`opaquePicture`, empty when there is none) covers its own part,
// which then needs no fill underneath.
struct FramePlan {
    QRect part;
    QRegion bare;
};
FramePlan PlanFrame(const QRect& frame, const QRect& canvas, const QRect& opaquePicture);

class FrameCapture {
public:
    struct Parts {
        QWidget* canvas = nullptr;
        CanvasPicture* picture = nullptr;
        QWidget* outline = nullptr;  // the dotted frame, never captured
        // The floating panels a capture puts away, and the text-line panel,
        // which stays when the caller shows it again by its flag.
        QList<QWidget*> panels;
        QWidget* textLinePanel = nullptr;
        std::function<bool()> textLinePanelFlagged;
        // Lays the window out from the geometry.
        std::function<void()> relayout;
    };

    FrameCapture(EditorGeometry& geo, Parts parts, QObject* owner);

    void enterLayout();
    void restoreLayout();
    // Readies the canvas in place when the frame lies wholly on it as shown
    // (true); false in the capture layout. end puts the window back either way.
    bool begin(bool toolPanelComesBack);
    void end(bool inPlace);
    // Once the window is idle again, and once however often the layout changes
    // until then: fresh memory for the frame's picture costs the first save,
    // merge or crop a page fault per 4 KB otherwise.
    void prepare();
    // What the frame shows with the frame hidden, rendered into exactly its
    // pixels; outside the canvas the canvas colour. Null when the frame is
    // larger than a picture may be.
    QImage capture() const;

private:
    EditorGeometry& m_geo;
    Parts m_parts;
    QObject* m_owner;
    bool m_prepared = false;
};
