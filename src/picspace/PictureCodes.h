#pragma once
// What the manager's commands make of a file's address, without a window: the
// preview page, the HTML and Flash code to copy, the addresses the size
// option gives, the answers of the picker, the place of the information
// panel, and the texts of the delete and memo commands.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "store/Pages.h"  // FlashPlayerCabUrl, FlashPlayerPageUrl


// The full-size preview page of a file: a picture centred, or the Flash movie
// embedded at 800 x 500 with a note; lines joined by CR LF, none after the last.
QString PicturePreviewPageText(const QString& address);
// The page in the code page the preview is written in.
QByteArray PicturePreviewPageBytes(const QString& address);

// The code that shows a picture, and the Flash code (lines joined by CR alone).
QString PictureCode(const QString& address);
QString FlashCode(const QString& address);

// The tiles' thumbnail address (address + ".jpg") and the list's
// (address + its own last four characters).
QString TileThumbnailAddress(const QString& address);
QString ListThumbnailAddress(const QString& address);

// What the information panel shows for a tile's file.
struct InfoPanelTexts {
    QString url;
    QString code;
};
InfoPanelTexts InfoPanelFor(const QString& address, bool thumbnailOption);

// What a tile's address command copies; nothing for a Flash file under the
// thumbnail option (the member is told why).
std::optional<QString> TileCopyAddress(const QString& address, bool thumbnailOption);
QString ListCopyAddress(const QString& address, bool thumbnailOption);
inline const QString kFlashNoThumbnailCopy = QStringLiteral("提示：Flash文件不能创建缩略图，请您选择“原图”后再复制。");

// The address message of the copy commands (title "复制成功") and the code's.
QString CopiedAddressMessage(const QString& address);
inline const QString kCopiedCodeMessage = QStringLiteral("代码成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。");
inline const QString kCopiedTitle = QStringLiteral("复制成功");

// The picker: a refusal message, or nothing when the tile may be picked.
// `noFlash` is item 5 of the request holding "0".
std::optional<QString> TilePickRefusal(const QString& address, bool thumbnailOption, bool noFlash);
// The address the list's insert command sends.
QString ListInsertAddress(const QString& address, bool thumbnailOption);

// Where the information panel opens beside tile t (twips): to the left for the
// two right-hand columns, to the right otherwise, 15 twips below the tile's top.
struct PanelPlace {
    int left;
    int top;
};
PanelPlace InfoPanelPlace(int tile, int tileLeft, int tileTop, int tileWidth, int panelWidth);

// The delete command: the names sent ("a.jpg:b.gif:") and its confirmation.
QString DeleteNamesList(const QStringList& fileNames);
QString DeleteConfirmation(int count);

// The memo dialog's limit, in bytes of the code page.
inline constexpr int kMemoByteLimit = 30;
