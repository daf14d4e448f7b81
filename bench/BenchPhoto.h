#pragma once
// The picture the imaging benchmarks work on: 4000 x 3000, something like a
// photograph (smooth gradients with some grain), the same on every run.
#include <QImage>

#include <algorithm>
#include <cstdint>

inline QImage BenchPhoto(int width = 4000, int height = 3000)
{
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t noise = 1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int((noise >> 16) & 15) - 8;
            line[x] = qRgb(std::clamp(x * 255 / width + grain, 0, 255), std::clamp(y * 255 / height + grain, 0, 255),
                           std::clamp(((x + y) / 23) % 256 + grain, 0, 255));
        }
    }
    return image;
}
