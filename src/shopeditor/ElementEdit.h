#pragma once
// The editor's side of the dialog exchange for the elements of the open
// template: which dialog an edit button opens, which fields of the record it
// hands over in which items of DialogArgs (with the default for an empty
// item), the slot previews the widget dialogs show, and which items come back
// into which fields. One table drives every command, so that the commands only
// differ in their row. Also the item-picture slot rules and the mute steps.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "shopeditor/EditButtonLayout.h"
#include "shopeditor/TemplateRecord.h"

enum class ElementKind { Picture, Text, Marquee, Link, Messenger, Hot, Music };

// The counts the layout left in the editor's labels (P, T, M and L); a label
// that is not a whole number of at least 0 counts as 0.
ElementCounts CountsFromLabels(const QString& pictures, const QString& texts, const QString& marquees,
                               const QString& links);

// The slot previews a widget dialog shows: page n for entry n of the picture
// list in item `picturesItem`, the picture size being entries `widthEntry` and
// `heightEntry` of the "," list in item `sizeItem`.
struct PreviewPlan {
    int picturesItem = 0;
    int sizeItem = 0;
    int widthEntry = 0;
    int heightEntry = 0;
    int box = 0;
    int slots = 0;
};

struct ElementExchange {
    QString dialog;            // the form opened by name
    qsizetype itemCount = 0;   // DialogArgs is re-created with this many items
    // Item n is field fields[n] of the record in and out.
    std::vector<qint64> fields;
    // Item n's replacement when the field is empty; empty for none.
    std::vector<QString> defaults;
    std::optional<PreviewPlan> previews;
};

// The exchange for the element `index` of `kind` (index ignored for the
// single blocks), or nothing when the layout placed no such element or the
// record lacks one of its fields.
std::optional<ElementExchange> ExchangeFor(ElementKind kind, qint64 index, const ElementCounts& counts,
                                           qsizetype recordSize);

// DialogArgs as the opener hands it over.
QStringList ArgsFor(const ElementExchange& exchange, const QStringList& fields);
// Copies the items back into their fields; items the dialog did not leave are
// not taken (a field is never blanked by a missing item).
void TakeBack(const ElementExchange& exchange, const QStringList& args, QStringList& fields);

// One slot preview page as CreatePicViewHtml takes it.
struct SlotPreview {
    QString url;
    QString box;      // the table's width and the cell's height
    QString width;    // the picture's
    QString height;
    QString background;
    bool operator==(const SlotPreview&) const = default;
};
std::vector<SlotPreview> WidgetPreviews(const PreviewPlan& plan, const QStringList& args);

// cmdMute: the music field as the working page is built without music, and
// as the template keeps it afterwards (its first three entries).
struct MuteFields {
    QString silent;
    QString kept;
};
MuteFields MuteMusic(const QString& musicField);

// Item pictures: entry i of fields 17 (address), 18 ("width,height") and 19
// (caption), each a list of eight entries.
constexpr int kItemPictureSlots = 8;
struct ItemPictureLists {
    QString pictures, sizes, captions;
    bool operator==(const ItemPictureLists&) const = default;
};
ItemPictureLists ItemPictureListsOf(const QStringList& fields);
void StoreItemPictureLists(const ItemPictureLists& lists, QStringList& fields);

// Entry `slot` of an eight-entry list replaced in place, the others kept. An
// empty list stands for eight entries of `emptyEntry`, and a short one is
// filled up with it; the result has eight entries, each followed by "{,}".
QString ReplaceSlotEntry(const QString& list, int slot, const QString& value, const QString& emptyEntry);

ItemPictureLists RemoveItemPicture(const ItemPictureLists& lists, int slot);
// The picker's answer (PickPictureArgs items 1 to 4) put into the slot.
ItemPictureLists PickItemPicture(const ItemPictureLists& lists, int slot, const QStringList& pickArgs);
// The previews: a picked picture through the picture space's thumbnail
// (address + ".jpg"), an uploaded one as the layout shows it.
PicturePreview PickedPreview(const QStringList& pickArgs);
PicturePreview UploadedPreview(const ItemPictureLists& lists, int slot);

// A slot number as the item-picture commands take it: 0 to 7.
inline bool IsItemPictureSlot(int slot) { return slot >= 0 && slot < kItemPictureSlots; }
