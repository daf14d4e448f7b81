/*
 * Trims the text, turns it into a URL, and gives it to the hook when one is set, otherwise to the
 * desktop; whichever takes it decides the result.
 */
#include "platform/system/Desktop.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)>& openHook()
{
    static std::function<bool(const QUrl&)> hook;
    return hook;
}
}  // namespace

namespace Desktop {

bool openUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (!url.isValid())
        return false;
    if (openHook())
        return openHook()(url);
    return QDesktopServices::openUrl(url);
}

void setOpenUrlHook(std::function<bool(const QUrl&)> hook) { openHook() = std::move(hook); }

}  // namespace Desktop
