/*
 * Turns the raw answers of the picture upload and the publish call into the Chinese texts the
 * member reads. Each function tests the codes and sentences it knows and ends in a general failure
 * text, so an unknown or empty answer still gives a message. RunAreaUpdate collects the upload
 * lines first and joins them to the publish result last.
 */
#include "areadesigner/AreaUpdateMessages.h"

#include "site/SiteConstants.h"
#include "store/PictureSpace.h"

QString AreaUploadMessage(AreaLayer layer, const QString& answer)
{
    const bool back = layer == AreaLayer::Background;
    const QString name = back ? QStringLiteral("背景") : QStringLiteral("前景");
    // Only the first eight characters count, so "ok_0001_" with anything after it still reads as
    // stored.
    if (answer.left(8).toUpper() == QLatin1String("OK_0001_"))
        return name + QStringLiteral("上传成功！");
    if (answer == QLatin1String("Error_0000"))
        return QStringLiteral("错误 0000，") + name + QStringLiteral("上传失败：网络中断，请稍候再试。");
    for (const char* code : {"0001", "0002", "0003"})
        if (answer == QLatin1String("Error_") + QLatin1String(code))
            return QStringLiteral("错误 ") + QLatin1String(code) + QStringLiteral("，") + name +
                   QStringLiteral("上传失败。");
    if (answer == QLatin1String("Error_0004"))
        return QStringLiteral("错误 0004：") + name +
               QStringLiteral("上传失败！网络空间已满，请您删除部份文件或扩容后再试。");
    if (answer == QStringLiteral("文件不存在，上传失败！"))
        return back ? QStringLiteral("背景文件不存在，背景上传失败。") : QStringLiteral("前景文件不存在，前景上传失败！");
    // These answers are already sentences for the member, so they are passed on with just the
    // layer's name in front.
    if (IsUploadTooLargeAnswer(answer))
        return name + answer;
    if (IsUploadNotKnownAnswer(answer))
        return name + QStringLiteral("：") + answer;
    if (answer == QStringLiteral("不支持此文件类型上传。"))
        return back ? QStringLiteral("不支持此背景文件类型上传，背景上传失败。")
                    : QStringLiteral("不支持此前景文件类型上传，前景上传失败！");
    return QStringLiteral("错误 0006：") + name + QStringLiteral("上传失败！意外错误，请您重新登录本软件再试。");
}

QString AreaPublishResult(const QString& answer)
{
    // RunAreaUpdate compares the result with this constant to replace it when a picture did not go
    // up, so the success text must stay exactly this one.
    if (answer == QLatin1String("OK_0001"))
        return kAreaPublishedText;
    if (answer == QLatin1String("Error_0006"))
        return QStringLiteral("错误(0006)：抱歉！网页数据更新失败，请您稍后再试...");
    if (answer == QLatin1String("Error_0007"))
        return QStringLiteral("错误(0007)：抱歉！网页数据更新失败，请您稍后再试...");
    return QStringLiteral("抱歉！网页数据更新失败，请您稍后再试...");
}

QString AreaRunMessage(const QString& uploadMessages, const QString& result)
{
    return uploadMessages.isEmpty() ? result : uploadMessages + CR + CR + result;
}
