/*
 * Chooses the save dialog's proposed name from two strings, touching no file.
 */
#include "imageeditor/SaveName.h"

QString ProposedSaveName(const QString& dialogName, const QString& lastSaved)
{
    if (!lastSaved.isEmpty())
        return lastSaved;
    QString name = dialogName;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // Without a dot, dot is -1, never above slash, so nothing is cut.
    if (name.size() > 3 && dot > slash)
        name.truncate(dot);
    return name;
}
