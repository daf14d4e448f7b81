/*
 * Decides what the link, text, caption and music dialogs display and what they return on
 * confirmation, as plain functions without shared state. Each confirm function checks for refusal
 * first and returns at once if there is one, so its warning and changed flag mean something only
 * when refusal is unset. A warning alone blocks nothing: the result is still worked out beside it.
 * The list functions split a "{,}" list, replace the edited entries and join it again with a
 * separator after every entry.
 */
#include "shopeditor/ElementDialogRules.h"

#include "platform/core/Numbers.h"
#include "shopeditor/TemplateRecord.h"
#include "store/TextHelpers.h"

namespace {

// Two carriage returns put an empty line between the two sentences of a warning.
const QString kTwoBreaks = QString(2, QChar(13));

bool startsWithHttp(const QString& address)
{
    return address.left(7).toLower() == QLatin1String("http://");
}

// The entries of a "{,}" list with the one empty element after them.
QStringList working(const QString& list) { return SplitText(list, EntrySeparator); }

// Gives edited text the line ends of the original. Only an original with bare line feeds keeps
// them; in all other cases, including one without line breaks, "a\nb" from the box becomes
// "a\r\nb".
QString withLineBreaks(const QString& boxText, const QString& original)
{
    const bool bareLf = original.contains(QLatin1Char('\n')) && !original.contains(QStringLiteral("\r\n"));
    if (bareLf)
        return boxText;
    QString out = boxText;
    return out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

std::optional<QString> RefusedValueMessage(const QString& value, bool listEntry)
{
    static const QString markers[] = {QStringLiteral("</F>"), QStringLiteral("<//R>"), QStringLiteral("<///T>")};
    for (const QString& m : markers)
        if (value.contains(m))
            return QStringLiteral("抱歉！您输入的内容中不能含有“") + m + QStringLiteral("”，请您修改后再确认。");
    // Only list entries are barred from holding the separator, as it would split one entry into
    // two and shift those behind it. A value with a field of its own may contain it.
    if (listEntry && value.contains(EntrySeparator))
        return QStringLiteral("抱歉！您输入的内容中不能含有“") + EntrySeparator + QStringLiteral("”，请您修改后再确认。");
    return std::nullopt;
}

std::optional<QString> LinkAddressWarning(const QString& trimmedAddress)
{
    if (trimmedAddress.isEmpty() || startsWithHttp(trimmedAddress))
        return std::nullopt;
    return QStringLiteral("提示：您设置的链接网址不是以“http://”开头的，可能会无法打开这个链接。") + kTwoBreaks +
           QStringLiteral("注：若无法打开，则请在链接网址前面加上“http://”再试试。");
}

std::optional<QString> MusicAddressWarning(const QString& trimmedAddress)
{
    if (trimmedAddress.isEmpty() || startsWithHttp(trimmedAddress))
        return std::nullopt;
    return QStringLiteral("提示：您设置的音乐网址不是以“http://”开头的，浏览器可能会无法播放这个音乐。") + kTwoBreaks +
           QStringLiteral("注：若无法播放，则请在音乐网址前面加上“http://”再试试。");
}

QString TrimmedAddress(const QString& address) { return address.trimmed(); }

LinkShown LinkDialogShows(const QString& list)
{
    const QStringList w = working(list);
    return LinkShown{ListItem(w, LinkItem::Address), ListItem(w, LinkItem::Tip)};
}

LinkConfirm ConfirmLink(const QString& list, const QString& address, const QString& tip)
{
    LinkConfirm c;
    c.address = TrimmedAddress(address);
    c.refusal = RefusedValueMessage(c.address, true);
    if (!c.refusal)
        c.refusal = RefusedValueMessage(tip, true);
    if (c.refusal)
        return c;
    c.warning = LinkAddressWarning(c.address);
    const QStringList w = working(list);
    // The tip is compared as typed, the address after trimming. When neither differs, c.list stays
    // empty, so a caller must look at changed before taking the list.
    c.changed = tip != ListItem(w, LinkItem::Tip) || c.address != ListItem(w, LinkItem::Address);
    if (!c.changed)
        return c;
    // The split ends with one empty element that is no entry, hence the minus one. The result has
    // at least nine entries: for "a{,}b{,}c{,}" the split has 4 elements, entries is 3, and the
    // loop adds items 3 to 8.
    const qsizetype entries = w.size() - 1;
    const qsizetype n = qMax<qsizetype>(entries, 9);
    c.list = ListItem(w, 0) + EntrySeparator + c.address + EntrySeparator + tip + EntrySeparator;
    for (qsizetype i = 3; i < n; ++i)
        c.list += ListItem(w, i) + EntrySeparator;
    return c;
}

QString TextDialogCaption(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("请输入您的文字信息（注意限制字数和行数）：")
                          : QStringLiteral("请使用您的文字更换下面的文字（注意字数和行数限制）：");
}

QString TextForBox(const QString& text)
{
    QString t = text;
    // The pairs have to go first; otherwise the "\r" of each would become a line feed of its own
    // and every line break would double.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

TextConfirm ConfirmText(const QString& text, const QString& address, const QString& boxText,
                        const QString& typedAddress)
{
    TextConfirm c;
    c.address = TrimmedAddress(typedAddress);
    // The box holds normalised line ends, so it is compared with the normalised original. If they
    // match, the original goes back with its own line ends, even mixed ones, and does not count as
    // changed.
    c.text = boxText == TextForBox(text) ? text : withLineBreaks(boxText, text);
    c.refusal = RefusedValueMessage(c.text, false);
    if (!c.refusal)
        c.refusal = RefusedValueMessage(c.address, false);
    if (c.refusal)
        return c;
    c.warning = LinkAddressWarning(c.address);
    c.changed = c.address != address || c.text != text;
    return c;
}

namespace {
// Turns the slot text into an index for the eight captions: "7" is accepted, while "8", "-1" and
// an empty text give nothing.
std::optional<int> slotOf(const QString& slot)
{
    bool ok = false;
    const int n = slot.toInt(&ok);
    if (!ok || n < 0 || n > 7)
        return std::nullopt;
    return n;
}
// An empty list stands for eight empty captions.
QString captionsOrDefault(const QString& list) { return list.isEmpty() ? EntrySeparator.repeated(8) : list; }
}  // namespace

CaptionShown CaptionDialogShows(const QString& slot, const QString& list)
{
    const std::optional<int> n = slotOf(slot);
    if (!n)
        return CaptionShown{};
    return CaptionShown{true, ListItem(working(captionsOrDefault(list)), *n)};
}

CaptionConfirm ConfirmCaption(const QString& slot, const QString& list, const QString& caption)
{
    CaptionConfirm c;
    c.refusal = RefusedValueMessage(caption, true);
    if (c.refusal)
        return c;
    const std::optional<int> n = slotOf(slot);
    if (!n) {
        // No slot to edit: the list goes back as it came.
        c.list = list;
        return c;
    }
    QStringList w = working(captionsOrDefault(list));
    // A short list is filled up to eight, which makes the write to w[*n] valid for every slot that
    // slotOf lets through. Elements past the eighth are left out when joining.
    while (w.size() < 8)
        w << QString();
    w[*n] = caption;
    for (int i = 0; i < 8; ++i)
        c.list += w.at(i) + EntrySeparator;
    c.changed = c.list != list;
    return c;
}

MusicShown MusicDialogShows(const QString& list)
{
    const QStringList w = working(list);
    MusicShown s;
    // Only an exact "0" means no music. A play count of "0" means looping, so "1{,}0{,}x{,}" shows
    // music on, in a loop, with address x and an empty count.
    s.noMusic = ListItem(w, MusicItem::On) == QLatin1String("0");
    const QString plays = ListItem(w, MusicItem::Plays);
    s.loop = plays == QLatin1String("0");
    if (!s.loop)
        s.count = Numbers::isNumeric(plays) ? plays : QStringLiteral("1");
    s.address = ListItem(w, MusicItem::Address);
    return s;
}

MusicConfirm ConfirmMusic(const QString& list, bool noMusic, bool loop, const QString& count,
                          const QString& address)
{
    MusicConfirm c;
    const QString trimmed = TrimmedAddress(address);
    c.refusal = RefusedValueMessage(trimmed, true);
    if (c.refusal)
        return c;
    c.warning = MusicAddressWarning(trimmed);
    // Looping wins over any selected count. With music on, no loop, count "3" and address "x", the
    // list becomes "1{,}3{,}x{,}".
    const QString plays = loop ? QStringLiteral("0") : (count.isEmpty() ? QStringLiteral("1") : count);
    c.list = (noMusic ? QStringLiteral("0") : QStringLiteral("1")) + EntrySeparator + plays + EntrySeparator + trimmed +
             EntrySeparator;
    c.changed = c.list != list;
    return c;
}
