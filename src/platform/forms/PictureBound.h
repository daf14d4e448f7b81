#pragma once
// The largest picture the program opens, and the check every road that reads
// a picture file makes from its header before it decodes anything.
//
// 100 million pixels (400 MB once decoded at 4 bytes a pixel, twice that
// while a see-through picture is laid over white) and 30,000 pixels a side.
// A 4000 x 3000 photo is 12 million; a header that announces more (a tiny GIF
// or PNG can announce billions) would hold the window for seconds and take
// gigabytes before anything shows.
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

inline constexpr qint64 kMostPicturePixels = 100'000'000;
inline constexpr int kLongestPictureSide = 30'000;
// The most a decode takes: the picture at up to 8 bytes a pixel, or a JPEG's
// picture at 4 and the coefficients its decoder keeps of a progressive or
// many-scan file (2 to 8 bytes a pixel more, which Qt's own limit does not
// count). A picture within the pixel bound whose decode needs more is refused
// like one past it.
inline constexpr qint64 kMostDecodeBytes = 8 * kMostPicturePixels;
bool PictureSizeAllowed(qint64 width, qint64 height);

// The size the reader will decode, or an invalid size when the header tells
// none. For PNG, JPEG, GIF, BMP and icon files it is read from the bytes
// themselves, as Qt's decoder reads them, whatever the reader tells (an
// icon's directory, a GIF's first frame); other formats tell their own. Only
// headers are read.
QSize AnnouncedPictureSize(QImageReader& reader);
// The most memory decoding it takes (see kMostDecodeBytes); 0 when no size is told.
qint64 AnnouncedDecodeBytes(QImageReader& reader);

// The announced size when it is larger than the program opens, or its decode
// would take more than kMostDecodeBytes; an invalid size for a picture within
// the bound or a header that tells no size.
QSize RefusedPictureSize(QImageReader& reader);
QSize RefusedPictureSize(const QString& path);

// Decodes the reader's picture unless its header announces more than the
// program opens; then nothing is decoded, the result is null and
// `refusedSize` (when given) takes the announced size. A picture whose size
// only shows once decoded is held to the same bound. Null also for whatever
// the reader cannot decode or whose header tells no size, `refusedSize` left
// as it was. Any picture within the bound is read, however far past Qt's own
// default reader limit; the decode is held to the size announced, so that no
// decode takes more than was announced.
QImage ReadBoundedPicture(QImageReader& reader, QSize* refusedSize = nullptr);
QImage ReadBoundedPicture(const QString& path, QSize* refusedSize = nullptr);
// How many decodes ReadBoundedPicture has begun in this process: a picture
// refused from its header leaves the count as it was.
qint64 BoundedDecodesBegun();

// Whether a JPEG, GIF or BMP file's bytes reach its last pixels: a JPEG its
// end marker, a GIF its first frame's last data block, a BMP its rows. Qt's
// readers take a file cut short and fill the rest (grey, the background or
// black). True for other formats, which their readers judge; false for no bytes.
bool PictureBytesAreWhole(const uchar* bytes, qint64 n);

// The member's message for a file refused for its size: the file, its size
// in pixels and the program's bound (the memory bound for a size within the
// pixel bound).
QString PictureTooLargeMessage(const QString& path, QSize size);
