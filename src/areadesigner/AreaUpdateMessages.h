#pragma once
// The texts of an area's update run: what each upload answer tells the
// member, what the publish answer gives, and the one message that reports both.
#include <QString>

enum class AreaLayer { Background, Foreground };

// The message of one upload answer ("OK_0001_" in any case counts as stored).
QString AreaUploadMessage(AreaLayer layer, const QString& answer);

// The result text of a publish answer ("OK_0001" exactly is accepted).
QString AreaPublishResult(const QString& answer);
inline const QString kAreaPublishedText = QStringLiteral("网站更新成功！");
// The result when the site took the area but a picture did not go up.
inline const QString kAreaPartlyPublishedText =
    QStringLiteral("网站已更新，但上面的图片没有上传，网站上仍是原来的图片。请您处理后重新应用。");
// The same when a picture's upload got no answer: it may be in the picture
// space, but the site does not show it.
inline const QString kAreaPictureNotShownText =
    QStringLiteral("网站已更新，但上面的图片没有用到网站上，网站上仍是原来的图片。请您处理后重新应用。");

// The run's message: the upload messages, two CRs and the result, or the
// result alone when nothing was uploaded.
QString AreaRunMessage(const QString& uploadMessages, const QString& result);
