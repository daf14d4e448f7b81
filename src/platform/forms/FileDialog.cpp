#include "platform/forms/FileDialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>

#include "platform/forms/MsgBox.h"

namespace {
// Each answer is the list of chosen paths; an empty list is a cancel.
QList<QStringList> g_fileAnswers;
QList<FileDialog::Request> g_requests;
QList<int> g_colors;
QList<int> g_colorRequests;

// The folder each box was last left in, by the box's filter: the same box
// opens there again for as long as the program runs.
QHash<QString, QString> g_lastFolders;

QStringList nonEmpty(const QString& path) { return path.isEmpty() ? QStringList() : QStringList{path}; }

QStringList run(const FileDialog::Request& r)
{
    g_requests.append(r);
    if (MsgBox::testMode()) {
        QStringList answer = g_fileAnswers.isEmpty() ? QStringList() : g_fileAnswers.takeFirst();
        FileDialog::rememberFolder(r, answer);
        return answer;
    }
    auto box = FileDialog::makeBox(r);
    QStringList chosen;
    if (box->exec() == QDialog::Accepted)
        chosen = box->selectedFiles();
    chosen.removeAll(QString());
    FileDialog::rememberFolder(r, chosen);
    return chosen;
}

// A single box gives one path; a queued list answers it with its first path.
QString single(const QStringList& answer) { return answer.isEmpty() ? QString() : answer.first(); }
}  // namespace

namespace FileDialog {

QString startFolder(const Request& request)
{
    if (!request.initialDir.isEmpty())
        return request.initialDir;
    if (const QString last = g_lastFolders.value(request.filter); !last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void rememberFolder(const Request& request, const QStringList& chosen)
{
    if (!chosen.isEmpty())
        g_lastFolders.insert(request.filter, QFileInfo(chosen.first()).absolutePath());
}

std::unique_ptr<QFileDialog> makeBox(const Request& r)
{
    auto box = std::make_unique<QFileDialog>(nullptr, r.title);
    // Qt's own box: it speaks the program's language, and looks and behaves
    // the same on every desktop.
    box->setOption(QFileDialog::DontUseNativeDialog, true);
    box->setOption(QFileDialog::HideNameFilterDetails, true);
    box->setNameFilters(qtFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    switch (r.kind) {
    case Request::Save:
        box->setAcceptMode(QFileDialog::AcceptSave);
        box->setFileMode(QFileDialog::AnyFile);
        break;
    case Request::OpenMany:
        box->setAcceptMode(QFileDialog::AcceptOpen);
        box->setFileMode(QFileDialog::ExistingFiles);
        break;
    case Request::Open:
        box->setAcceptMode(QFileDialog::AcceptOpen);
        box->setFileMode(QFileDialog::ExistingFile);
        break;
    }
    // A full path offered as the name names its folder too.
    const bool namesFolder = !r.fileName.isEmpty() && QFileInfo(r.fileName).isAbsolute();
    box->setDirectory(namesFolder ? QFileInfo(r.fileName).absolutePath() : startFolder(r));
    if (!r.fileName.isEmpty())
        box->selectFile(namesFolder ? QFileInfo(r.fileName).fileName() : r.fileName);
    return box;
}

QString getOpenFileName(const Request& request)
{
    Request r = request;
    r.kind = Request::Open;
    return single(run(r));
}

QStringList getOpenFileNames(const Request& request)
{
    Request r = request;
    r.kind = Request::OpenMany;
    QStringList chosen = run(r);
    chosen.removeAll(QString());
    return chosen;
}

QString getSaveFileName(const Request& request)
{
    Request r = request;
    r.kind = Request::Save;
    return single(run(r));
}

QString replaceQuestion(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(" 已存在。\n要替换它吗？");
}

bool mayReplaceMadeName(const QString& chosen, const QString& path, const QString& question)
{
    if (path == chosen || !QFileInfo::exists(path))
        return true;
    return MsgBox::show(question, MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::YesNo) ==
           MsgBox::Result::Yes;
}

QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

void queueAnswer(const QString& path) { g_fileAnswers.append(nonEmpty(path)); }
void queueAnswers(const QStringList& paths) { g_fileAnswers.append(paths); }
QList<Request> requests() { return g_requests; }
void clear()
{
    g_fileAnswers.clear();
    g_requests.clear();
    g_lastFolders.clear();
}

}  // namespace FileDialog

namespace ColorDialog {

bool pick(int* color, const QString& title)
{
    const int initial = color ? *color : 0;
    g_colorRequests.append(initial);
    int chosen = -1;
    if (MsgBox::testMode()) {
        if (!g_colors.isEmpty())
            chosen = g_colors.takeFirst();
    } else {
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        const QColor c = QColorDialog::getColor(start, nullptr, title, QColorDialog::DontUseNativeDialog);
        if (c.isValid())
            chosen = c.red() + 256 * c.green() + 65536 * c.blue();
    }
    if (chosen < 0)
        return false;
    if (color)
        *color = chosen;
    return true;
}

void queueAnswer(int color) { g_colors.append(color); }
QList<int> requests() { return g_colorRequests; }
void clear()
{
    g_colors.clear();
    g_colorRequests.clear();
}

}  // namespace ColorDialog
