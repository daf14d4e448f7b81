#include "platform/web/WebAddress.h"

#include <QRegularExpression>

#include "platform/system/Paths.h"

namespace WebAddress {

QUrl toUrl(const QString& target)
{
    const QString t = target.trimmed();
    // A scheme of two letters or more; one letter followed by ":" would be a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(t).hasMatch())
        return QUrl(t);
    if (t.isEmpty())
        return QUrl(QStringLiteral("about:blank"));
    return QUrl::fromLocalFile(Paths::toSlashes(t));
}

}  // namespace WebAddress
