#pragma once
// The crop frame's size list and the free size typed into its panel: the
// entries, the pixels of a preset, the maxima as text and the checks with
// their messages.
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace FrameSizes {

// The last entry, the free size.
inline const QString kOther = QStringLiteral("其它大小");
inline const QString kErrorTitle = QStringLiteral("错误提示");

// The seventeen entries in their order: "600×600 (像素)" ... "80×80 (像素)", "其它大小".
QStringList Entries();
// The pixels of a preset entry by its text; none for the free size or a text
// that is no entry.
std::optional<QSize> PresetPixels(const QString& entry);
// The entry a picture's shape picks: 2 taller than wide, 1 wider, 0 square.
int EntryForShape(double width, double height);

// A maximum as the shortest decimal text ("1002", "683.5").
QString MaxText(double pixels);

// The outcome of confirming the free size.
struct FreeSize {
    bool accepted = false;
    QString message;  // the error box's text when refused
    int width = 0;    // pixels when accepted
    int height = 0;
    QString widthText;  // the trimmed texts as typed
    QString heightText;
    // labOtherSize's text for an accepted size: the whole pixels the frame
    // takes, which a typed fraction or exponent is not.
    QString label() const
    {
        return QString::number(width) + QStringLiteral("×") + QString::number(height) + QStringLiteral(" (像素)");
    }
};
// Checks the two boxes' texts against the maxima' texts: numbers first, then
// the maxima, then sizes above 0.
FreeSize CheckFreeSize(const QString& widthText, const QString& heightText, const QString& maxWidthText,
                       const QString& maxHeightText);

}  // namespace FrameSizes
