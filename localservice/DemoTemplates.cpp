#include "localservice/DemoTemplates.h"

#include <QDir>
#include <QFile>

#include "store/RecordTable.h"

namespace localservice {

namespace {

QList<DemoTemplate> load()
{
    QList<DemoTemplate> out;
    const QDir dir(QStringLiteral(":/localservice/templates"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const Table table = ParseTable(QStringLiteral("Template"), text);
        if (IsNullTable(table) || table.first().size() < 4)
            continue;
        const QStringList& row = table.first();
        out.append({row.at(0), row.at(1).split(QLatin1Char(',')).value(3), row.at(2), row.at(3), text});
    }
    return out;
}

QList<DemoSubTemplate> loadSubTemplates()
{
    QList<DemoSubTemplate> out;
    const QDir dir(QStringLiteral(":/localservice/subtemplates"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const Table table = ParseTable(QStringLiteral("Template"), text);
        if (IsNullTable(table) || table.first().size() < 4)
            continue;
        const QStringList& row = table.first();
        out.append({row.at(0), row.at(3), row.at(2), text});
    }
    return out;
}

}  // namespace

const QList<DemoSubTemplate>& DemoSubTemplates()
{
    static const QList<DemoSubTemplate> subTemplates = loadSubTemplates();
    return subTemplates;
}

const QList<DemoTemplate>& DemoTemplates()
{
    static const QList<DemoTemplate> templates = load();
    return templates;
}

}  // namespace localservice
