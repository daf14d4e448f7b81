#pragma once
// Runs a Python script over generated pages with html5lib, which follows the
// HTML standard's parsing rules as a browser does. The script reads a JSON list
// of pages on its standard input and writes a JSON list with one entry a page.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

// Debian's Python, which holds its html5lib (scripts/setup installs it); a
// python3 earlier on the PATH may not.
inline QString HtmlReaderPython()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo(debian).isExecutable() ? debian : QStringLiteral("python3");
}

// One entry a page, in the order of the pages, or an empty list after a test
// failure that says why. One process reads them all: starting it costs more
// than reading a page.
inline QJsonArray ReadPagesWithPython(const char* script, const QStringList& pages)
{
    QProcess python;
    python.start(HtmlReaderPython(), {QStringLiteral("-c"), QString::fromUtf8(script)});
    if (!python.waitForStarted(30000)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(QJsonDocument(QJsonArray::fromStringList(pages)).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    // Reading a few thousand pages takes a minute on an idle machine and
    // several beside a full build: the bound only keeps a hung reader from
    // outliving ctest's own limit.
    if (!python.waitForFinished(480000) || python.exitCode() != 0) {
        ADD_FAILURE() << "the HTML reader failed (is python3-html5lib installed?): "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    const QJsonArray read = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    if (read.size() != pages.size()) {
        ADD_FAILURE() << "the HTML reader read " << read.size() << " of " << pages.size() << " pages";
        return {};
    }
    return read;
}
