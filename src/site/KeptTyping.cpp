/*
 * Keeps a member's typing when a window must be filled again. ReadKeepingTyping reads the rows at
 * once and gives SiteBase a callback that reads them twice more, before and after the reload;
 * KeepEdits merges the three readings, and the result goes back into the boxes and choices.
 * Choices pass through the merge as fields of the window's own row, the one with index -1, so they
 * need no merge of their own. Rows that could not be kept end up in the text of KeptRowsLost.
 */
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

// The window's rows with its choices outside the boxes on its own row; a
// choice's name starts with "@", which no box's does.
BoxRows ReadTypedRows(const Form* window, const TypedRows& rows)
{
    BoxRows read = ReadBoxRows(window, rows.key);
    if (!rows.readChoices)
        return read;
    const QMap<QString, QString> choices = rows.readChoices();
    qsizetype own = read.index.indexOf(-1);
    if (own < 0) {
        // Both lists get the new row at the front, since a position in one stands for the same
        // position in the other.
        read.rows.prepend(ShownRow{kWindowRowKey, {}});
        read.index.prepend(-1);
        own = 0;
    }
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        read.rows[own].fields.insert(QLatin1Char('@') + it.key(), it.value());
    return read;
}

void ShowChoices(const TypedRows& rows, const BoxRows& at, const ShownRows& kept)
{
    // The position is found in the reading after the reload but used in the merged rows, so this
    // relies on KeepEdits keeping that reading's order.
    const qsizetype own = at.index.indexOf(-1);
    if (!rows.showChoices || own < 0 || own >= kept.size())
        return;
    QMap<QString, QString> choices;
    for (auto it = kept[own].fields.cbegin(); it != kept[own].fields.cend(); ++it)
        if (it.key().startsWith(u'@'))
            choices.insert(it.key().mid(1), it.value());
    rows.showChoices(choices);
}

}  // namespace

void AddItemChoices(QMap<QString, QString>& choices, const QString& prefix, const QStringList& items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        choices.insert(prefix + QString::number(i), items[i]);
}

void PutItemChoices(QStringList& items, const QString& prefix, const QMap<QString, QString>& choices)
{
    for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        bool number = false;
        // What follows the prefix must be a whole number: with prefix "p", "p1" sets items[1],
        // while "p" and "pen" leave number false.
        const int i = QStringView(it.key()).mid(prefix.size()).toInt(&number);
        // Only items the window has: a choice never grows the list.
        if (number && i >= 0 && i < items.size())
            items[i] = it.value();
    }
}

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
    const BoxRows read = ReadTypedRows(window, rows);
    return SiteBase::readTelling([self = QPointer<Form>(window), read, rows]() -> SiteReload {
        if (!self)
            return {};
        // The typing has to be read before rows.load() fills the boxes again, or it would be lost.
        const BoxRows typed = ReadTypedRows(self, rows);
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
        // The load runs the window's own code, which may have destroyed the window, so the pointer
        // is tested again.
        if (!self)
            return {};
        const BoxRows now = ReadTypedRows(self, rows);
        const KeptRows kept = KeepEdits(read.rows, typed.rows, now.rows);
        ShowBoxRows(self, now, kept.rows);
        ShowChoices(rows, now, kept.rows);
        // Index -1 is the window's own row, which has no control to take a key.
        if (rows.keyShown)
            for (qsizetype i = 0; i < now.index.size() && i < kept.rows.size(); ++i)
                if (now.index[i] >= 0)
                    rows.keyShown(now.index[i], kept.rows[i].key);
        if (rows.shown)
            rows.shown();
        return {KeptRowsLost(kept, rows.name), QString()};
    });
}
