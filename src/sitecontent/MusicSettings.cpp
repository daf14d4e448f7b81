/*
 * Translates between the stored music items and what the music dialog shows. LoadMusicControls
 * reads the items into control states, CollectMusicItems writes control values back, and the small
 * functions below convert single items in each direction. The entry lists are tied to those
 * conversions by position, so reordering a list changes what stored numbers mean. Loading also
 * writes defaults into the items, and collecting leaves items 3, 4, 5 and 7 to the caller.
 */
#include "sitecontent/MusicSettings.h"

#include "platform/text/CodePage.h"
#include "store/HtmlEscape.h"

#include <cmath>

namespace {

QStringList musicNumberedEntries(int first, int last)
{
    QStringList entries;
    for (int n = first; n <= last; ++n)
        entries << QString::number(n);
    return entries;
}

// The text box hands over "\n"; pasted text may still carry CR LF or CR.
QString musicLinesAsBreaks(QString text)
{
    // The pair goes first; otherwise "a\r\nb" would become two line breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return text;
}

// A position in a list stored as a decimal digit; empty is the first entry,
// anything else outside the list is -1 (the control is left alone).
int musicListPosition(const QString& item, int count)
{
    // Tested apart because toInt fails on empty text, which would give -1 instead of the first
    // entry.
    if (item.isEmpty())
        return 0;
    bool ok = false;
    const int at = item.toInt(&ok);
    return ok && at >= 0 && at < count ? at : -1;
}

}  // namespace

// Built on the first call and returned by reference, like the other entry lists here, so callers
// share one list that stays valid.
const QStringList& MusicTimesEntries()
{
    static const QStringList entries = musicNumberedEntries(1, 20);
    return entries;
}

// "50%" stands twice, first as the leading entry; a search by text finds position 0, not 6.
const QStringList& OpacityEntries()
{
    static const QStringList entries{
        QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("90%"), QStringLiteral("80%"),
        QStringLiteral("70%"), QStringLiteral("60%"),  QStringLiteral("50%"), QStringLiteral("40%"),
        QStringLiteral("30%"), QStringLiteral("20%"),  QStringLiteral("10%")};
    return entries;
}

const QStringList& FadeStyleEntries()
{
    static const QStringList entries{QStringLiteral("整体"), QStringLiteral("中间向两边"),
                                     QStringLiteral("由左向右"), QStringLiteral("由右向左")};
    return entries;
}

const QStringList& IntervalEntries()
{
    static const QStringList entries = [] {
        QStringList list;
        // Counts in tenths of a second: 5 gives 0.5 and 50 gives 5.0, ten entries in all.
        // IntervalEntry computes positions from this half-second step.
        for (int n = 5; n <= 50; n += 5)
            list << QStringLiteral("%1.%2秒").arg(n / 10).arg(n % 10);
        return list;
    }();
    return entries;
}

const QStringList& FontTypeEntries()
{
    static const QStringList entries{QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"),
                                     QStringLiteral("粗斜体")};
    return entries;
}

const QStringList& ArtTextEntries()
{
    static const QStringList entries{QStringLiteral("无"), QStringLiteral("艺术字1"), QStringLiteral("艺术字2")};
    return entries;
}

// Besides filling the control states, this pads the items and sets defaults in items 3 and 11, so
// the list may differ afterwards from what was stored.
MusicControlState LoadMusicControls(QStringList& items, const QString& tipSetting)
{
    while (items.size() < kMusicItemCount)
        items << QString();
    MusicControlState s;
    s.address = items[9];

    s.playCount = MusicTimesEntries().first();
    // Both "-1" and an empty item mean endless play; the count shown is then the list's first
    // entry.
    s.loop = items[0] == QLatin1String("-1") || items[0].isEmpty();
    if (!s.loop)
        s.playCount = items[0];  // a count the list lacks is shown and kept

    s.noMusic = items[10] == QLatin1String("1");
    s.showTip = s.noMusic && tipSetting != QLatin1String("1");

    s.lyrics = LyricsForEditing(items[13]);
    s.counter = LyricsCounterText(s.lyrics);

    // IntervalEntry falls back to an entry of the list, so the index found is valid even for an
    // unreadable item.
    s.intervalIndex = IntervalEntries().indexOf(IntervalEntry(items[6]));
    s.fontTypeIndex = musicListPosition(items[5], FontTypeEntries().size());

    // Written back into the items because CollectMusicItems does not set the colour: the default
    // shown is thus also the one kept.
    if (items[3].isEmpty())
        items[3] = QStringLiteral("#FFFF80");
    s.fontColour = items[3];

    // With an empty item 4 these three states keep their initial values.
    if (!items[4].isEmpty()) {
        s.backColourShown = true;
        s.rememberedBackColour = items[4];
        s.noBackColour = false;
    }

    s.hideLyrics = items[12] == QLatin1String("0");
    s.addHint = !items[8].isEmpty();
    s.opacity = items[1].isEmpty() ? QStringLiteral("50%") : items[1] + QLatin1Char('%');
    s.fadeIndex = FadeStyleIndex(items[2]);
    s.artTextIndex = musicListPosition(items[7], ArtTextEntries().size());

    s.hidePlayer = items[11] == QLatin1String("0");
    // Anything but "0" means a visible player, and it is stored as "1" because the preview
    // compares with exactly that.
    if (!s.hidePlayer)
        items[11] = QStringLiteral("1");
    return s;
}

// The counterpart of LoadMusicControls for the controls that hand over plain values. The on and
// off items are written as "0" or "1", so no empty flag is left for the preview and publishing to
// interpret.
void CollectMusicItems(const MusicControlValues& c, QStringList& items)
{
    while (items.size() < kMusicItemCount)
        items << QString();
    items[9] = c.address.trimmed();
    items[0] = c.loop ? QStringLiteral("-1") : c.playCount;
    // The percent sign belongs to the list entry alone: "80%" is stored as "80", and loading adds
    // the sign again.
    items[1] = QString(c.opacity).remove(QLatin1Char('%'));
    items[2] = FadeStyleItem(c.fade);
    items[11] = c.hidePlayer ? QStringLiteral("0") : QStringLiteral("1");
    items[8] = c.addHint ? kLyricsPauseHint : QString();
    items[6] = IntervalMilliseconds(c.interval);
    items[13] = LyricsForStorage(c.lyrics);
    items[10] = c.noMusic ? QStringLiteral("1") : QStringLiteral("0");
    items[12] = c.hideLyrics ? QStringLiteral("0") : QStringLiteral("1");
}

// Nine items, each followed by a comma, and five more commas: the text ends up with fourteen
// separators even when the items are empty or the list is short.
QString MusicOptions(const QStringList& items)
{
    QString text;
    for (int i = 0; i <= 8; ++i)
        text += items.value(i) + QLatin1Char(',');
    return text + QStringLiteral(",,,,,");
}

// The escaping runs before the line breaks are turned into tags; the other way round the tags
// themselves would be escaped.
QString LyricsForStorage(const QString& typed)
{
    // Escaped whole, the lyrics are text in any page: no word of them needs
    // rewriting, and the box shows again what the member typed.
    return musicLinesAsBreaks(HtmlText(typed));
}

QString LyricsForEditing(const QString& stored)
{
    QString text = stored;
    // Breaks are turned back before the entities. A "<br>" the member typed is stored as
    // "&lt;br&gt;" and must come back as text, not as a new line.
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Last: lyrics stored before "&" was written as an entity read as they did.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// A line break counts as the four bytes of its tag, so "a\nb" is 6 bytes. Characters that storage
// writes as entities count as typed, since the escaping is not applied here.
qsizetype LyricsByteCount(const QString& typed)
{
    return CodePage::ansiByteLength(musicLinesAsBreaks(typed));
}

QString LyricsCounterText(const QString& typed)
{
    const qsizetype n = typed.isEmpty() ? 0 : CodePage::ansiByteLength(musicLinesAsBreaks(typed));
    return QStringLiteral("[歌词代码最多3000字节,当前%1字节]").arg(n);
}

QString LyricsLimitMessage(qsizetype bytes)
{
    return QStringLiteral("错误：歌词代码最多3000字节，当前为%1字节，已超出限制字节，请修正后再继续...").arg(bytes);
}

QString IntervalEntry(const QString& milliseconds)
{
    bool ok = false;
    const int ms = milliseconds.toInt(&ok);
    // Accepts just the exact form of a list value: 1250 is no multiple of 500, and "0500" differs
    // from its number written out. All else shows as 3.0 seconds.
    if (!ok || ms < 500 || ms > 5000 || ms % 500 != 0 || QString::number(ms) != milliseconds)
        return QStringLiteral("3.0秒");
    // 3000 / 500 - 1 = 5, the sixth entry.
    return IntervalEntries().at(ms / 500 - 1);
}

QString IntervalMilliseconds(const QString& entry)
{
    const double seconds = QString(entry).remove(QStringLiteral("秒")).trimmed().toDouble();
    // The small addition keeps a product that falls just short of a whole number from being
    // rounded down by one. Unreadable text becomes "0", which IntervalEntry shows as 3.0 seconds.
    return QString::number(static_cast<long long>(std::floor(seconds * 1000.0 + 1e-6)));
}

QString FadeStyleItem(const QString& entry)
{
    // List positions 0..3 hold the styles "0", "2", "1", "3".
    static const QStringList styles{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"),
                                    QStringLiteral("3")};
    // The third entry, at position 2, gives "1". Text that is not in the list gives "0", the first
    // style.
    const int at = FadeStyleEntries().indexOf(entry);
    return at < 0 ? styles.first() : styles.at(at);
}

// The inverse of FadeStyleItem: styles "1" and "2" change places with their list positions. An
// empty or unknown item falls to the first entry.
int FadeStyleIndex(const QString& item)
{
    if (item == QLatin1String("2"))
        return 1;
    if (item == QLatin1String("1"))
        return 2;
    if (item == QLatin1String("3"))
        return 3;
    return 0;
}

// Stores the list position itself, which musicListPosition reads back on loading; an unknown entry
// is stored as "0".
QString FontTypeItem(const QString& entry)
{
    const int at = FontTypeEntries().indexOf(entry);
    return QString::number(at < 0 ? 0 : at);
}

// No value means the address can be used, and an empty one passes too. It is trimmed as in
// CollectMusicItems, so the text tested is the text stored.
std::optional<QString> MusicAddressError(const QString& typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty())
        return std::nullopt;
    if (address.left(7).toLower() != QLatin1String("http://"))
        return kBadMusicAddress;
    for (const QChar c : address) {
        // The address goes unquoted into the published page's player.
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return kUnsafeMusicAddress;
    }
    return std::nullopt;
}

// Ticking moves the colour from item 4 into remembered, and unticking puts it back. Calls should
// follow a change of the tick: a second ticked call in a row would remember the item already
// emptied.
void SetNoBackColour(bool ticked, QStringList& items, QString& remembered)
{
    while (items.size() < kMusicItemCount)
        items << QString();
    if (ticked) {
        remembered = items[4];
        items[4].clear();
    } else {
        items[4] = remembered;
    }
}
