#pragma once
// The size at which a slot preview shows a picture: the picture's width and
// height, as texts from the template or the picture space, fitted into a
// square box keeping their proportions. A picture no larger than the box keeps
// its size; a size that is not a number is carried as it came.
#include <QString>

struct FittedSize {
    QString width;
    QString height;
    bool operator==(const FittedSize&) const = default;
};

// Width first: a width over the box becomes the box and the height shrinks by
// the same ratio (whole part); then a height still over the box does the same.
FittedSize FitIntoBox(const QString& width, const QString& height, int box);
