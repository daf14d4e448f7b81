#pragma once
// Opens addresses with the desktop's own handler (the member's browser for web
// addresses), never through a shell command line.
#include <QString>
#include <QUrl>

#include <functional>

namespace Desktop {

// True when the desktop accepted the address; false for an empty or unusable
// address and when no handler could be started.
bool openUrl(const QString& address);

// Tests decide whether opening succeeds, without a desktop; an empty hook
// restores the real handler.
void setOpenUrlHook(std::function<bool(const QUrl&)> hook);

}  // namespace Desktop
