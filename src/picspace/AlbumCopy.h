#pragma once
// Copying a file's address or code from the album window: what goes on the
// clipboard, what the member is told after, and what is refused. The clipboard
// and the message box come in as seams, so no window is needed to run it.
#include <QString>

#include <functional>

class AlbumCopy {
public:
    // Puts text on the clipboard; false when the clipboard would not take it.
    using Put = std::function<bool(const QString& text)>;
    // Shows a message under a title.
    using Tell = std::function<void(const QString& message, const QString& title)>;

    AlbumCopy(Put put, Tell tell) : m_put(std::move(put)), m_tell(std::move(tell)) {}

    // The information panel's address box, as shown.
    void shownAddress(const QString& shown);
    // The panel's code box: its line breaks go back to the code's own CRs.
    void shownCode(const QString& boxText);
    // A tile's "复制网址" under the size option; a Flash file has no
    // thumbnail to copy.
    void tileAddress(const QString& address, bool thumbnailOption);
    // The list row's "复制网址"; a row without an address copies nothing.
    void listAddress(const QString& address, bool thumbnailOption);

    // The message of a clipboard that refused the text.
    static const QString kFailed;

private:
    void copyAndTell(const QString& text, const QString& message);

    Put m_put;
    Tell m_tell;
};
