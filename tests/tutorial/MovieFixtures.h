#pragma once
// Small movies that the tests write with the movie writer.
#include <QBuffer>
#include <QColor>
#include <QImage>

#include <initializer_list>

#include "tutorial/MovieFormat.h"

// A PNG file of one colour.
inline QByteArray solidPng(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A movie of `width` x `height` whose pictures are the given colours and whose
// frames show the given picture numbers.
inline MovieContent colourMovie(std::initializer_list<QColor> colours, std::initializer_list<quint16> frames,
                                int width = 4, int height = 2)
{
    MovieContent content;
    content.width = quint16(width);
    content.height = quint16(height);
    for (const QColor& c : colours)
        content.pictures.push_back(solidPng(c, width, height));
    content.frames.assign(frames);
    return content;
}
