#include "platform/forms/FileDialog.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSettings>

#include <algorithm>
#include <optional>

#include "platform/forms/ChosenPicture.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"

namespace {

// Icons and type names for the box's list by the entry's name alone. Qt's own
// provider guesses a file's type from its contents when the name tells none,
// and a file such as /proc/kmsg never ends when read: the list's reader then
// waits for good, and closing the box waits for the reader. The provider is
// asked from the list's reader thread, so the icons are made beforehand and
// only copied there.
class NameOnlyIcons : public QFileIconProvider {
public:
    NameOnlyIcons()
        : m_drive(QFileIconProvider::icon(Drive)), m_folder(QFileIconProvider::icon(Folder)),
          m_file(QFileIconProvider::icon(File))
    {
    }
    QIcon icon(IconType type) const override
    {
        switch (type) {
        case Drive: return m_drive;
        case Folder: return m_folder;
        case File: return m_file;
        default: return QFileIconProvider::icon(type);
        }
    }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return m_drive;
        return info.isDir() ? m_folder : m_file;
    }
    QString type(const QFileInfo& info) const override
    {
        // Anything but a file (a folder, a link to nothing, a device) is named
        // without reading it.
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(info.fileName());
        const QMimeType mime =
            byName.isEmpty() ? QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")) : byName.first();
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QIcon m_drive, m_folder, m_file;
};

// One for every box, for as long as the program runs: a box's list reader may
// still be asking it while the box goes.
NameOnlyIcons* nameOnlyIcons()
{
    static NameOnlyIcons* const icons = new NameOnlyIcons;
    return icons;
}

// The colour box's HTML field takes a code only with its "#"; members write
// colour codes without one as often as with. The "#" is put in as the code
// is typed or pasted (blanks around a pasted code are left out), and the
// field's own check then reads the code as it would have with the "#".
class HashlessCode : public QValidator {
public:
    HashlessCode(const QValidator* own, QObject* parent) : QValidator(parent), m_own(own) {}

    State validate(QString& input, int& pos) const override
    {
        qsizetype lead = 0;
        while (lead < input.size() && input.at(lead).isSpace())
            ++lead;
        const QString trimmed = input.trimmed();
        if (trimmed.size() != input.size()) {
            pos = qBound(0, pos - int(lead), int(trimmed.size()));
            input = trimmed;
        }
        if (!input.isEmpty() && !input.startsWith(QLatin1Char('#'))) {
            input.prepend(QLatin1Char('#'));
            ++pos;
        }
        return m_own ? m_own->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    QPointer<const QValidator> m_own;
};

void takeHashlessCodes(QColorDialog& box)
{
    for (QLineEdit* field : box.findChildren<QLineEdit*>()) {
        const auto* own = qobject_cast<const QRegularExpressionValidator*>(field->validator());
        if (own && own->regularExpression().pattern().startsWith(QLatin1Char('#')))
            field->setValidator(new HashlessCode(own, field));
    }
}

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

QString single(const QStringList& answer) { return answer.isEmpty() ? QString() : answer.first(); }

QList<FileDialog::Request> g_undeclared;

// The extensions a filter names ("*.jpg" gives "jpg"), lower-case.
QStringList namedExtensions(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const QString p = pattern.trimmed().toLower();
                p.startsWith(QLatin1String("*.")) && p.size() > 2 && p.indexOf(QLatin1Char('*'), 2) < 0)
                out << p.mid(2);
    return out;
}

bool isPictureExtension(const QString& ext)
{
    static const QStringList pictures = [] {
        QStringList all = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("gif"),
                           QStringLiteral("png"), QStringLiteral("bmp"),  QStringLiteral("dib"), QStringLiteral("ico"),
                           QStringLiteral("cur")};
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            all << QString::fromLatin1(format).toLower();
        return all;
    }();
    return pictures.contains(ext);
}

// A box no road was declared for still checks what it gives as the strictest
// road does: held to what one upload takes (the file may go to the service),
// icons only when the filter offers them, and the files of other kinds the
// filter offers (flash) taken as they are.
PictureRoad::Options undeclaredRoadOptions(const QString& filter)
{
    PictureRoad::Options options;
    options.upload = true;
    for (const QString& ext : namedExtensions(filter)) {
        if (ext == QLatin1String("ico") || ext == QLatin1String("cur"))
            options.icons = true;
        else if (!isPictureExtension(ext))
            options.asIs << QLatin1Char('.') + ext;
    }
    return options;
}

// Every open box is shown here. One that offers pictures, or that a road
// opens, gives only files that passed the chosen-picture check: whatever
// called it, a picture that cannot be shown is refused at the choice.
QList<ChosenPicture> open(FileDialog::Request r, FileDialog::Request::Kind kind, const PictureRoad* road)
{
    r.kind = kind;
    QStringList chosen = run(r);
    // A single box gives one path; a queued list answers it with its first.
    if (kind == FileDialog::Request::Open && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    chosen.removeAll(QString());
    QList<ChosenPicture> out;
    if (!road && !FileDialog::offersPictures(r.filter)) {
        for (const QString& path : chosen)
            out.append({path, QImage(), QString()});
        return out;
    }
    std::optional<PictureRoad> undeclared;
    if (!road) {
        g_undeclared.append(r);
        road = &undeclared.emplace(PictureRoad::Unlisted(), undeclaredRoadOptions(r.filter));
    }
    for (const QString& path : chosen)
        if (ChosenPicture one = OpenChosenPicture(*road, path); one.chosen())
            out.append(one);
    return out;
}

QStringList pathsOf(const QList<ChosenPicture>& chosen)
{
    QStringList out;
    for (const ChosenPicture& c : chosen)
        out << c.path;
    return out;
}
}  // namespace

// Beside the box, so that a road's box goes through `open` as every other.
ChosenPicture ChoosePicture(const PictureRoad& road, const FileDialog::Request& request)
{
    const QList<ChosenPicture> chosen = open(request, FileDialog::Request::Open, &road);
    return chosen.isEmpty() ? ChosenPicture() : chosen.first();
}

QList<ChosenPicture> ChoosePictures(const PictureRoad& road, const FileDialog::Request& request)
{
    return open(request, FileDialog::Request::OpenMany, &road);
}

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
    KeepQtBoxStateInDataFolder();
    // A full path offered as the name names its folder too.
    const bool namesFolder = !r.fileName.isEmpty() && QFileInfo(r.fileName).isAbsolute();
    const QString folder = namesFolder ? QFileInfo(r.fileName).absolutePath() : startFolder(r);
    // Made in its first folder, so that the list never starts on another.
    auto box = std::make_unique<QFileDialog>(nullptr, r.title, folder);
    box->setIconProvider(nameOnlyIcons());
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
    box->setDirectory(folder);
    if (!r.fileName.isEmpty())
        box->selectFile(namesFolder ? QFileInfo(r.fileName).fileName() : r.fileName);
    return box;
}

QString getOpenFileName(const Request& request) { return single(pathsOf(open(request, Request::Open, nullptr))); }

QStringList getOpenFileNames(const Request& request) { return pathsOf(open(request, Request::OpenMany, nullptr)); }

bool offersPictures(const QString& filter)
{
    const QStringList named = namedExtensions(filter);
    return std::any_of(named.begin(), named.end(), isPictureExtension);
}

QList<Request> undeclaredPictureBoxes() { return g_undeclared; }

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

void KeepQtBoxStateInDataFolder()
{
    const QString folder = Paths::resolve(Paths::dataRoot(), QStringLiteral("data"));
    // On this system the two formats are one; both are set so that neither
    // leads to the desktop's configuration folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

void queueAnswer(const QString& path) { g_fileAnswers.append(nonEmpty(path)); }
void queueAnswers(const QStringList& paths) { g_fileAnswers.append(paths); }
QList<Request> requests() { return g_requests; }
void clear()
{
    g_fileAnswers.clear();
    g_requests.clear();
    g_lastFolders.clear();
    g_undeclared.clear();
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
        FileDialog::KeepQtBoxStateInDataFolder();
        const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
        QColorDialog box;
        if (!title.isEmpty())
            box.setWindowTitle(title);
        box.setOption(QColorDialog::DontUseNativeDialog);
        box.setCurrentColor(start);
        takeHashlessCodes(box);
        const QColor c = box.exec() == QDialog::Accepted ? box.selectedColor() : QColor();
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
