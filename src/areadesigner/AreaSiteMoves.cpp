#include "areadesigner/AreaSiteMoves.h"

#include "site/HomePage.h"
#include "store/DialogExchange.h"

#include "site/SiteModel.h"

QStringList KeepAreaFields(int area)
{
    const int b = GetAreaFieldBase(area);
    QStringList kept;
    for (int f = b; f <= b + 7; ++f)
        kept << SiteField(PublishVersion, f);
    return kept;
}

namespace {
void setAreaFieldBoth(int field, const QString& value)
{
    SetSiteField(WorkingVersion, field, value);
    SetSiteField(PublishVersion, field, value);
}
}  // namespace

void MoveAreaFields(int area, const QStringList& params, const AreaMoveInputs& in)
{
    const int b = GetAreaFieldBase(area);
    const auto item = [&params](int i) { return params.value(i); };
    if (in.backgroundFlag == QLatin1String("2"))
        setAreaFieldBoth(b, QString());
    else if (in.backgroundFlag == QLatin1String("3"))
        setAreaFieldBoth(b, item(3));
    if (!in.foregroundShown)
        return;
    if (in.foregroundFlag == QLatin1String("2"))
        setAreaFieldBoth(b + 1, QString());
    else if (in.foregroundFlag == QLatin1String("3"))
        setAreaFieldBoth(b + 1, item(4));
    const int first = in.foregroundUploadFailed ? 5 : 2;
    for (int version : {WorkingVersion, PublishVersion})
        for (int k = first; k <= 8; ++k)
            SetSiteField(version, b + k, item(k + 3));
}

void PutAreaFieldsBack(int area, const QStringList& kept)
{
    const int b = GetAreaFieldBase(area);
    for (int k = 0; k < 8 && k < kept.size(); ++k)
        setAreaFieldBoth(b + k, kept[k]);
}

void MirrorGoodsArea()
{
    for (int f = 201; f <= 270; ++f)
        SetSiteValue(GoodsArea, CurrentGoodsType, f - 200, SiteField(PublishVersion, f));
    SetSiteValue(GoodsArea, CurrentGoodsType, 100, SiteField(PublishVersion, 335));
}

QString FlagAfterAcceptedPublish(const QString& flag)
{
    return flag == QLatin1String("1") ? flag : QStringLiteral("0");
}

void PadAreaExchange()
{
    while (DialogParams.size() < 14)
        DialogParams << QString();
    while (UploadList.size() < 3)
        UploadList << QStringList(6, QString());
}

void ReloadAreaParams(int area, bool withForeground)
{
    PadAreaExchange();
    const int b = GetAreaFieldBase(area);
    DialogParams[1] = QString::number(GetAreaWidth(area));
    DialogParams[2] = QString::number(GetAreaHeight(area));
    DialogParams[3] = SiteField(WorkingVersion, b);
    for (int k = withForeground ? 4 : 8; k <= 11; ++k)
        DialogParams[k] = SiteField(WorkingVersion, b + k - 3);
}

void RebuildBuilderAreaPage(int area)
{
    // The builder's page is built again from the applied site, not copied
    // from the preview: the preview shows a new picture from its local
    // file, which the builder's area views may not read, so the area
    // showed no picture until the builder was opened again. The working
    // version takes the pictures' published addresses, and the page is
    // built as the builder's opening builds it (album widget, music).
    const int b = GetAreaFieldBase(area);
    for (int f : {b, b + 1})
        SetSiteField(WorkingVersion, f, SiteField(PublishVersion, f));
    WriteBuilderAreaPage(area, WorkingVersion);
}
