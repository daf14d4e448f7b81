// The dotted frame drawn over a canvas: exactly every other pixel of each
// edge, counted from where the edge starts, and nothing inside.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QSet>
#include <QWidget>

#include "imaging/DottedFrame.h"

namespace {

// The dots of a w x h frame: the top and bottom rows from the left, the side
// columns from two below the top, down to the row above the bottom one.
QSet<std::pair<int, int>> expectedDots(int w, int h)
{
    QSet<std::pair<int, int>> dots;
    for (int x = 0; x < w; x += 2) {
        dots.insert({x, 0});
        if (h > 1)
            dots.insert({x, h - 1});
    }
    for (int y = 2; y < h - 1; y += 2) {
        dots.insert({0, y});
        if (w > 1)
            dots.insert({w - 1, y});
    }
    return dots;
}

TEST(DottedFrameTest, DotsEveryOtherEdgePixelAndLeavesTheInsideClear)
{
    const QColor dot(200, 10, 30);
    for (const QSize size : {QSize(1, 1), QSize(1, 6), QSize(6, 1), QSize(2, 2), QSize(3, 3), QSize(4, 4),
                             QSize(7, 6), QSize(8, 9), QSize(31, 17), QSize(40, 2)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        QWidget canvas;
        canvas.setAutoFillBackground(true);
        QPalette white = canvas.palette();
        white.setColor(QPalette::Window, Qt::white);
        canvas.setPalette(white);
        canvas.resize(size + QSize(10, 10));
        auto* frame = new DottedFrame(&canvas, "frame", dot);
        frame->setGeometry(QRect(QPoint(5, 5), size));
        const QImage shot = canvas.grab().toImage();
        const QSet<std::pair<int, int>> dots = expectedDots(size.width(), size.height());
        int wrong = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const bool wanted = dots.contains({x - 5, y - 5});
                const QColor seen = shot.pixelColor(x, y);
                if (seen != (wanted ? dot : QColor(Qt::white)) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x - 5 << "," << y - 5 << (wanted ? " should be a dot" : " should be clear");
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
