#pragma once
// Turning a picture by quarter turns, for the upload dialogs: the small
// turned preview their turn buttons show, and the turned copy of a file that
// an upload sends. No windows.
#include <QImage>
#include <QString>

class cDIBSection1;

// The preview of a picture turned by `turns` quarter turns (positive
// clockwise): the picture is first scaled with halftone smoothing so that its
// longer side is `boxPixels` (small pictures are enlarged), then that copy is
// turned, so a turn costs at most a box-sized rotation. A null image for an
// empty source.
QImage TurnedPreview(const cDIBSection1& source, int turns, int boxPixels);
// The same from a file, read anew; a null image, with the reason, when it cannot be loaded.
QImage TurnedPreviewFromFile(const QString& path, int turns, int boxPixels, QString* error = nullptr);

enum class TurnedFileFormat { Jpeg, Bitmap };
// Writes the file at `source` turned by `turns` quarter turns to `target`, as
// a JPEG of quality 95 or a 24-bit BMP, at the picture's full size. The target
// is replaced only once the new file is complete. False, with the reason, when
// the source cannot be loaded or the target cannot be written.
bool WriteTurnedPicture(const QString& source, int turns, const QString& target, TurnedFileFormat format,
                        QString* error = nullptr);
