/*
 * Packs site fields and sizes into the positional string lists that dialogs receive, so the index
 * of an item is its meaning and must not shift.
 */
#include "website/BuilderDialogArgs.h"

#include "site/SiteModel.h"
#include "store/RecordTable.h"

QStringList AreaDialogArgs(int area)
{
    QStringList args(14, QString());
    args[0] = QString::number(area);
    args[1] = QString::number(GetAreaWidth(area));
    args[2] = QString::number(GetAreaHeight(area));
    const int b = GetAreaFieldBase(area);
    // Ten consecutive fields fill items 3 to 12: with a base of 100, field 109 lands in item 12.
    // Item 13 stays empty.
    for (int i = 0; i < 10; ++i)
        args[3 + i] = SiteField(WorkingVersion, b + i);
    return args;
}

QStringList PictureDialogArgs(int area, int width, int height)
{
    QStringList args(14, QString());
    args[0] = QString::number(area);
    args[1] = QString::number(width);
    args[2] = QString::number(height);
    return args;
}

ColourDialogChoice ColourDialogOf(int index)
{
    switch (index) {
    case 0: return {333, QStringLiteral("b1"), QStringLiteral("[分店围框颜色设置]")};
    case 1: return {334, QStringLiteral("b2"), QStringLiteral("[8~15区围框颜色设置]")};
    case 2: return {335, QStringLiteral("b3"), QStringLiteral("[商品围框颜色设置]")};
    // An index outside 0 to 2, not just 3, ends here with the page background.
    default: return {331, QStringLiteral("b"), QStringLiteral("[网站首页背景色设置]")};
    }
}

QStringList ColourDialogArgs(int index)
{
    const ColourDialogChoice c = ColourDialogOf(index);
    return {QString::number(c.field), SiteField(WorkingVersion, c.field), SiteField(PublishVersion, c.field), c.title,
            QString()};
}
