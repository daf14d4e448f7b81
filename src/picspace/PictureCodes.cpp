/*
 * Turns the address of a picture-space file into the strings the manager shows, copies or sends.
 * IsFlashAddress splits the preview page, the information panel, the tile copy and the picker into
 * a picture path and a Flash path. An address that enters markup goes through HtmlAttributeText
 * first, while one handed back as an address stays as given. The functions keep no state and open
 * no window, so the caller does the showing, copying and sending.
 */
#include "picspace/PictureCodes.h"

#include "platform/text/CodePage.h"
#include "store/HtmlEscape.h"
#include "store/Pages.h"
#include "store/ServiceCall.h"

QString PicturePreviewPageText(const QString& givenAddress)
{
    // Escaped once for both branches; the Flash test below still reads the address as given,
    // because it asks about the file and not about markup.
    const QString address = HtmlAttributeText(givenAddress);
    const QString crlf = QStringLiteral("\r\n");
    QString content;
    if (IsFlashAddress(givenAddress)) {
        // The address appears twice because browsers that use ActiveX read the object's movie
        // parameter, while plug-in browsers read the inner embed element. A change to one usually
        // has to be made in the other.
        content = QStringList{
            QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"") +
                FlashPlayerCabUrl() + QStringLiteral("#version=7,0,19,0\" width=\"800\" height=\"500\">"),
            QStringLiteral(" <param name=\"movie\" value=\"") + address + QStringLiteral("\" />"),
            QStringLiteral(" <param name=\"quality\" value=\"high\" />"),
            QStringLiteral(" <param name=\"allowScriptAccess\" value=\"never\">"),
            QStringLiteral(" <param name=\"allowNetworking\" value=\"none\">"),
            QStringLiteral(" <param name=\"allowFullScreen\" value=\"false\">"),
            QStringLiteral("<embed src=\"") + address + QStringLiteral("\" quality=\"high\" pluginspage=\"") +
                FlashPlayerPageUrl() +
                QStringLiteral("\" type=\"application/x-shockwave-flash\" width=\"800\" height=\"500\"></embed>"),
            QStringLiteral("</object>"),
            QStringLiteral("<p><font size=2 color=#FF6633>注意：Flash图像可能被放大或缩小</font></p>"),
        }.join(crlf);
    } else {
        content = QStringLiteral("<img src=\"") + address + QStringLiteral("\" />");
    }
    // The table fills the whole window, and that is what lets its single cell centre the content
    // both ways. Flash content brings its own CR LF breaks into that cell.
    return QStringList{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title></title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table width=100% height=100% border=0 cellpadding=0 cellspacing=0>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td align=center valign=middle>") + content + QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    }.join(crlf);
}

// The markup names no charset, so whatever displays these bytes has to know the code page already.
QByteArray PicturePreviewPageBytes(const QString& address) { return CodePage::encode(PicturePreviewPageText(address)); }

QString PictureCode(const QString& address)
{
    return QStringLiteral("<img src=\"") + HtmlAttributeText(address) + QStringLiteral("\" />");
}

// Unlike the preview, this code sets no width or height, so the page it is pasted into decides the
// movie's size.
QString FlashCode(const QString& givenAddress)
{
    const QString address = HtmlAttributeText(givenAddress);
    return QStringList{
        QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"") +
            FlashPlayerCabUrl() + QStringLiteral("#version=7,0,19,0\" >"),
        QStringLiteral("  <param name=\"movie\" value=\"") + address + QStringLiteral("\" />"),
        QStringLiteral("  <param name=\"quality\" value=\"high\" />"),
        QStringLiteral("  <embed src=\"") + address + QStringLiteral("\" quality=\"high\" pluginspage=\"") +
            FlashPlayerPageUrl() + QStringLiteral("\" type=\"application/x-shockwave-flash\" ></embed>"),
        QStringLiteral("</object>"),
    }.join(QLatin1Char('\r'));
}

QString TileThumbnailAddress(const QString& address) { return address + QStringLiteral(".jpg"); }
// Counts on an extension of a dot and three letters: "a.gif" gives "a.gif.gif" here but
// "a.gif.jpg" for a tile. The two agree only when the address ends in ".jpg".
QString ListThumbnailAddress(const QString& address) { return address + address.right(4); }

InfoPanelTexts InfoPanelFor(const QString& address, bool thumbnailOption)
{
    // Flash is settled before the option is looked at, so a movie shows its own address even when
    // thumbnails are chosen.
    if (IsFlashAddress(address))
        return {address, FlashCode(address)};
    const QString url = thumbnailOption ? TileThumbnailAddress(address) : address;
    // The code is built from the address chosen above, so the two texts of the panel cannot name
    // different files.
    return {url, PictureCode(url)};
}

std::optional<QString> TileCopyAddress(const QString& address, bool thumbnailOption)
{
    // With the option off, a Flash address is copied like any other; only Flash together with the
    // option gives nothing.
    if (!thumbnailOption)
        return address;
    if (IsFlashAddress(address))
        return std::nullopt;
    return TileThumbnailAddress(address);
}

QString ListCopyAddress(const QString& address, bool thumbnailOption)
{
    return thumbnailOption ? ListThumbnailAddress(address) : address;
}

QString CopiedAddressMessage(const QString& address)
{
    return QStringLiteral("文件网址：") + address + QStringLiteral("\r\r成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。");
}

std::optional<QString> TilePickRefusal(const QString& address, bool thumbnailOption, bool noFlash)
{
    if (!IsFlashAddress(address))
        return std::nullopt;
    // Tested before the thumbnail option, so when both apply the member reads that Flash cannot be
    // inserted at all, not the advice to choose the original size.
    if (noFlash)
        return QStringLiteral("抱歉！当前调用的功能无法插入Flash格式的图像。");
    if (thumbnailOption)
        return QStringLiteral("提示：Flash文件不能插入缩略图，请您选择“原图”后再插入。");
    return std::nullopt;
}

QString ListInsertAddress(const QString& address, bool thumbnailOption)
{
    return thumbnailOption ? ListThumbnailAddress(address) : address;
}

PanelPlace InfoPanelPlace(int tile, int tileLeft, int tileTop, int tileWidth, int panelWidth)
{
    // Tiles count from 0 in rows of five, so columns 3 and 4 are the two on the right. Either way
    // the panel overlaps its tile by 278: tile 8 at left 6000 with a panel 3000 wide opens at
    // 3278, and tile 6 at left 2000, 1500 wide, opens at 3222.
    const int column = tile % 5;
    const int left = column >= 3 ? tileLeft - panelWidth + 278 : tileLeft + tileWidth - 278;
    return {left, tileTop + 15};
}

QString DeleteNamesList(const QStringList& fileNames)
{
    QString list;
    // Each name is closed by its own colon, the last one too, so an empty list gives an empty
    // string.
    for (const QString& n : fileNames)
        list += n + QLatin1Char(':');
    return list;
}

QString DeleteConfirmation(int count)
{
    return QStringLiteral("您真的确定要删除选定的这") + QString::number(count) +
           QStringLiteral("个文件吗？\r\r注意：一旦删除将是无法恢复的哦！");
}
