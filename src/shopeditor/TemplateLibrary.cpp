/*
 * Builds the addresses of template galleries and records from fixed path patterns, and sorts the
 * gallery text and a downloaded table into simple answers, keeping no state between calls.
 */
#include "shopeditor/TemplateLibrary.h"

#include <QUrl>

#include "shopeditor/TemplateFiles.h"
#include "shopeditor/TemplateRecord.h"
#include "store/ServiceCall.h"

QString TemplateGalleryUrl(const QString& kind)
{
    // The kind is compared as exact text, so "01" or " 1" yields an empty address just as "4"
    // does.
    QString path;
    if (kind == QLatin1String("1"))
        path = QStringLiteral("/shop/mb10/mb10001.aspx");
    else if (kind == QLatin1String("2"))
        path = QStringLiteral("/shop/mb20/mb20001.aspx");
    else if (kind == QLatin1String("3"))
        path = QStringLiteral("/shop/mb30/mb30001.aspx");
    else
        return QString();
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + path;
}

QString TemplateRecordUrl(const QString& id)
{
    // The identifier comes from a page: a "?", "#" or "/" in it must not turn
    // into another request.
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop/") +
           QString::fromLatin1(QUrl::toPercentEncoding(id)) + QStringLiteral(".gif");
}

GalleryChoice ReadGalleryChoice(const QString& pageText)
{
    // Tested first, so a text holding both marks counts as Chosen; the identifier itself is not
    // read here.
    if (pageText.contains(QLatin1String("}}}")))
        return GalleryChoice::Chosen;
    if (pageText.contains(QLatin1String("[[[]]]")))
        return GalleryChoice::NothingYet;
    return GalleryChoice::NotLoaded;
}

bool IsUsableTemplateTable(const Table& table) { return CheckTemplateTable(table) == RecordProblem::None; }
