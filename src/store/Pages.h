#pragma once
// Folders and small pages the program writes for itself, the removal of the
// editing marks from template code, and the member's own browser.
#include <QString>

// Makes the shared folders ("data", "data\temp", "UserData") and, when a
// member is known, the member's folder with its "UpLoadPicture", "temp" and
// "data" subfolders. Existing entries are left as they are. A folder that
// cannot be made throws FileError (store/RecordTable.h), as the data layer's
// other file-system failures do; the calling window tells the member.
void CreateAppFolders();

// Writes the empty page that web views show first ("data\Temp.html") and
// returns its path, also when it could not be written.
QString CreateBlankPage();

// The Flash player's addresses that pages and copied code embed: ours, on
// the service's static host.
QString FlashPlayerCabUrl();
QString FlashPlayerPageUrl();
inline const QString kFlashPlayerCabPath = QStringLiteral("/flash/swflash.cab");
inline const QString kFlashPlayerPagePath = QStringLiteral("/flash/getflashplayer.html");

// A Flash movie's address: its last four characters, lower-cased, are ".swf".
bool IsFlashAddress(const QString& address);

// Writes the page that shows one picture centred in a box of the given size on
// the given background, or the no-picture note on white when there is no
// picture (also for an address that would run script). Failures to write are
// ignored: the caller then shows an old or missing page. The page path may be
// written with "\".
void CreatePicViewHtml(const QString& picUrl, const QString& boxWidth, const QString& boxHeight,
                       const QString& picWidth, const QString& picHeight, const QString& bgColor,
                       const QString& pagePath);

// The template code without its editing marks. The count list ("P,T,M,...")
// says how many picture, text and marquee slots the template has; a count that
// is missing or not a number leaves the marks of that kind alone. The marks of
// the link regions stay.
QString RemoveCodeMarks(QString text, const QString& countList);

// Opens the address in the member's browser; when that fails, puts it on the
// clipboard, tells the member so and returns false.
bool OpenWebPage(const QString& address);
