#pragma once
// What a web view is told to open: an address or a local page file.
#include <QString>
#include <QUrl>

namespace WebAddress {

// "http://…", "about:blank", "file:///…" stay addresses; anything else is a
// local file path, written with "\" or "/" (a drive-less path of the program).
QUrl toUrl(const QString& target);

// The text encoding for pages that declare none.
inline constexpr const char* kDefaultEncoding = "GBK";

}  // namespace WebAddress
