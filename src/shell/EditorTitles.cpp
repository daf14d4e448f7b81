/*
 * Chooses the prefix by exact comparison of the kind's text, so "01" or " 1" counts as an unknown
 * kind and gives the empty string.
 */
#include "shell/EditorTitles.h"

#include "store/MemberContext.h"

QString EditorTitlePrefix(const QString& kind)
{
    QString name;
    if (kind == QLatin1String("1"))
        name = QStringLiteral("[网店自定义内容区制作] 版本：");
    else if (kind == QLatin1String("2"))
        name = QStringLiteral("[宝贝描述模板制作] 版本：");
    else if (kind == QLatin1String("3"))
        name = QStringLiteral("[网店左侧边栏容区制作] 版本：");
    else
        return QString();
    return name + AppVersion;
}
