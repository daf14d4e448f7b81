#pragma once
// The program's own source files, for tests that find their cases in the
// sources rather than in a hand-made list.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

struct SourceFile {
    QString path;      // relative to src/, e.g. "site/Publish.cpp"
    QString text;      // as UTF-8
    bool read = false; // false: the file could not be opened (text is empty)
};

// Every file under src/ whose name matches one of `patterns` ("*.cpp").
inline QList<SourceFile> ProgramSources(const QStringList& patterns)
{
    const QDir src(QStringLiteral(VELMORA_SOURCE_DIR "/src"));
    QList<SourceFile> out;
    QDirIterator it(src.path(), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        SourceFile f;
        f.path = src.relativeFilePath(file.fileName());
        f.read = file.open(QIODevice::ReadOnly);
        if (f.read)
            f.text = QString::fromUtf8(file.readAll());
        out.append(f);
    }
    return out;
}
