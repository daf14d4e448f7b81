/*
 * Builds template records for the tests, either field by field or from the demo template files in
 * the source tree.
 */
#include "TemplateFixtures.h"

#include <QDir>

#include "TestSupport.h"
#include "store/RecordTable.h"

namespace {
// The macro has to be a string literal, since it is joined to the path at compile time.
QString demoFolder() { return QStringLiteral(VELMORA_SOURCE_DIR "/localservice/demo/templates"); }
}  // namespace

QStringList MakeRecord(std::initializer_list<std::pair<int, QString>> fields, int size)
{
    QStringList r(size);
    for (const auto& [n, value] : fields) {
        // An index past the end lengthens the record, so the size is only a minimum.
        if (n >= r.size())
            r.resize(n + 1);
        r[n] = value;
    }
    return r;
}

QString Entries(std::initializer_list<QString> entries, int n)
{
    QString s;
    int count = 0;
    for (const QString& e : entries) {
        s += e + QStringLiteral("{,}");
        ++count;
    }
    // Padding never cuts: more entries than n are all kept.
    for (; count < n; ++count)
        s += QStringLiteral("{,}");
    return s;
}

QStringList LoadDemoTemplate(const QString& fileName)
{
    const QString text = QString::fromUtf8(readFileBytes(demoFolder() + '/' + fileName));
    const Table t = ParseTable(QStringLiteral("Template"), text);
    return IsNullTable(t) ? QStringList() : t.first();
}

QStringList DemoTemplateNames()
{
    return QDir(demoFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}
