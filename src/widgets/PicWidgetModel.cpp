/*
 * Turns the item list handed to a picture widget dialog into editable per-slot lists and back, and
 * supplies the layouts, texts and size rules that differ by kind. The kind picks a constant table,
 * and with it the slot count and the position of each list in the items. Pending pictures reach
 * the picture list only through the upload pass, so that pass has to run before the lists are
 * written back. Apart from the upload pass, which works through UploadSlots, the functions depend
 * only on their arguments.
 */
#include "widgets/PicWidgetModel.h"

#include <QFileInfo>

#include "platform/core/Numbers.h"
#include "store/PictureSpace.h"
#include "store/TextHelpers.h"

namespace {

// The values are matched to PicWidgetMembers by position, so a new field must be added at the same
// place in all three tables. Five slots at a pitch of 2640 take 13200 of the 13300 panel height,
// and the scroll range is 13300 - 8880 = 4420.
const PicWidgetMembers kShop{
    PicWidgetKind::ShopPictures,
    "frm网店图片设置",
    "图片设置",
    5,
    150,
    "0",
    false,
    false,
    false,
    "cmdQuit",
    "&Q.退 出",
    "鼠标在此图片上暂停时显示的文字：",
    2595,
    2640,
    13300,
    8880,
    800,
    2600,
    {QStringLiteral("操作说明：1、图片区可以让您放置多张图片(最多5张)，当您放置的图片多于1张时，该图片区将会以幻灯片的动画方式显示图片。"),
     QStringLiteral("提示：图片设置完成后点击右下角的“Y.确定用到模板中”按钮方可完成图片嵌入到模板中的操作。")},
};

// Ten slots at a pitch of 1920 take 19200 of 19230; changing the slot count means changing the
// panel height too.
const PicWidgetMembers kMarquee{
    PicWidgetKind::Marquee,
    "frm走马灯图片设置",
    "走马灯图片设置",
    10,
    100,
    "2",
    true,
    true,
    true,
    "cmdBack",
    "&B.退 出",
    "鼠标在此图片上暂停时示的文字：",
    1905,
    1920,
    19230,
    9090,
    800,
    3000,
    {QStringLiteral("操作说明：1、走马灯图片区可以让您放置多张图片(最多10张)，图片设置完成后点击右下角的“Y.确定用到模板中”按钮方可完成图片嵌入到模板中的操作。"),
     QStringLiteral("提示：走马灯图片信息设置完成后可点击“保存”按钮把这些设置信息保存成一个文件，以后若使用带有走马"),
     QStringLiteral("灯图片设置的的模板时可点击“打开”按钮直接把保存的信息调出来使用，无需重复设置。")},
};

const PicWidgetMembers kHot{
    PicWidgetKind::Hot,
    "frmHot图片设置",
    "HOT图片设置",
    15,
    50,
    "1",
    true,
    true,
    false,
    "cmdBack",
    "&B.退 出",
    "鼠标在此图片上暂停时示的文字：",
    1665,
    1680,
    25230,
    9090,
    800,
    3000,
    {QStringLiteral("操作说明：1、HOT图片区可以让您放置多张图片(最多15张)，图片设置完成后点击右下角的“Y.确定用到模板中”按钮方可完成图片嵌入到模板中的操作。"),
     QStringLiteral("提示：HOT图片信息设置完成后可点击“保存”按钮把这些设置信息保存成一个文件，以后若使用带有HOT图片"),
     QStringLiteral("设置的的模板时可点击“打开”按钮直接把保存的信息调出来使用，无需重复设置。")},
};

// A split list with at least `items` items; the added ones are empty.
QStringList padded(QStringList list, qsizetype items)
{
    // Only ever lengthens: a list that already has more items keeps them.
    while (list.size() < items)
        list.append(QString());
    return list;
}

// The hot dialog reads its header and lists one item earlier.
int firstListItem(PicWidgetKind kind) { return kind == PicWidgetKind::Hot ? 1 : 2; }

}  // namespace

const PicWidgetMembers& MembersOf(PicWidgetKind kind)
{
    // The reference returned is to a file-level constant, so a dialog may hold it for its whole
    // life.
    switch (kind) {
    case PicWidgetKind::ShopPictures:
        return kShop;
    case PicWidgetKind::Marquee:
        return kMarquee;
    case PicWidgetKind::Hot:
        break;
    }
    return kHot;
}

PicWidgetLists ReadWidgetLists(PicWidgetKind kind, const QStringList& args)
{
    const int n = MembersOf(kind).slots;
    // Pictures, links and tips follow each other from here, with the geometry just before: items 0
    // to 3 for hot, 1 to 4 for the others, whose item 0 holds the attributes.
    const int first = firstListItem(kind);
    PicWidgetLists l;
    if (kind != PicWidgetKind::Hot)
        l.attributes = SplitText(args.value(0), kValueSeparator);
    // Items 3 and 4 (hot: 1 and 2) are the area size; a list without them reads them as empty.
    l.geometry = padded(SplitText(args.value(first - 1), kValueSeparator), kind == PicWidgetKind::Hot ? 3 : 5);
    // One item more than the slots, because JoinList drops the last; with exactly n items the last
    // slot's entry would be lost on the way back.
    l.pictures = padded(SplitText(args.value(first), kEntrySeparator), n + 1);
    l.links = padded(SplitText(args.value(first + 1), kEntrySeparator), n + 1);
    l.tips = padded(SplitText(args.value(first + 2), kEntrySeparator), n + 1);
    return l;
}

QString AreaWidthText(PicWidgetKind kind, const PicWidgetLists& lists)
{
    return lists.geometry.value(kind == PicWidgetKind::Hot ? 1 : 3);
}

QString AreaHeightText(PicWidgetKind kind, const PicWidgetLists& lists)
{
    return lists.geometry.value(kind == PicWidgetKind::Hot ? 2 : 4);
}

QString AreaNote(const QString& width, const QString& height)
{
    return QStringLiteral("2、此区域的图片大小为 ") + width + QStringLiteral("×") + height +
           QStringLiteral("(像素)，若您选择的图片大于此范围则会自动弹出剪裁界面让您对图片进行剪裁（仅限于.jpg和.bmp格式的图片）。");
}

QString JoinList(const QStringList& items, const QString& separator)
{
    QString text;
    // Adding 1 to the index, rather than subtracting from the size, covers the empty list; "a",
    // "b", "" gives "a{,}b{,}".
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
        text += items.at(i) + separator;
    return text;
}

bool WriteBackLists(PicWidgetKind kind, const PicWidgetLists& lists, QStringList& args)
{
    struct Item {
        QString text;
        bool counts;
    };
    QList<Item> items;
    if (kind == PicWidgetKind::Hot) {
        items = {{JoinList(lists.geometry, kValueSeparator), true}};
    } else {
        // The marquee's attribute list goes back but is no change of the block.
        items = {{JoinList(lists.attributes, kValueSeparator), kind == PicWidgetKind::ShopPictures},
                 {JoinList(lists.geometry, kValueSeparator), true}};
    }
    items.append({JoinList(lists.pictures, kEntrySeparator), true});
    items.append({JoinList(lists.links, kEntrySeparator), true});
    items.append({JoinList(lists.tips, kEntrySeparator), true});

    // Missing items are added as empty texts, so they count as changed only if the rebuilt list
    // has text. Padding alone can cause that: an absent links list for five slots comes back as
    // five separators.
    while (args.size() < items.size())
        args.append(QString());
    bool changed = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (args.at(i) == items.at(i).text)
            continue;
        args[i] = items.at(i).text;
        // The text is stored whether or not it counts; the flag only decides what the caller is
        // told.
        changed = changed || items.at(i).counts;
    }
    return changed;
}

QString UploadMemo(const QString& tip)
{
    const QString t = tip.trimmed();
    if (t.isEmpty())
        return QStringLiteral("网店首页模板素材");
    // Exactly 30 characters pass whole; 31 become 27 plus three dots, which is 30 again.
    if (t.size() > 30)
        return t.left(27) + QStringLiteral("...");
    return t;
}

QString UploadFailureLine(int slot)
{
    return QStringLiteral("第 ") + QString::number(slot + 1) + QStringLiteral(" 张图片上传失败！") + QLatin1Char('\r');
}

QString UploadNotKnownLine(int slot, const QString& answer)
{
    return QStringLiteral("第 ") + QString::number(slot + 1) + QStringLiteral(" 张图片：") + answer + QLatin1Char('\r');
}

std::optional<int> AreaNumber(const QString& text)
{
    if (!Numbers::isNumeric(text))
        return std::nullopt;
    const double v = Numbers::val(text.trimmed());
    // The range is checked before the conversion to int. Halves then round to the even neighbour:
    // 2.5 gives 2, 3.5 gives 4.
    if (v < -32768.5 || v > 32767.5)
        return std::nullopt;
    return int(Numbers::roundHalfEven(v));
}

std::optional<PreviewSize> FitPreview(const QString& areaWidth, const QString& areaHeight, int box)
{
    const std::optional<int> w0 = AreaNumber(areaWidth), h0 = AreaNumber(areaHeight);
    if (!w0 || !h0)
        return std::nullopt;
    double w = *w0, h = *h0;
    // Each step divides only when a side exceeds the box, so smaller areas are never enlarged. For
    // 300 x 900 in a box of 150, the width step gives 150 x 450 and the height step 50 x 150.
    if (w > box) {
        h = double(Numbers::floorPart(h / (w / box)));
        w = box;
    }
    if (h > box) {
        w = double(Numbers::floorPart(w / (h / box)));
        h = box;
    }
    return PreviewSize{QString::number(qint64(w)), QString::number(qint64(h))};
}

QStringList MakeCutPicArgs(const QString& callerCode, const QString& areaWidth, const QString& areaHeight,
                           const QString& source, const QString& output)
{
    return {callerCode, QStringLiteral("0"), areaWidth, areaHeight, source, output, QString()};
}

QString ForbiddenMark(const QString& text)
{
    // The longest record markers first, so that "<///T>" is named as itself.
    static const QStringList marks{QStringLiteral("{,}"), QStringLiteral("<///T>"), QStringLiteral("<//R>"),
                                   QStringLiteral("</F>")};
    // The order of the list decides, not the position in the text: "</F>{,}" reports "{,}".
    for (const QString& m : marks)
        if (text.contains(m))
            return m;
    return {};
}

QString ForbiddenTextMessage(int slot, bool isTip, const QString& mark)
{
    return QStringLiteral("第 ") + QString::number(slot + 1) + QStringLiteral(" 张图片的") +
           (isTip ? QStringLiteral("提示文字") : QStringLiteral("链接网址")) + QStringLiteral("中不能含有“") + mark +
           QStringLiteral("”，请您修改后再试。");
}

QString UploadPendingPictures(UploadSlots& slots)
{
    QString failures;
    for (int i = 0; i < slots.count(); ++i) {
        // Done before the pending check, so links are trimmed even in slots with nothing to
        // upload.
        slots.setLink(i, slots.link(i).trimmed());
        const QString memo = UploadMemo(slots.tip(i));
        const QString path = slots.pending(i);
        if (path.isEmpty())
            continue;
        slots.setStatus(QStringLiteral("正在上传第") + QString::number(i + 1) + QStringLiteral("张图片..."));
        const QString sent = UploadPicture03(path, kWidgetAlbum, QStringLiteral("0"), QString(), memo);
        const UploadAnswer answer = ReadUploadAnswer(sent, StampAnswer::FirstItem);
        const std::optional<QString> address =
            answer.ok ? PictureSpaceAddress(answer.folder, answer.fileName) : std::nullopt;
        // Skipping the rest leaves the slot's picture and pending path as they were, so another
        // pass sends only the slots that failed.
        if (!address) {
            failures += IsUploadNotKnownAnswer(sent) ? UploadNotKnownLine(i, sent) : UploadFailureLine(i);
            continue;
        }
        ApplyAlbumStamp(kWidgetAlbum, answer.stamp);
        slots.setPicture(i, *address);
        // Cleared only after the address is stored; a slot left pending would be uploaded again by
        // the next pass.
        slots.setPending(i, QString());
    }
    return failures;
}
