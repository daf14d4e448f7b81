#pragma once
// The open and save boxes of the program. In test mode (MsgBox::setTestMode)
// nothing is shown: a test queues the chosen paths ("" or an empty list =
// cancelled) and reads back the requests.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;

namespace FileDialog {

struct Request {
    Request(QString title_ = {}, QString filter_ = {}, QString initialDir_ = {}, QString fileName_ = {})
        : title(std::move(title_)), filter(std::move(filter_)), initialDir(std::move(initialDir_)),
          fileName(std::move(fileName_))
    {
    }
    QString title;
    // Filter written as pairs "description|patterns", patterns joined by ";",
    // e.g. "图片文件(*.jpg;*.gif)|*.jpg;*.gif|所有文件(*.*)|*.*".
    QString filter;
    QString initialDir;
    QString fileName;
    enum Kind { Open, OpenMany, Save } kind = Open;
};

// The chosen full path, or "" when the member cancels. A box whose filter
// offers pictures gives only a file that passed the chosen-picture check
// (ChosenPicture.h): one that cannot be shown is refused at the choice, told,
// and given as a cancel. Files of other kinds the filter names (flash) pass
// as they are. A picture road declares itself and calls ChoosePicture; a box
// that offers pictures without one is checked as the strictest road and
// counted (undeclaredPictureBoxes).
QString getOpenFileName(const Request& request);
QString getSaveFileName(const Request& request);
// The open box with multiple selection: the chosen files' full paths in the
// order the box gives them, or an empty list when the member cancels.
QStringList getOpenFileNames(const Request& request);

// True when the filter names a picture extension ("*.jpg", "*.ico"); "*.*"
// alone is no picture filter.
bool offersPictures(const QString& filter);

// The save box asks before replacing the name it was given. When the program
// then puts an extension on that name, the file so named is asked about here
// with `question` (Yes/No); true when the save may go on.
bool mayReplaceMadeName(const QString& chosen, const QString& path, const QString& question);
// "<file name> 已存在。" and "要替换它吗？" on the next line.
QString replaceQuestion(const QString& path);

// "desc|*.a;*.b|..." to Qt's "desc (*.a *.b);;..." form.
QString qtFilter(const QString& pairs);

// The box as it is shown: Qt's own widgets (never the desktop's), the filter
// texts as the program wrote them, and the first folder: the request's, else
// the folder of a full path offered as the name, else the folder this box
// (known by its filter) was last left in, else the member's home folder.
std::unique_ptr<QFileDialog> makeBox(const Request& request);
QString startFolder(const Request& request);
// A box was left with these paths chosen: it opens in their folder next time.
void rememberFolder(const Request& request, const QStringList& chosen);

// Qt's own boxes keep what they remember (the folders last visited, the
// colours made) in a settings file of Qt's; it lives in the program's "data"
// folder below the data root, never in the desktop's configuration folder.
// Each box sets it before it is made; the program sets it at start too.
void KeepQtBoxStateInDataFolder();

// Test hooks (clear() also forgets the folders the boxes were left in).
// Without a queued answer a box is cancelled.
// queueAnswer answers the next box of either kind with one path;
// queueAnswers with a list (a single box takes its first path).
void queueAnswer(const QString& path);
void queueAnswers(const QStringList& paths);
QList<Request> requests();
// The open boxes shown with a picture filter that no declared road opened.
QList<Request> undeclaredPictureBoxes();
void clear();

}  // namespace FileDialog

namespace ColorDialog {

// Colours are red + 256 * green + 65536 * blue. Returns false when cancelled;
// *color is changed only when a colour was chosen. Qt's own box, whose HTML
// field takes a code with or without its "#".
bool pick(int* color, const QString& title = QString());

// Test hooks. Without a queued answer the box is cancelled; -1 queues a cancel.
void queueAnswer(int color);
QList<int> requests();  // the initial colour of each box shown
void clear();

}  // namespace ColorDialog
