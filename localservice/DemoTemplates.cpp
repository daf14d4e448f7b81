/*
 * Turns the template records built in as resources into lists of structs, each holding a few
 * fields of the first row and the whole text. Both lists share one walk over a folder's files and
 * are loaded on first request, then kept, so the returned references stay valid until the program
 * ends.
 */
#include "localservice/DemoTemplates.h"

#include <QDir>
#include <QFile>

#include "store/RecordTable.h"

namespace localservice {

namespace {

// Calls f(first row, whole text) for each template file in `folder` whose
// first row has the four fields every template starts with.
template <typename F>
void forEachTemplateFile(const QString& folder, F&& f)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const Table table = ParseTable(QStringLiteral("Template"), text);
        // The loaders read fields 0 to 3 with at(), so a shorter row must not reach them.
        if (IsNullTable(table) || table.first().size() < 4)
            continue;
        f(table.first(), text);
    }
}

QList<DemoTemplate> load()
{
    QList<DemoTemplate> out;
    forEachTemplateFile(QStringLiteral(":/localservice/templates"), [&](const QStringList& row, const QString& text) {
        // Items count from 0: "a,b,c,2" gives kind "2", and a field with fewer than four items
        // gives an empty kind.
        out.append({row.at(0), row.at(1).split(QLatin1Char(',')).value(3), row.at(2), row.at(3), text});
    });
    return out;
}

QList<DemoSubTemplate> loadSubTemplates()
{
    QList<DemoSubTemplate> out;
    forEachTemplateFile(QStringLiteral(":/localservice/subtemplates"), [&](const QStringList& row, const QString& text) {
        out.append({row.at(0), row.at(3), row.at(2), text});
    });
    return out;
}

}  // namespace

const QList<DemoSubTemplate>& DemoSubTemplates()
{
    // Loaded once, even when several threads make the first call together.
    static const QList<DemoSubTemplate> subTemplates = loadSubTemplates();
    return subTemplates;
}

const QList<DemoTemplate>& DemoTemplates()
{
    static const QList<DemoTemplate> templates = load();
    return templates;
}

}  // namespace localservice
