#include "areadesigner/AreaPreviewPage.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>

#include "platform/text/CodePage.h"
#include "site/DesignerPages.h"

QString AreaPreviewPageHtml(int area, const DesignerValues& values)
{
    const bool albumArea = area == 2 || area == 5 || area == 23 || area == 24;
    return albumArea ? CreateViewIFrameHtml(values) : CreateViewHtml(values);
}

void WriteAreaPreviewPage(const QString& target, const QString& page)
{
    WriteAreaPreviewPage(target, CodePage::encode(page));
}

void WriteAreaPreviewPage(const QString& target, const QByteArray& bytes)
{
    // Replaced whole in one step: the view never reads half a page. The page
    // is scratch, made again on every change, so it is not forced to disk.
    const QString scratch = target + QStringLiteral(".new");
    QFile file(scratch);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush()) {
        file.close();
        if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0)
            QFile::remove(scratch);
    } else {
        file.close();
        QFile::remove(scratch);
    }
}
