#pragma once
// The inputs both area-text-fit tests judge: a text in 宋体 in an area of a
// given size (by default area 2's, the smallest text area of the home page),
// and texts of many lines.
#include <QStringList>

#include "areadesigner/AreaTextFit.h"

inline AreaTextInputs FitInputs(const QString& text, int width = 300, int height = 40,
                                const QString& size = QStringLiteral("12"))
{
    AreaTextInputs in;
    in.text = text;
    in.width = width;
    in.height = height;
    in.font = QStringLiteral("宋体");
    in.size = size;
    in.colour = QStringLiteral("#000000");
    return in;
}

inline QString FitLines(int count, const QString& line)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << line;
    return out.join(QStringLiteral("\r\n"));
}
