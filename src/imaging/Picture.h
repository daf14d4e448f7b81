#pragma once
// The picture object that captures, loaders and the 24-bit picture pass to
// each other: a bitmap held in a QImage of format RGB32, or a null image when
// there is no picture. Icons and drawings are never picture objects here.
#include <QImage>
#include <QString>

// The bound on the size of a picture the program opens.
#include "platform/forms/PictureBound.h"

class cDIBSection;

// The bitmap as a picture object: RGB32, one pixel per device pixel; pixels
// with transparency are laid over white.
QImage CreateBitmapPicture(const QImage& bitmap);

// A decoded picture as LoadPicture gives it: with `transparent`, a picture
// with see-through pixels keeps them (premultiplied); otherwise
// CreateBitmapPicture.
QImage PictureObject(const QImage& decoded, bool transparent = false);

// Reads a BMP, GIF (first frame), JPEG or PNG file, whatever its name says.
// A missing file, an icon, any other format, a damaged file (a JPEG or BMP
// cut short included) or a picture larger than the picture classes hold gives
// a null image and the reason in `error`; the size is checked from the header
// before any pixel memory is taken.
// With `icons`, an icon file is read too (its first picture), under the
// same size check.
// `transparent` keeps a GIF's or PNG's see-through pixels (an overlay laid
// over another picture) instead of painting them white.
// A picture larger than the program takes in (PictureBound.h) is refused the
// same way, from its header.
// `scaledTo`, when given and smaller than the picture both ways, is the size
// the picture is read at (a JPEG scales in its decoder, at a fraction of a
// whole decode's cost); the size check is the picture's own.
QImage LoadPicture(const QString& path, QString* error = nullptr, bool icons = false, bool transparent = false,
                   QSize scaledTo = {});

// The picture's size as its file's header gives it, or an invalid size.
QSize PictureFileSize(const QString& path);

// LoadPicture for a file the member chose, with the member's message when it
// fails: the file named and why, in Chinese; for a picture too large, its
// size in pixels and the program's bound.
QImage LoadMemberPicture(const QString& path, QString* message, bool icons = false, bool transparent = false);

// Writes the picture as a 24-bit BMP file (rows bottom-up, padded to 4 bytes),
// replacing the file only once the new one is complete.
bool SavePicture(const QImage& picture, const QString& path, QString* error = nullptr);
bool SaveBitmapFile(const cDIBSection& picture, const QString& path, QString* error = nullptr);

// Lets go of a picture off the window's thread: handing a large picture's
// pages back to the system takes milliseconds that a member waiting on a
// command should not see. Small pictures go at once.
void ReleaseInBackground(QImage picture);

// A picture of 32 bits a pixel, its contents undefined, whose memory goes back
// to a small store once every copy of it is gone, for the next picture made
// here of about its size: fresh memory costs a fault per 4 KB page, which on
// a virtual machine costs more than drawing the picture. The store keeps a
// few blocks of at most 64 MB in all. Null when the memory cannot be had.
QImage RecycledPicture(int width, int height, QImage::Format format = QImage::Format_RGB32);

// Puts a block for a picture of this size into that store, its pages already
// touched, unless one is there: for a window to call while it waits for the
// member, so that the first command that makes such a picture does not wait
// for fresh memory. Does nothing past 16 MB. Also starts the thread behind
// ReleaseInBackground, so that the first picture let go does not wait for it.
void PrepareRecycledPicture(int width, int height);
