#pragma once
// The member's watermark and border settings (wab.dat in the member's
// folder): one record of 20 text fields in the table
// "UploadWaterMarkAndBorder", scrambled with DataKey. The settings dialog
// writes it, the upload preparation reads it, and both lay the overlays with
// the same placement rule.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace WaterMark {

inline const QString kTable = QStringLiteral("UploadWaterMarkAndBorder");
inline constexpr int kFields = 20;
// Distance of an item from the edge it is aligned to, in twips (20 pixels).
inline constexpr double kEdge = 300;

// Field numbers.
enum Field : int {
    Text = 0,
    FontName = 1,
    FontSize = 2,
    FontStyle = 3,
    TextColor = 4,
    BackColor = 5,
    Transparent = 6,
    TextBorder = 7,
    Text3D = 8,
    Underline = 9,
    Strikethru = 10,
    TextLevel = 11,
    TextVertical = 12,
    PicLevel = 13,
    PicVertical = 14,
    PicBorder = 15,
    Pic3D = 16,
    PicOn = 17,
    PicExtension = 18,
    BorderOn = 19,
};

// The settings file and the side pictures in a member's folder.
QString SettingsPath(const QString& memberFolder);
QString WatermarkPicturePath(const QString& memberFolder, const QString& extension);
QString BorderPicturePath(const QString& memberFolder);

// The record text: each field followed by "</F>", then the row and table marks.
QString RecordText(const QStringList& fields);

// The stored fields, or none when there is no file or no such table (the
// reader's 1 x 1 answer) or the row does not hold 20 fields. A text of "null"
// is a text like any other. Throws FileError when the file cannot be read.
std::optional<QStringList> Read(const QString& path);

// Replaces the file with the record's scrambled bytes; the old file stays
// whole until the new one is complete. False with a reason on failure.
bool Write(const QString& path, const QStringList& fields, QString* error = nullptr);

// Where an item of `item` twips lies along an area of `area` twips for a place
// position: 0 at the near edge (kEdge from it), 1 centred, 2 at the far edge;
// none for any other position, which leaves the item where it is.
std::optional<double> Place(int position, double area, double item);
// The same for a stored place field ("0", "1", "2"; anything else is none).
std::optional<double> Place(const QString& field, double area, double item);

// The four font styles by their names; false for another name.
bool StyleFlags(const QString& style, bool* bold, bool* italic);

// The last three characters of a path (a .jpeg file gives "peg"), or "" for "".
QString ExtensionOf(const QString& path);

// A stored colour value from its signed decimal text.
std::optional<uint32_t> ColorValue(const QString& text);
QString ColorText(uint32_t value);

}  // namespace WaterMark
