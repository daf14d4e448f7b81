/*
 * Connects the elements of a template with their dialogs. ExchangeFor works out which record
 * fields belong to an element, ArgsFor copies them into the dialog's items, and TakeBack writes
 * the items back by the same mapping, so the record must keep its layout in between. The remaining
 * functions mute the music and edit the three parallel lists of item pictures, and return new
 * texts without touching the record; only StoreItemPictureLists puts those lists back.
 */
#include "shopeditor/ElementEdit.h"

#include "shopeditor/PreviewFit.h"
#include "store/TextHelpers.h"

namespace {

QString repeated(const QString& s, int n) { return s.repeated(n); }

QString emptyEntries(int n) { return repeated(EntrySeparator, n); }

const QString kPreviewBackground = QStringLiteral("#EBE9EE");
// The size entry of a slot without a picture, the same value PlanEditButtons uses to fill an empty
// size field.
const QString kEmptySize = QStringLiteral("500,500");

// Negative labels count as 0, so the field offsets computed from the counts cannot go backwards.
qint64 count(const QString& label) { return qMax<qint64>(0, WholeNumber(label)); }

// The five fields of a picture slot or marquee from `first`, with the lists'
// defaults and the previews of `slots` pictures in a box of `box`.
ElementExchange pictureBlock(const QString& dialog, qint64 first, int slots, int box)
{
    ElementExchange e;
    e.dialog = dialog;
    e.itemCount = 5;
    for (int n = 0; n < 5; ++n)
        e.fields.push_back(first + n);
    // One default for each of the five fields, in the same order. The first two have none; the
    // other three are lists with one empty entry per slot.
    e.defaults = {QString(), QString(), emptyEntries(slots), emptyEntries(slots), emptyEntries(slots)};
    // The first two numbers are positions among the dialog's items, not record fields, so they
    // hold for every block wherever it starts.
    e.previews = PreviewPlan{PictureBlock::Pictures, PictureBlock::Geometry, GeometryItem::PictureWidth,
                             GeometryItem::PictureHeight, box, slots};
    return e;
}

}  // namespace

ElementCounts CountsFromLabels(const QString& pictures, const QString& texts, const QString& marquees,
                               const QString& links)
{
    return ElementCounts{count(pictures), count(texts), count(marquees), count(links)};
}

// Elements lie in the record in the order pictures, texts, marquees, links. The first three kinds
// take five fields each, a link takes one, so each start depends on the counts of the kinds before
// it. Counts that do not match the record would lead to another element's fields.
std::optional<ElementExchange> ExchangeFor(ElementKind kind, qint64 index, const ElementCounts& counts,
                                           qsizetype recordSize)
{
    // Only the four repeated kinds are tested against a count; the messenger, hot-picture and
    // music cases ignore the index.
    const auto inRange = [&](qint64 n) { return index >= 0 && index < n; };
    const qint64 first = TemplateField::FirstElement;
    ElementExchange e;
    switch (kind) {
    case ElementKind::Picture:
        if (!inRange(counts.pictures))
            return std::nullopt;
        e = pictureBlock(QStringLiteral("frm网店图片设置"), first + 5 * index, 5, 150);
        break;
    case ElementKind::Text: {
        if (!inRange(counts.texts))
            return std::nullopt;
        // With 2 pictures, text 1 starts at first + 5 * 3, which is 15 fields after the first
        // element.
        const qint64 b = first + 5 * (counts.pictures + index);
        e.dialog = QStringLiteral("frm编辑文字");
        e.itemCount = 2;
        e.fields = {b + TextBlock::Text, b + TextBlock::Link};
        e.defaults = {QString(), QString()};
        break;
    }
    case ElementKind::Marquee:
        if (!inRange(counts.marquees))
            return std::nullopt;
        e = pictureBlock(QStringLiteral("frm走马灯图片设置"), first + 5 * (counts.pictures + counts.texts + index),
                         10, 100);
        break;
    case ElementKind::Link:
        if (!inRange(counts.links))
            return std::nullopt;
        e.dialog = QStringLiteral("frm编辑链接");
        // There are two items but one field: ArgsFor leaves item 1 a null string, and TakeBack
        // reads only item 0. The music dialog works the same way.
        e.itemCount = 2;
        // With 2 pictures, 3 texts and 1 marquee, link 4 is field first + 5 * 6 + 4, or first +
        // 34.
        e.fields = {first + 5 * (counts.pictures + counts.texts + counts.marquees) + index};
        e.defaults = {emptyEntries(10)};
        break;
    case ElementKind::Messenger:
        e.dialog = QStringLiteral("frmIMSet");
        e.itemCount = 2;
        e.fields = {TemplateField::ImNames, TemplateField::ImCodes};
        e.defaults = {emptyEntries(10), emptyEntries(10)};
        break;
    case ElementKind::Hot:
        e.dialog = QStringLiteral("frmHot图片设置");
        e.itemCount = 4;
        e.fields = {TemplateField::HotHeader, TemplateField::HotPictures, TemplateField::HotLinks,
                    TemplateField::HotTips};
        e.defaults = {QString(), emptyEntries(15), emptyEntries(15), emptyEntries(15)};
        // Here the pictures are item 1 and the size comes from the header in item 0; all fifteen
        // slots share that size.
        e.previews = PreviewPlan{1, 0, HotItem::PictureWidth, HotItem::PictureHeight, 50, 15};
        break;
    case ElementKind::Music:
        e.dialog = QStringLiteral("frm模板背景音乐");
        e.itemCount = 2;
        e.fields = {TemplateField::Music};
        // Music on, looping and without an address, as MusicDialogShows reads these entries.
        e.defaults = {QStringLiteral("1{,}0{,}") + emptyEntries(8)};
        break;
    }
    // One field outside the record rejects the whole exchange, so a dialog never opens on part of
    // an element.
    for (qint64 f : e.fields)
        if (f < 0 || f >= recordSize)
            return std::nullopt;
    return e;
}

QStringList ArgsFor(const ElementExchange& exchange, const QStringList& fields)
{
    QStringList args(exchange.itemCount);
    for (size_t n = 0; n < exchange.fields.size() && qsizetype(n) < args.size(); ++n) {
        QString value = ListItem(fields, exchange.fields[n]);
        // The default goes only into the dialog's items. An empty record field stays empty unless
        // TakeBack is called with them.
        if (value.isEmpty() && n < exchange.defaults.size())
            value = exchange.defaults[n];
        args[qsizetype(n)] = value;
    }
    return args;
}

void TakeBack(const ElementExchange& exchange, const QStringList& args, QStringList& fields)
{
    for (size_t n = 0; n < exchange.fields.size(); ++n) {
        const qint64 f = exchange.fields[n];
        // Values are stored by position and replace the field even when empty. Missing items and
        // fields outside the record are passed over.
        if (qsizetype(n) < args.size() && f >= 0 && f < fields.size())
            fields[f] = args.at(qsizetype(n));
    }
}

std::vector<SlotPreview> WidgetPreviews(const PreviewPlan& plan, const QStringList& args)
{
    const QStringList size = SplitText(ListItem(args, plan.sizeItem), ValueSeparator);
    // The size is fitted once, before the loop, because all slots of the widget share it.
    const FittedSize fitted = FitIntoBox(ListItem(size, plan.widthEntry), ListItem(size, plan.heightEntry), plan.box);
    const QStringList pictures = SplitText(ListItem(args, plan.picturesItem), EntrySeparator);
    const QString box = QString::number(plan.box);
    std::vector<SlotPreview> pages;
    for (int n = 0; n < plan.slots; ++n)
        pages.push_back(SlotPreview{ListItem(pictures, n), box, fitted.width, fitted.height, kPreviewBackground});
    return pages;
}

MuteFields MuteMusic(const QString& musicField)
{
    // An empty field is treated as three empty entries. For "1{,}3{,}x{,}" the first result is
    // "0{,}3{,}x{,}" and the second keeps the original switch, "1{,}3{,}x{,}"; entries after the
    // third are in neither.
    const QStringList e = SplitText(musicField.isEmpty() ? emptyEntries(3) : musicField, EntrySeparator);
    const QString rest = ListItem(e, 1) + EntrySeparator + ListItem(e, 2) + EntrySeparator;
    return MuteFields{QStringLiteral("0") + EntrySeparator + rest, ListItem(e, 0) + EntrySeparator + rest};
}

ItemPictureLists ItemPictureListsOf(const QStringList& fields)
{
    return ItemPictureLists{ListItem(fields, TemplateField::ItemPictures), ListItem(fields, TemplateField::ItemPicSizes),
                            ListItem(fields, TemplateField::ItemPicCaptions)};
}

void StoreItemPictureLists(const ItemPictureLists& lists, QStringList& fields)
{
    // The captions are the last of the three fields, so this one test covers them all: either all
    // three lists are stored or none.
    if (fields.size() <= TemplateField::ItemPicCaptions)
        return;
    fields[TemplateField::ItemPictures] = lists.pictures;
    fields[TemplateField::ItemPicSizes] = lists.sizes;
    fields[TemplateField::ItemPicCaptions] = lists.captions;
}

QString ReplaceSlotEntry(const QString& list, int slot, const QString& value, const QString& emptyEntry)
{
    QStringList entries = SplitText(list, EntrySeparator);
    // SplitText closes the list with one empty item that is no entry.
    entries.removeLast();
    // An empty list has no entries, so whatever the split left is dropped and every slot starts
    // from emptyEntry.
    if (list.isEmpty())
        entries.clear();
    while (entries.size() < kItemPictureSlots)
        entries << emptyEntry;
    // An invalid slot replaces nothing, but the list is still brought to its full number of
    // entries. For "a{,}", slot 2 and value "b", the result starts "a{,}{,}b{,}" when emptyEntry
    // is empty.
    if (IsItemPictureSlot(slot))
        entries[slot] = value;
    QString out;
    for (int n = 0; n < kItemPictureSlots; ++n)
        out += entries.at(n) + EntrySeparator;
    return out;
}

// The slot is emptied, not taken out, in all three lists, so the pictures behind it keep their
// slots and stay matched with their sizes and captions.
ItemPictureLists RemoveItemPicture(const ItemPictureLists& lists, int slot)
{
    return ItemPictureLists{ReplaceSlotEntry(lists.pictures, slot, QString(), QString()),
                            ReplaceSlotEntry(lists.sizes, slot, kEmptySize, kEmptySize),
                            ReplaceSlotEntry(lists.captions, slot, QString(), QString())};
}

ItemPictureLists PickItemPicture(const ItemPictureLists& lists, int slot, const QStringList& pickArgs)
{
    // Width and height are joined into one size entry: "800" and "600" are stored as "800,600".
    const QString size = ListItem(pickArgs, 2) + ValueSeparator + ListItem(pickArgs, 3);
    return ItemPictureLists{ReplaceSlotEntry(lists.pictures, slot, ListItem(pickArgs, 1), QString()),
                            ReplaceSlotEntry(lists.sizes, slot, size, kEmptySize),
                            ReplaceSlotEntry(lists.captions, slot, ListItem(pickArgs, 4), QString())};
}

PicturePreview PickedPreview(const QStringList& pickArgs)
{
    const FittedSize fitted = FitIntoBox(ListItem(pickArgs, 2), ListItem(pickArgs, 3), 100);
    const QString address = ListItem(pickArgs, 1);
    // Appends a fixed ".jpg", where FitPreview repeats the last four characters; for an address
    // ending in ".jpg" both give the same text. An empty address stays empty.
    return PicturePreview{address.isEmpty() ? address : address + QStringLiteral(".jpg"), fitted.width, fitted.height};
}

PicturePreview UploadedPreview(const ItemPictureLists& lists, int slot)
{
    // Two splits: the outer one finds the slot's entry, the inner one separates width from height.
    // Both lists are read at the same slot, so they have to stay aligned.
    const QStringList size = SplitText(ListItem(SplitText(lists.sizes, EntrySeparator), slot), ValueSeparator);
    return FitPreview(ListItem(SplitText(lists.pictures, EntrySeparator), slot), ListItem(size, 0), ListItem(size, 1));
}
