#pragma once
// The background-music dialog without a window: its fifteen items, what the
// controls show for them when the dialog opens, the items taken back from the
// controls, the stored option text and the lyrics' conversions, counter,
// limit and address check.
#include <QString>
#include <QStringList>

#include <optional>

#include "site/StyleStrings.h"

// The drop-down lists of the dialog, in their order.
const QStringList& MusicTimesEntries();   // "1" to "20"
const QStringList& OpacityEntries();      // "50%", "100%" ... "10%" ("50%" twice)
const QStringList& FadeStyleEntries();    // 整体, 中间向两边, 由左向右, 由右向左
const QStringList& IntervalEntries();     // "0.5秒" ... "5.0秒"
const QStringList& FontTypeEntries();     // 常规, 斜体, 粗体, 粗斜体
const QStringList& ArtTextEntries();      // 无, 艺术字1, 艺术字2

inline constexpr int kMusicItemCount = 15;
inline constexpr qsizetype kLyricsByteLimit = 3000;
inline constexpr int kMusicTipSetting = 51;

inline const QString kMusicTipText =
    QStringLiteral("提示：\r    您设置了取消背景音乐，若要恢复请把此处的勾去掉。");
inline const QString kBadMusicAddress =
    QStringLiteral("错误的音乐网址（注：网址必须是以“http://”为开头的）。");
inline const QString kUnsafeMusicAddress =
    QStringLiteral("错误的音乐网址（注：网址中不能含有空格、引号或尖括号）。");

// What the controls show when the dialog opens.
struct MusicControlState {
    QString address;                 // txtMusicURL
    bool loop = true;                // optMusic(0), else optMusic(1)
    QString playCount;               // cobMusicTimes text ("" = first entry)
    bool noMusic = false;            // chkNull
    bool showTip = false;            // the switched-off tip panel opens
    QString counter;                 // labCodeNum
    QString lyrics;                  // txtLyrics
    int intervalIndex = 5;           // cobRow
    int fontTypeIndex = 0;           // cobFontType (-1 none)
    QString fontColour;              // labFontColor, "#RRGGBB"
    bool backColourShown = false;    // labFontBackColor
    QString rememberedBackColour;    // labSetPic4
    bool noBackColour = true;        // chkFontBackColor "无"
    bool hideLyrics = false;         // chkShowLyrics
    bool addHint = true;             // chkAddGC
    QString opacity;                 // cobTM text
    int fadeIndex = 0;               // cobWH
    int artTextIndex = 0;            // cobTX1 (-1 none)
    bool hidePlayer = false;         // optHidePlayer, else optShowPlayer
};

// The opening state for `items` (padded to fifteen). Item 3 gets "#FFFF80"
// when empty and item 11 "1" when the player is shown. A value a list does
// not hold leaves that control as it was.
MusicControlState LoadMusicControls(QStringList& items, const QString& tipSetting);

// What the controls hold when the items are taken back.
struct MusicControlValues {
    QString address;
    bool loop = true;
    QString playCount;
    QString opacity;       // cobTM text
    QString fade;          // cobWH text
    QString interval;      // cobRow text
    bool addHint = true;
    bool hidePlayer = false;
    bool noMusic = false;
    bool hideLyrics = false;
    QString lyrics;        // txtLyrics as typed ("\n" line breaks)
};

// Items 0, 1, 2, 6, 8 to 13 from the controls; 3, 4, 5 and 7 stay as their
// handlers left them. The address is kept trimmed and the lyrics converted
// as they are stored, so the preview shows exactly what is published.
void CollectMusicItems(const MusicControlValues& controls, QStringList& items);

// SiteInfo field 345: items 0 to 8 each followed by "," and five empty items.
QString MusicOptions(const QStringList& items);

// The lyrics as the site stores them ("&", "<", ">" as entities, line breaks
// as "<br>") and as the text box shows them ("&amp;" read last, so older
// lyrics without it read as before).
QString LyricsForStorage(const QString& typed);
QString LyricsForEditing(const QString& stored);
// The bytes the limit counts: active tags neutralised, line breaks as "<br>".
qsizetype LyricsByteCount(const QString& typed);
// The counter under the box (no tag filtering).
QString LyricsCounterText(const QString& typed);
QString LyricsLimitMessage(qsizetype bytes);

// "无" beside the background colour: ticking it remembers item 4 and clears
// it, unticking puts the remembered colour back.
void SetNoBackColour(bool ticked, QStringList& items, QString& remembered);

// cobRow: "500" ... "5000" to "0.5秒" ... "5.0秒" (anything else "3.0秒"),
// and back to milliseconds.
QString IntervalEntry(const QString& milliseconds);
QString IntervalMilliseconds(const QString& entry);
// cobWH: the entry's stored style and the entry of a stored style (-1 none).
QString FadeStyleItem(const QString& entry);
int FadeStyleIndex(const QString& item);
// cobFontType: the entry's stored style.
QString FontTypeItem(const QString& entry);

// The refusal of an address, or nothing when it may be stored (trimmed).
std::optional<QString> MusicAddressError(const QString& typed);
