/*
 * Each command works out the text to copy and the message for it, then leaves the rest to
 * copyAndTell, which reports success only after the clipboard has taken the text.
 */
#include "picspace/AlbumCopy.h"

#include "picspace/PictureCodes.h"
#include "platform/forms/MsgBox.h"

const QString AlbumCopy::kFailed = QStringLiteral("复制失败：无法把内容放到剪贴板中，请您稍后再试。");

void AlbumCopy::copyAndTell(const QString& text, const QString& message)
{
    if (!m_put(text)) {
        m_tell(kFailed, MsgBox::kTitle);
        return;
    }
    m_tell(message, kCopiedTitle);
}

void AlbumCopy::shownAddress(const QString& shown) { copyAndTell(shown, CopiedAddressMessage(shown)); }

void AlbumCopy::shownCode(const QString& boxText)
{
    // Works on a copy, as replace() changes the string in place: "a\nb" goes out as "a\rb".
    QString code = boxText;
    copyAndTell(code.replace(QLatin1Char('\n'), QLatin1Char('\r')), kCopiedCodeMessage);
}

void AlbumCopy::tileAddress(const QString& address, bool thumbnailOption)
{
    // No value means a refusal: the clipboard keeps its contents.
    const std::optional<QString> copied = TileCopyAddress(address, thumbnailOption);
    if (!copied) {
        m_tell(kFlashNoThumbnailCopy, MsgBox::kTitle);
        return;
    }
    copyAndTell(*copied, CopiedAddressMessage(*copied));
}

void AlbumCopy::listAddress(const QString& address, bool thumbnailOption)
{
    if (address.isEmpty())
        return;
    const QString copied = ListCopyAddress(address, thumbnailOption);
    copyAndTell(copied, CopiedAddressMessage(copied));
}
