#include "site/KeptTyping.h"

#include <QPointer>
#include <QStringList>

#include "platform/forms/BoxRows.h"
#include "platform/forms/Form.h"

namespace {

QString RowNamed(const ShownRow& row, const std::function<QString(const ShownRow&)>& name)
{
    if (name)
        return name(row);
    return QStringLiteral("“") + row.key + QStringLiteral("”");
}

}  // namespace

QString KeptRowsLost(const KeptRows& kept, const std::function<QString(const ShownRow&)>& name)
{
    QString text;
    QStringList gone;
    for (const ShownRow& row : kept.gone)
        gone << RowNamed(row, name);
    if (!gone.isEmpty())
        text += gone.join(QStringLiteral("、")) + QStringLiteral("已在别处删除，您对") +
                (gone.size() == 1 ? QStringLiteral("它") : QStringLiteral("它们")) + QStringLiteral("的修改无法保留。");
    QStringList noRoom;
    for (const ShownRow& row : kept.noRoom)
        noRoom << RowNamed(row, name);
    if (!noRoom.isEmpty())
        text += QStringLiteral("没有空行可放您新填的") + noRoom.join(QStringLiteral("、")) + QStringLiteral("，它们没有保留。");
    return text;
}

SiteBase ReadKeepingTyping(Form* window, const TypedRows& rows)
{
    const BoxRows read = ReadBoxRows(window, rows.key);
    return SiteBase::readTelling([self = QPointer<Form>(window), read, rows]() -> SiteReload {
        if (!self)
            return {};
        const BoxRows typed = ReadBoxRows(self, rows.key);
        if (rows.subjectGone) {
            const QString gone = rows.subjectGone();
            if (!gone.isEmpty()) {
                // Nothing in it can go anywhere: the message says so, once.
                self->Unload();
                return {QString(), gone};
            }
        }
        if (rows.load)
            rows.load();
        if (!self)
            return {};
        const BoxRows now = ReadBoxRows(self, rows.key);
        const KeptRows kept = KeepEdits(read.rows, typed.rows, now.rows);
        ShowBoxRows(self, now, kept.rows);
        if (rows.keyShown)
            for (qsizetype i = 0; i < now.index.size() && i < kept.rows.size(); ++i)
                if (now.index[i] >= 0)
                    rows.keyShown(now.index[i], kept.rows[i].key);
        if (rows.shown)
            rows.shown();
        return {KeptRowsLost(kept, rows.name), QString()};
    });
}
