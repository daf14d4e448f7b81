#pragma once
// JPEG files made and read with libjpeg directly, as a reference beside our
// own writer and Qt's reader.
#include <QByteArray>
#include <QRgb>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The 64 values of a quantisation table in natural (row by row) order.
using QuantTable = std::array<unsigned, 64>;

struct QuantTables {
    QuantTable luminance{};
    QuantTable chrominance{};
    bool operator==(const QuantTables&) const = default;
};

// The tables libjpeg's writer sets for that quality (baseline values).
QuantTables QuantTablesForQuality(int quality);

// The tables a JPEG file carries; none when libjpeg cannot read its header or
// it has fewer than two tables.
std::optional<QuantTables> QuantTablesOf(const QByteArray& jpeg);

// Writes a width x height colour JPEG row by row, so that only one row is held;
// `colour` gives each pixel. False when the file cannot be written.
bool WriteJpegRows(const QString& path, int width, int height, int quality,
                   const std::function<QRgb(int x, int y)>& colour);

// The picture of a JPEG file as libjpeg decodes it (RGB32); a null image when
// libjpeg cannot read it.
class QImage;
QImage DecodeJpegFile(const QString& path);
