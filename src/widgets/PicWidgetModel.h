#pragma once
// The picture widget dialogs of the shop-page editor without their windows:
// the three kinds and what sets them apart, the lists a dialog reads from
// DialogArgs and hands back, the rules for a chosen local file, the preview
// fit, and the pass that uploads the pictures still waiting in the slots.
// The windows (PicWidgetDialog and its three forms) are thin over this.
#include <QString>
#include <QStringList>

#include <optional>

#include "store/PictureSpace.h"

// The three dialogs share one design; they differ in the values of Members.
enum class PicWidgetKind { ShopPictures, Marquee, Hot };

struct PicWidgetMembers {
    PicWidgetKind kind;
    const char* formName;
    const char* caption;
    int slots;             // N, numbered 0 to N-1
    int box;               // B: the square preview box in pixels
    const char* cutCaller; // CutPicArgs item 0 for the crop road
    bool mirrorsTexts;     // link and tip boxes stored into the lists while typing
    bool hasFileButtons;   // cmdSave, cmdOpen
    bool centresWaitPanel;
    const char* exitName;  // cmdQuit or cmdBack
    const char* exitCaption;
    const char* tipCaption;
    // The slot list, in twips.
    int frameHeight;
    int pitch;
    int panelHeight;
    int viewportHeight;
    int smallChange;
    int largeChange;
    QStringList notes;  // labNote(0), labNote(2), ... (item 1 is written at load)
    int scrollMax() const { return panelHeight - viewportHeight; }
};

const PicWidgetMembers& MembersOf(PicWidgetKind kind);

inline const QString kEntrySeparator = QStringLiteral("{,}");
inline const QString kValueSeparator = QStringLiteral(",");
inline const QString kWidgetAlbum = QStringLiteral("wwwshop");
// The preview background of a slot that shows a picture.
inline const QString kSlotBackground = QStringLiteral("#EBE9EE");

// A dialog's form state: each list as SplitText gives it (one item more than
// its entries, the last empty), padded with empty items so that every slot has
// its entry and the area size items exist. The hot dialog keeps its header in
// `geometry` and has no attribute list.
struct PicWidgetLists {
    QStringList attributes;  // shop pictures, marquee: DialogArgs item 0
    QStringList geometry;    // geometry list (hot: header)
    QStringList pictures;
    QStringList links;
    QStringList tips;
    bool operator==(const PicWidgetLists&) const = default;
};

// Reads the lists from the items the opener handed in (missing items count as empty).
PicWidgetLists ReadWidgetLists(PicWidgetKind kind, const QStringList& args);

// The picture area's width and height texts, as they stand in the list.
QString AreaWidthText(PicWidgetKind kind, const PicWidgetLists& lists);
QString AreaHeightText(PicWidgetKind kind, const PicWidgetLists& lists);

// labNote(1): the area size note.
QString AreaNote(const QString& width, const QString& height);

// A list's text: every item but the last, each followed by the separator. A
// list longer than the dialog's slots keeps every entry.
QString JoinList(const QStringList& items, const QString& separator);

// Writes the rebuilt lists into `args` where they differ from what stands
// there (exact comparison); true when an item that counts for the kind changed.
bool WriteBackLists(PicWidgetKind kind, const PicWidgetLists& lists, QStringList& args);

// The memo an upload is sent with: the trimmed tip, cut to 27 characters and
// "..." above 30, "网店首页模板素材" when empty.
QString UploadMemo(const QString& tip);

// One line of the failure list for slot i (0-based), carriage return included.
QString UploadFailureLine(int slot);
// The same for a slot whose upload got no answer and may have been stored:
// the upload's answer (UploadNotKnownAnswer) after the slot's number.
QString UploadNotKnownLine(int slot, const QString& answer);

// The rules for a chosen local file (ClassifyChosenFile, SizeRefusal) are the
// picture space's, shared with the site's picture slots.


// A whole number read from an area size text; nothing when it is no number.
std::optional<int> AreaNumber(const QString& text);
// True when a picture of w x h pixels is larger than the area in either direction.
inline bool LargerThanArea(int w, int h, int areaW, int areaH) { return areaH < h || areaW < w; }

// The size a slot preview draws a picture at: the area fitted into the box
// (width first, then height, whole parts). Nothing when a size is no number.
struct PreviewSize {
    QString width, height;
    bool operator==(const PreviewSize&) const = default;
};
std::optional<PreviewSize> FitPreview(const QString& areaWidth, const QString& areaHeight, int box);

// CutPicArgs for a crop of `source` into `output` with a frame of the area's size.
QStringList MakeCutPicArgs(const QString& callerCode, const QString& areaWidth, const QString& areaHeight,
                           const QString& source, const QString& output);
// The choice of the size prompt that keeps the file uncropped (CutPicArgs item 6).
inline const QString kScaleToFillChoice = QStringLiteral("2");

// The texts a slot may not hold: the list separator and the record markers,
// which would move later entries or split the template when it is saved.
// The first one that `text` holds, or "".
QString ForbiddenMark(const QString& text);
// The refusal for slot i's link (isTip false) or tip.
QString ForbiddenTextMessage(int slot, bool isTip, const QString& mark);

// What the upload pass reads and writes of each slot; the dialog gives its
// controls, tests give plain values.
class UploadSlots {
public:
    virtual ~UploadSlots() = default;
    virtual int count() const = 0;
    virtual QString link(int slot) const = 0;
    virtual void setLink(int slot, const QString& text) = 0;
    virtual QString tip(int slot) const = 0;
    virtual QString pending(int slot) const = 0;
    virtual void setPending(int slot, const QString& path) = 0;
    // The slot's address in the picture list.
    virtual void setPicture(int slot, const QString& address) = 0;
    // Shown and repainted before each call.
    virtual void setStatus(const QString& text) = 0;
};

// Uploads every pending picture into "wwwshop", in slot order: a success gives
// the slot its new address, drops the pending picture and applies the album
// stamp; a failure keeps both and adds the slot's line. An answer whose folder
// or file name is no plain name is a failure too, and nothing of it is kept.
// Returns the failure list.
QString UploadPendingPictures(UploadSlots& slots);
