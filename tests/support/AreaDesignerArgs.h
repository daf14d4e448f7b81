#pragma once
// What the builder's edit command hands the area designer for `area`: its
// page written and copied to the designer's preview, the area's size and
// fields in DialogParams, no editor id and no result yet.
#include <QFile>
#include <QString>

#include "site/HomePage.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"

inline void HandAreaToDesigner(int area)
{
    WriteBuilderAreaPage(area, WorkingVersion);
    QFile::remove(SitePagePath(QStringLiteral("setpic")));
    QFile::copy(SitePagePath(QString::number(area)), SitePagePath(QStringLiteral("setpic")));
    ReDimArgs(DialogParams, 14);
    DialogParams[0] = QString::number(area);
    DialogParams[1] = QString::number(GetAreaWidth(area));
    DialogParams[2] = QString::number(GetAreaHeight(area));
    const int b = GetAreaFieldBase(area);
    for (int i = 0; i < 10; ++i)
        DialogParams[3 + i] = SiteField(WorkingVersion, b + i);
    PicEditorId = 0;
    DialogResult = 0;
}
