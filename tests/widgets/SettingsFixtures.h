/*
 * Builds record texts from field lists, saves them through SaveDataFile and returns named paths
 * that a reader has to turn down. The damaged records start from goodFields and alter one thing,
 * so a refusal can be traced to that one fault; other entries hold bytes that are no record, or a
 * folder in the file's place. Table name and extension come from SettingsFileOf, which keeps the
 * fixtures in step with the program's own kinds. Saving is checked with EXPECT_TRUE, so a failed
 * write shows up in the calling test.
 */
#pragma once
// Settings files for the widget dialogs' open commands: the good ones of each
// kind, and files each dialog must refuse, written scrambled as the program
// writes them.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include "TestSupport.h"
#include "store/RecordTable.h"
#include "widgets/WidgetSettingsFiles.h"

namespace settingsfixtures {

// `first` goes in front as it stands and must bring its own separator: entries(9, "a{,}") holds
// ten separators, thus ten entries.
inline QString entries(int n, const QString& first = {}) { return first + QString(QStringLiteral("{,}")).repeated(n); }

// Two fields "a" and "b" of table T become "a</F>b</F><//R>T<///T>": each field is closed, then
// the row, and the table's name follows its rows.
inline QString record(const QString& table, const QStringList& fields)
{
    QString t;
    for (const QString& f : fields)
        t += f + QStringLiteral("</F>");
    return t + QStringLiteral("<//R>") + table + QStringLiteral("<///T>");
}

// A good block of each kind, field 0 included.
inline QStringList goodFields(SettingsFileKind kind)
{
    switch (kind) {
    case SettingsFileKind::Marquee:
        return {"2.0", "9,", "0,0,0,300,150,", entries(9, "http://p.example/1.jpg{,}"), entries(10), entries(10)};
    case SettingsFileKind::Hot:
        return {"2.0", "h,120,160,", entries(14, "http://p.example/h.jpg{,}"), entries(15), entries(15)};
    case SettingsFileKind::IM:
        break;
    }
    // The chat kind leaves the switch and lands here: field 0, then ten names and ten codes.
    return {"2.0", entries(9, "name{,}"), entries(9, "code{,}")};
}

inline QString tableOf(SettingsFileKind kind) { return QString::fromLatin1(SettingsFileOf(kind).table); }

struct Fixture {
    QString name;
    QString path;
};

// Writes `fields` as a file of `kind`'s table.
inline QString writeRecord(const QString& path, const QString& table, const QStringList& fields)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(SaveDataFile(record(table, fields), path));
    return path;
}

// Files the reader of `kind` refuses, in `dir`.
inline QList<Fixture> refusedFiles(SettingsFileKind kind, const QString& dir)
{
    // Neither the raw writes nor QImage::save below create a missing folder.
    QDir().mkpath(dir);
    const QString ext = QString::fromLatin1(SettingsFileOf(kind).extension);
    const QString table = tableOf(kind);
    QList<Fixture> out;
    const auto add = [&](const QString& name, const QString& path) { out.append({name, path}); };
    const auto file = [&](const QString& base) { return dir + QLatin1Char('/') + base + ext; };

    writeFileBytes(file("empty"), {});
    add("an empty file", file("empty"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // The format is named because Qt would otherwise choose it from the suffix, and this suffix is
    // the settings kind's.
    img.save(file("jpeg"), "JPG");
    add("a JPEG under the kind's name", file("jpeg"));
    QByteArray noise(4000, '\0');
    // A fixed seed gives the same bytes on each run.
    QRandomGenerator gen(25);
    for (char& c : noise)
        c = char(gen.bounded(256));
    writeFileBytes(file("noise"), noise);
    add("random bytes", file("noise"));
    for (SettingsFileKind other : {SettingsFileKind::Marquee, SettingsFileKind::Hot, SettingsFileKind::IM}) {
        if (other == kind)
            continue;
        // These rows are well formed for their own kind; the table name and layout are what do not
        // match.
        add(QStringLiteral("a file of table ") + tableOf(other),
            writeRecord(file(QStringLiteral("other-") + tableOf(other)), tableOf(other), goodFields(other)));
    }
    QStringList shortRow = goodFields(kind);
    shortRow.removeLast();
    add("a row one field short", writeRecord(file("short"), table, shortRow));
    if (kind == SettingsFileKind::Marquee) {
        QStringList f = goodFields(kind);
        f[2] = "0,0,0,a,150,";
        add("a geometry width \"a\"", writeRecord(file("width-a"), table, f));
        f[2] = "0,0,0,300,40000,";
        add("a geometry height 40000", writeRecord(file("height-40000"), table, f));
        // Starting again from good fields removes the bad geometry, leaving the short picture list
        // as the only fault.
        f = goodFields(kind);
        f[3] = entries(9);
        add("nine picture entries for ten slots", writeRecord(file("nine"), table, f));
    } else if (kind == SettingsFileKind::Hot) {
        QStringList f = goodFields(kind);
        f[1] = "h,120";
        add("a header without item 2", writeRecord(file("header"), table, f));
        f = goodFields(kind);
        f[4] = entries(14);
        add("fourteen tip entries for fifteen slots", writeRecord(file("fourteen"), table, f));
    } else {
        QStringList f = goodFields(kind);
        // Five codes now stand against ten names.
        f[2] = entries(5);
        add("five chat codes", writeRecord(file("five"), table, f));
    }
    // The row's fields without the row mark.
    QString noRow = record(table, goodFields(kind));
    noRow.remove(QStringLiteral("<//R>"));
    QDir().mkpath(dir);
    EXPECT_TRUE(SaveDataFile(noRow, file("norow")));
    add("a table without its row mark", file("norow"));
    // mkpath makes a directory whose name carries the settings extension.
    QDir().mkpath(file("folder"));
    add("a folder where the file should be", file("folder"));
    return out;
}

}  // namespace settingsfixtures
