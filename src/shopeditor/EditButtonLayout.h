#pragma once
// Where the editor's edit buttons and item panels go for a template: a plan
// computed from the record alone, so that the editor window only has to apply
// it to its widgets. Geometry is in twips (15 to a pixel) of the page canvas;
// page pixel (x, y) lies at (15x, 15y). Positions and sizes are 32-bit, so a
// tall page or a far button is placed like any other.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "shopeditor/TemplateRecord.h"

// The button arrays of the overlay, each with its element 0 in the design.
enum class ButtonArray { Picture, PictureSmall, Text, TextSmall, Marquee, Link, LinkSmall };
// The array's control name ("cmdEditPic", "cmdEditPicS", ...).
QString ButtonArrayName(ButtonArray array);

// One slot's button: element `index` (the slot number) of `array` at its place.
struct SlotButton {
    ButtonArray array;
    qint64 index;
    qint32 left;
    qint32 top;
    bool operator==(const SlotButton&) const = default;
};

// The instant-messenger or hot-picture button; placed only when shown.
struct WidgetButton {
    bool shown = false;
    qint32 left = 0;
    qint32 top = 0;
    QString label = QStringLiteral("0");  // labIMButCount / labHotButCount
};

// A panel's geometry; a value the header does not give as a usable number is
// left as the panel has it.
struct PanelGeometry {
    std::optional<qint32> width, height, left, top;
};

struct PicturePreview {
    QString url;     // the address previewed (with its last four characters doubled)
    QString width;   // texts as CreatePicViewHtml takes them
    QString height;
};

struct ItemPicturePanel {
    bool shown = false;
    PanelGeometry geometry;
    QString note;  // labBBPicInfo's caption
    // Defaults for fields 17, 18 and 19 when they are empty; unset otherwise.
    std::optional<QString> pictures, sizes, captions;
    std::array<PicturePreview, 8> previews;
};

struct TextPanel {
    bool shown = false;
    PanelGeometry geometry;
    QString pageText;  // bbinfo.html / notes.html
};

struct EditButtonPlan {
    // The four count labels, as field 8 has them.
    QString picCount, txtCount, marqueeCount, linkCount;
    WidgetButton im, hot;
    // Slot buttons in the order pictures, texts, marquees, links, by slot.
    QList<SlotButton> buttons;
    ItemPicturePanel itemPictures;
    TextPanel description, notes;
};

// The plan for a template record (row 0 of EditData).
EditButtonPlan PlanEditButtons(const QStringList& fields);

// Writes the plan's defaults into fields 17 to 19 of the record where they are
// still empty; they stay there and are saved with the template.
void ApplyFieldDefaults(const EditButtonPlan& plan, QStringList& fields);

// How many elements of a group's arrays a count label left by the previous
// layout stands for: elements 1 to the result − 1 are removed. 0 or 1 (nothing
// to remove) for "0", "1", negative numbers and texts that are not numbers.
qint64 PreviousElementCount(const QString& countLabel);

// Twips for a pixel value written as text: rounded half to even, times 15.
// Empty when the text is not a number or the result does not fit in 32 bits.
std::optional<qint32> PixelTextToTwips(const QString& text);

// The item-pictures note: "图片大小(像素) 宽度：" + width + " 高度：" + ...
QString ItemPictureNote(const QString& maxWidth, const QString& maxHeight);

// A slot preview fitted into 100 x 100 pixels, keeping its proportions.
PicturePreview FitPreview(const QString& url, const QString& width, const QString& height);

// The page of the item-description or purchase-notes panel around its body:
// the title line is "<title>宝贝描述</title>" or "<title>购买须知</title>".
enum class PanelPage { Description, Notes };
QString PanelPageText(PanelPage page, const QString& body);

// Geometry inside a panel of the given size (twips), for the window to apply.
struct PanelInnerGeometry {
    qint32 frameLeft = 15, frameTop = 15, frameWidth = 0, frameHeight = 0;  // the frame shape
};
PanelInnerGeometry PanelFrame(qint32 panelWidth, qint32 panelHeight);
// Left (or top) that centres a box of `inner` in `outer`.
qint32 Centred(qint32 outer, qint32 inner);

// The pages that the layout writes below the member's folder, in order: the
// eight slot previews "temp\picview<n>.html", then "temp\bbinfo.html" and
// "temp\notes.html". Pages of hidden panels are not written (an earlier page
// stays). Returns the paths written or attempted, in the same order, for the
// browsers to navigate to; empty while no member's folder is known.
struct WrittenPages {
    std::array<QString, 8> previews;
    QString description, notes;
};
WrittenPages WriteLayoutPages(const EditButtonPlan& plan);
// Writes one panel page, replacing an existing file; false when it could not.
bool WritePanelPage(const QString& path, const QString& pageText);
// UserDataPath + "\temp\" + name as a real path; empty without a member folder.
QString MemberTempPath(const QString& name);
