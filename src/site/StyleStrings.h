#pragma once
// The two style strings of the site: AreaStyle (an area's text layer) and
// LyricsStyle (the music area's lyrics and player), and the lyrics-and-player
// block built from the music fields.
#include <QString>

// An area's AreaStyle with the defaults of empty fields applied.
struct AreaStyleValues {
    QString textOrder = QStringLiteral("1");     // "1" text below the foreground, "2" above ("2" for an empty string)
    QString textAlign = QStringLiteral("11");    // horizontal digit, then vertical
    QString margins = QStringLiteral("0/0/0/0/");  // top/bottom/left/right/
    QString fontSize = QStringLiteral("12");
    QString fontFamily = QStringLiteral("宋体");
    QString fontColour;        // "#FFFFFF" with art text, "#000000" without
    QString backColour;        // "#FF0000" with art text, "" (none) without
    QString fontStyle;         // "0" regular, "1" italic, "2" bold, "3" bold italic
    QString underline;         // "1" on
    QString strikeThrough;     // "1" on
    QString artText = QStringLiteral("0");       // "0" none, "1" shadow, "2" glow
    QString marquee = QStringLiteral("0");       // "0" none, "1".."4" direction
    QString marqueeSpeed = QStringLiteral("0");  // position in the speed list
};
AreaStyleValues ParseAreaStyle(const QString& style);

// LyricsStyle (SiteInfo field 345) with the defaults of empty fields applied.
struct LyricsStyleValues {
    QString playCount = QStringLiteral("1");   // "-1" endless
    QString opacity = QStringLiteral("50");    // player row, percent
    QString opacityStyle = QStringLiteral("0");
    QString colour = QStringLiteral("#FFFF80");  // "#" put in front when missing
    QString backColour;                          // "" none; "#" put in front when missing
    QString fontStyle = QStringLiteral("0");
    QString scrollDelay = QStringLiteral("3000");
    QString artText = QStringLiteral("0");
    QString hint;                                // not empty: the pause hint above the lyrics
};
LyricsStyleValues ParseLyricsStyle(const QString& style);

// The pause hint as the site shows it above the lyrics. The style stores it
// whole, but only whether it is there counts: a page writes this text, never
// the stored one, which comes back from the service as any text may.
inline const QString kLyricsPauseHint =
    QStringLiteral("<font size=2 color=red>&lt;移入鼠标可暂停歌词&gt;</font><br>");

// The pieces of the lyrics-and-player block, shared by the site and the music
// dialog's preview. The frame holds the placeholders
// "<!--$*Replace#GC#*$-->" and (with the player row) "<!--$*Replace#Player#*$-->".
QString MusicBlockFrame(bool playerRow);
// The scrolling lyrics (height 168 beside the player row, else 210).
QString LyricsMarquee(const LyricsStyleValues& style, bool playerRow, QString lyrics);
// The player row's cell; the address is quoted only when it must be, and one
// that would run script is written as none.
QString MusicPlayerCell(const LyricsStyleValues& style, const QString& address, const QString& autostart);
// The background sound element "<bgsound src=\"«address»\" loop=«loop»>"
// (the address escaped); "" for an address that would run script.
QString BackgroundSoundElement(const QString& address, const QString& loop);

// The lyrics-and-player block of the music area from SiteInfo version
// `version`; autostart "0" keeps the player from starting by itself.
QString CreateTextHtml(int version, const QString& autostart);
