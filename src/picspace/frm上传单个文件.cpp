/*
 * Runs the dialog that replaces one file of an album with a local file of the same type.
 * OpenReplaceDialog hands the target over in hidden labels before the modal show, and the later
 * steps read the album, name and address back from there. Choosing a file checks its type, size
 * and readability and previews it. Turning changes only the preview and a count, and the upload
 * applies that count to a full-size copy. Once the service accepts the file, the local lists are
 * updated, DialogResult becomes 99 for the opener, and the cached thumbnail is redrawn, also in
 * the manager if that is loaded.
 */
#include "picspace/frm上传单个文件.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

#include "imaging/CaptureWindow.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/cDIBSection.h"
#include "imaging/cDIBSection1.h"
#include "picspace/ReplaceFile.h"
#include "picspace/TurnedPicture.h"
#include "picspace/UploadRules.h"
#include "picspace/UploadWarning.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"

namespace {

const QString kManager = QStringLiteral("frmMyUploadFiles");
// The hand-over index that means the list tab's preview; it follows the tile indexes 0 to 14.
const QString kListIndex = QStringLiteral("15");
const QString kTooLargeToSend = QStringLiteral(
    "上传失败！文件的大小超出500K，请先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再试。");

// The caption is drawn into the icon and the button has no text of its own, so the tip is the only
// place its wording exists as text.
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& face, const QColor& colour,
                           const QString& tip)
{
    auto* button = named(new QPushButton(parent), name);
    button->setIcon(CaptionPicture(face, colour, {84, 30}, 6, 14));
    button->setIconSize({84, 30});
    button->setToolTip(tip);
    return button;
}

// The image of the manager that shows the replaced file: a tile's, or the list's.
struct ManagerImage {
    // Both pointers are null when there is no manager image to refresh, so callers test them
    // before use.
    ImageControl* image = nullptr;
    QWidget* box = nullptr;
};
// Finds the controls by window and control name, so this dialog needs no pointer to the manager.
// Index "7" gives "imgView(7)" in "picView(7)", and "15" gives the list's image and its frame.
ManagerImage managerImage(const QString& index)
{
    if (!Forms::isLoaded(kManager))
        return {};
    if (index == kListIndex)
        return {Forms::find<ImageControl>(kManager, QStringLiteral("imgFileView")),
                Forms::find(kManager, QStringLiteral("picGrdView"))};
    bool ok = false;
    const int tile = index.toInt(&ok);
    // Text that is no number, or a number outside the fifteen tiles, yields the empty result
    // instead of a lookup by a name that fits no tile.
    if (!ok || tile < 0 || tile > 14)
        return {};
    const QString n = QLatin1Char('(') + QString::number(tile) + QLatin1Char(')');
    return {Forms::find<ImageControl>(kManager, QStringLiteral("imgView") + n),
            Forms::find(kManager, QStringLiteral("picView") + n)};
}

}  // namespace

frm上传单个文件::frm上传单个文件() : Form(QStringLiteral("frm上传单个文件"))
{
    setWindowTitle(QStringLiteral("上传文件"));
    setClientSizeTwips(6000, 4320);

    // Icons shown in the preview box for chosen .swf and .png files, whose own content is not
    // drawn there.
    imglPic = new ImageList(this, "imglPic", {100, 100});
    imglPic->Add(QStringLiteral("swf1"), ImageList::BuiltIn(QStringLiteral("flash")));
    imglPic->Add(QStringLiteral("png1"), ImageList::BuiltIn(QStringLiteral("png")));

    // These four labels are never seen. They carry the hand-over: which manager image to refresh,
    // the album, the file name without its extension, and the address being replaced.
    labIndex = HiddenLabel(this, "labIndex");
    labWebDir = HiddenLabel(this, "labWebDir");
    labFileName = HiddenLabel(this, "labFileName");
    labWebPath = HiddenLabel(this, "labWebPath");

    auto* pathCaption = named(new QLabel(QStringLiteral("请选择文件："), this), "labPathCaption");
    placeTwips(pathCaption, 240, 240, 1400, 300);
    txtPath = named(new QLineEdit(this), "txtPath");
    // The path can come only from the file dialog, so the checks in cmdSearch_Click see every path
    // that gets here.
    txtPath->setReadOnly(true);
    placeTwips(txtPath, 240, 570, 4200, 345);
    cmdSearch = named(new QPushButton(QStringLiteral("浏览..."), this), "cmdSearch");
    placeTwips(cmdSearch, 4560, 555, 1200, 375);

    picView = named(new QFrame(this), "picView");
    picView->setFrameShape(QFrame::Box);
    picView->setAutoFillBackground(true);
    picView->setStyleSheet(QStringLiteral("QFrame#picView { background: #FFFFFF; }"));
    placeTwips(picView, 240, 1140, kReplacePreviewBox, kReplacePreviewBox);
    imgView = new ImageControl(picView, "imgView");
    imgView->setStretch(true);

    Label1 = named(new QLabel(QStringLiteral("逆时针旋转90度："), this), "Label1");
    placeTwips(Label1, 2040, 1320, 2100, 300);
    cmdLeft = named(new QPushButton(QStringLiteral("↺"), this), "cmdLeft");
    cmdLeft->setToolTip(QStringLiteral("逆时针旋转90度"));
    placeTwips(cmdLeft, 4200, 1230, 600, 450);
    Label2 = named(new QLabel(QStringLiteral("顺时针旋转90度："), this), "Label2");
    placeTwips(Label2, 2040, 1980, 2100, 300);
    cmdRight = named(new QPushButton(QStringLiteral("↻"), this), "cmdRight");
    cmdRight->setToolTip(QStringLiteral("顺时针旋转90度"));
    placeTwips(cmdRight, 4200, 1890, 600, 450);
    // Turning stays off until a .jpg or .bmp has been chosen and accepted.
    cmdLeft->setEnabled(false);
    cmdRight->setEnabled(false);

    Label3 = named(new QLabel(kReplaceTypeNote, this), "Label3");
    Label3->setWordWrap(true);
    placeTwips(Label3, 240, 2760, 5520, 300);
    labSelectInfo = named(new QLabel(this), "labSelectInfo");
    labSelectInfo->setWordWrap(true);
    labSelectInfo->setStyleSheet(QStringLiteral("color: #FF0000;"));
    placeTwips(labSelectInfo, 240, 3060, 5520, 480);

    cmdReSelect = pictureButton(this, "cmdReSelect", QStringLiteral("重 选"), QColor(0x60, 0x7D, 0x8B),
                                QStringLiteral("重新选择"));
    placeTwips(cmdReSelect, 1080, 3660, 1320, 510);
    cmdUploadFiles = pictureButton(this, "cmdUploadFiles", QStringLiteral("上 传"), QColor(0x2E, 0x7D, 0x32),
                                   QStringLiteral("上传"));
    placeTwips(cmdUploadFiles, 2520, 3660, 1320, 510);
    cmdCloseUpload = pictureButton(this, "cmdCloseUpload", QStringLiteral("关 闭"), QColor(0x9E, 0x9E, 0x9E),
                                   QStringLiteral("关闭"));
    placeTwips(cmdCloseUpload, 3960, 3660, 1320, 510);

    // Hidden holders: imgSize measures a picture at its own size; picPreview
    // keeps the drawing of the turned preview and of the thumbnail capture.
    imgSize = new ImageControl(this, "imgSize");
    imgSize->hide();
    picPreview = new ImageControl(this, "picPreview");
    picPreview->hide();

    picWait = named(new QFrame(this), "picWait");
    picWait->setFrameShape(QFrame::Box);
    picWait->setAutoFillBackground(true);
    picWait->setStyleSheet(QStringLiteral("QFrame#picWait { background: #FFFFC0; }"));
    placeTwips(picWait, 1920, 1140, 3840, 900);
    imgWait = StandardPicture(picWait, "imgWait", QStyle::SP_BrowserReload, 32);
    placeTwips(imgWait, 120, 210, 480, 480);
    labUploadFinish = named(new QLabel(picWait), "labUploadFinish");
    placeTwips(labUploadFinish, 720, 120, 3000, 300);
    labUploadNow = named(new QLabel(picWait), "labUploadNow");
    placeTwips(labUploadNow, 720, 480, 3000, 300);
    picWait->hide();

    connect(cmdSearch, &QPushButton::clicked, this, &frm上传单个文件::cmdSearch_Click);
    connect(cmdLeft, &QPushButton::clicked, this, &frm上传单个文件::cmdLeft_Click);
    connect(cmdRight, &QPushButton::clicked, this, &frm上传单个文件::cmdRight_Click);
    connect(cmdReSelect, &QPushButton::clicked, this, &frm上传单个文件::cmdReSelect_Click);
    connect(cmdUploadFiles, &QPushButton::clicked, this, &frm上传单个文件::cmdUploadFiles_Click);
    connect(cmdCloseUpload, &QPushButton::clicked, this, &frm上传单个文件::cmdCloseUpload_Click);
}

// uploadChosen turns the sent file by this count, so a freshly loaded dialog must start from zero.
void frm上传单个文件::Form_Load() { PreviewTurns = 0; }

QString frm上传单个文件::memberFile(const QString& name) const { return Paths::resolve(UserDataPath, name); }

// Measures the picture in the hidden imgSize, scales that size to the square box and centres
// imgView before giving it the picture. imgView stretches whatever it holds, so its rectangle has
// to carry the right proportions. RefreshLocalThumbnail also relies on that rectangle as its
// capture area. imgSize is emptied at the end so that it does not keep a second full-size picture.
void frm上传单个文件::showFitted(const QImage& picture)
{
    imgSize->setPicture(picture);
    const QSizeF size = FitToBox(imgSize->Width(), imgSize->Height(), kReplacePreviewBox);
    imgView->Move(CentreOffset(widthTwips(picView), size.width()), CentreOffset(heightTwips(picView), size.height()),
                  size.width(), size.height());
    imgView->setPicture(picture);
    imgSize->setPicture({});
}

// ---- choosing ----

namespace {
const PictureRoad kReplaceRoad{"frm上传单个文件", "cmdSearch", {.upload = true, .asIs = {QStringLiteral(".swf")}, .sizeOnly = true}};
}  // namespace

// Lets the member pick a file and decides whether it may replace the current one. A refused file
// clears the path, while an unreadable picture puts the former path back. The window is disabled
// throughout, so each way out has to enable it again.
void frm上传单个文件::cmdSearch_Click()
{
    // The required type comes from the address being replaced, which stays the same after the
    // upload.
    const QString type = ReplacedFileType(labWebPath->text());
    setEnabled(false);
    // Read whole at the choice: a file that cannot be shown is told at once
    // and the window keeps what it held.
    const ChosenPicture picked = ChoosePicture(kReplaceRoad, {QString(), ReplaceFileFilter(type)});
    if (!picked.chosen()) {
        setEnabled(true);
        return;
    }
    const QString chosen = picked.path;
    // Read before the box is overwritten, because an unreadable choice has to restore it.
    const QString held = txtPath->text();
    txtPath->setText(chosen);
    txtPath->setToolTip(chosen);
    // Lets the new path be painted while clicks and keys stay queued, so no second command can
    // start halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A file that is no picture would replace the album's picture with
    // something no page can show: refused, and what was chosen before stays.
    const auto unreadable = [&](const QString& p) {
        if (LoadPicture(p).isNull()) {
            MsgBox::show(UnreadablePictureMessage(p), MsgBox::Icon::Information, MsgBox::kTitle);
            txtPath->setText(held);
            txtPath->setToolTip(held);
            // Callers return straight after a true result and skip the enabling at the end of the
            // method, so it is done here.
            setEnabled(true);
            return true;
        }
        return false;
    };
    try {
        const QString p = txtPath->text().trimmed();
        const QString e = LastFour(txtPath->text());
        const auto refuse = [this](const QString& message, const QString& title) {
            MsgBox::show(message, MsgBox::Icon::Information, title);
            txtPath->clear();
            txtPath->setToolTip(QString());
            // Nothing is left to turn.
            cmdLeft->setEnabled(false);
            cmdRight->setEnabled(false);
        };
        const QString tooLarge = QStringLiteral("错误！文件：") + p + QStringLiteral(" 的大小超出500K。") + QStringLiteral("\r\r");
        // The order matters: existence first, then type, then size, and only then is the picture
        // decoded. An oversized file is therefore refused without LoadPicture being called on it
        // here.
        if (!QFileInfo(p).isFile()) {
            refuse(QStringLiteral("错误！文件：") + p + QStringLiteral(" 不存在。"), QString());
        } else if (!HasReplacedType(p, type)) {
            // The box takes any typed name; the service would keep another
            // type under the old address.
            refuse(kReplaceTypeNote, MsgBox::kTitle);
        } else if (IsOneOf(e, {".swf", ".png"})) {
            if (IsTooLargeToUpload(FileSizeFigure(p)))
                refuse(tooLarge + QStringLiteral("无法上传此文件。"), QString());
            else if (e == QLatin1String(".png") && unreadable(p))
                return;
            else
                imgView->setPicture(
                    imglPic->ListImages(e == QLatin1String(".swf") ? QStringLiteral("swf1") : QStringLiteral("png1"))
                        .toImage());
        } else if (IsOneOf(e, {".jpg", ".gif", ".bmp"})) {
            if (IsTooLargeToUpload(FileSizeFigure(p))) {
                refuse(tooLarge + kOversizeAdvice, QString());
            } else {
                const QImage picture = LoadPicture(p);
                // A good picture is decoded only once here. Only a null result goes on to
                // unreadable(), which tries again, shows the message and restores the former path.
                if (picture.isNull() && unreadable(p))
                    return;
                // A GIF cannot be turned: uploadChosen writes turned copies of .jpg and .bmp only,
                // so a turned GIF preview would not match what is sent.
                cmdLeft->setEnabled(e != QLatin1String(".gif"));
                cmdRight->setEnabled(e != QLatin1String(".gif"));
                showFitted(picture);
            }
        }
        // A new choice starts upright; otherwise the previous file's turns would be applied to it
        // at upload. The unreadable case returns before this point, so the file that was kept also
        // keeps its turns.
        PreviewTurns = 0;
        PreviewAngle = 0;
    } catch (const std::exception& ex) {
        MsgBox::show(QStringLiteral("错误！ ") + QString::fromUtf8(ex.what()), MsgBox::Icon::Information,
                     MsgBox::kTitle);
    }
    setEnabled(true);
}

// ---- turning ----

void frm上传单个文件::cmdLeft_Click() { turn(-1); }
void frm上传单个文件::cmdRight_Click() { turn(1); }

// Adds one quarter turn, -1 for left and 1 for right, and redraws the preview from the original
// file with the total count. A count of 2 gives an angle of 180 degrees. If the file cannot be
// opened, the count and the preview stay as they were.
void frm上传单个文件::turn(int step)
{
    QPushButton* button = step < 0 ? cmdLeft : cmdRight;
    button->setEnabled(false);
    // The chosen file is read anew for every turn: turns never pile up.
    cDIBSection1 source;
    if (source.CreateFromFile(txtPath->text())) {
        PreviewTurns = NextTurns(PreviewTurns, step);
        PreviewAngle = float(PreviewTurns * 90);
        const QImage preview = TurnedPreview(source, PreviewTurns, kReplaceTurnBoxPixels);
        if (!preview.isNull()) {
            picPreview->setPicture(preview);
            // Only a preview-sized picture is saved here. The upload does not use it, but turns
            // the chosen file again at full size.
            SavePicture(preview, memberFile(QStringLiteral("savepic.bmp")));
            showFitted(preview);
        }
    }
    button->setEnabled(true);
}

// Returns the dialog to having nothing chosen. The hand-over labels are left alone, so the next
// choice still replaces the same file.
void frm上传单个文件::cmdReSelect_Click()
{
    imgView->setPicture({});
    txtPath->clear();
    txtPath->setToolTip(QString());
    // A failed upload leaves cmdSearch disabled, so this button is the way back to choosing
    // another file.
    cmdSearch->setEnabled(true);
    cmdLeft->setEnabled(false);
    cmdRight->setEnabled(false);
    picWait->hide();
    PreviewTurns = 0;
    PreviewAngle = 0;
}

void frm上传单个文件::cmdCloseUpload_Click() { Unload(); }

// ---- the upload ----

void frm上传单个文件::cmdUploadFiles_Click()
{
    // Sends the chosen file and closes the dialog only on success. After a failure it stays open
    // with the path and turns intact, so the upload can be tried again.
    ShowUploadWarningIfDue(kReplaceUploadRoad);
    cmdSearch->setEnabled(false);
    cmdUploadFiles->setEnabled(false);
    labUploadFinish->setText(QStringLiteral("正在上传，请您稍候..."));
    picWait->show();
    picWait->raise();
    // Draws the panel at once; an ordinary update would wait for the event loop while the upload
    // is still running in this handler.
    picWait->repaint();

    const QString path = txtPath->text().trimmed();
    // An empty path sends nothing and shows no message. For any other failure uploadChosen has
    // already told the member.
    if (!path.isEmpty() && uploadChosen(path)) {
        MsgBox::show(kReplaceSucceeded, MsgBox::Icon::Information, MsgBox::kTitle);
        Unload();
        return;
    }
    picWait->hide();
    cmdUploadFiles->setEnabled(true);
}

// Checks, turns if needed, sends, then updates the local records. True means that the service
// accepted the file; trouble with the local lists or the thumbnail afterwards does not change
// that.
bool frm上传单个文件::uploadChosen(const QString& path)
{
    labUploadNow->setText(path);
    if (!HasReplacedType(path, ReplacedFileType(labWebPath->text()))) {
        MsgBox::show(kReplaceTypeNote, MsgBox::Icon::Information, MsgBox::kTitle);
        return false;
    }
    // The member sees the picture turned, so the service gets it turned too:
    // written anew at full size in the chosen file's own type.
    const QString ext = LastFour(path);
    // upload names the file to send, while turned names only the temporary copy and stays empty if
    // none is made. Keeping them apart means the clean-up on the returns below never names the
    // member's own file.
    QString upload = path;
    QString turned;
    // Four quarter turns bring the picture back upright, so counts of 4 or -4 leave a remainder of
    // 0 and the original file is sent. A single left turn gives -1 % 4 = -1, which is not 0, so it
    // is written out turned.
    if (PreviewTurns % 4 != 0 && IsOneOf(ext, {".jpg", ".bmp"})) {
        turned = memberFile(QStringLiteral("temp/replace") + ext);
        QDir().mkpath(QFileInfo(turned).absolutePath());
        QString error;
        if (!WriteTurnedPicture(path, PreviewTurns, turned,
                                ext == QLatin1String(".jpg") ? TurnedFileFormat::Jpeg : TurnedFileFormat::Bitmap,
                                &error)) {
            RemoveFileIfThere(turned);
            MsgBox::show(QStringLiteral("错误！ ") + error, MsgBox::Icon::Information, MsgBox::kTitle);
            return false;
        }
        upload = turned;
    }
    // Measured on the file that will really be sent: a rewritten copy can be larger than the
    // chosen file that passed this limit earlier.
    if (IsTooLargeToUpload(FileSizeFigure(upload))) {
        labSelectInfo->setText(kTooLargeToSend);
        RemoveFileIfThere(turned);
        return false;
    }
    const QString answer = ReplaceFileUpload(upload, labWebDir->text(), labFileName->text(), labWebPath->text());
    if (!IsUploadSuccess(answer)) {
        RemoveFileIfThere(turned);
        MsgBox::show(ReplaceAnswerMessage(answer), MsgBox::Icon::Information, MsgBox::kTitle);
        return false;
    }
    try {
        // An answer can report success without readable values; the stored lists then stay as they
        // are.
        if (const std::optional<NewFileValues> values = ReadNewFile(answer))
            StoreReplacedFile(labWebDir->text(), labWebPath->text(), *values);
    } catch (const FileError& e) {
        // The file is replaced on the service all the same; only the lists
        // here keep its former measures until they are fetched again.
        MsgBox::show(QStringLiteral("文件已经替换，但本机的文件列表没有更新：") + e.path() + QStringLiteral("：") + e.reason(),
                     MsgBox::Icon::Information, MsgBox::kTitle);
    }
    // Set as soon as the replacement is certain, even if the lists could not be written, because
    // the opener goes by this value alone.
    DialogResult = 99;
    // Gets the file that was sent, so the thumbnail shows the turns too. It has to run before the
    // temporary copy is removed. Its result is ignored because the upload has already succeeded.
    RefreshLocalThumbnail(upload);
    RemoveFileIfThere(turned);
    return true;
}

// Makes the thumbnail by showing the picture in the preview box and capturing it there, then saves
// it as a JPEG by way of two temporary files. The result replaces the cached thumbnail and is
// shown in the manager.
bool frm上传单个文件::RefreshLocalThumbnail(const QString& path)
{
    const QString ext = LastFour(path);
    // For .swf and .png the box shows only an icon, so there is nothing to capture and the cached
    // thumbnail is left alone.
    if (!IsOneOf(ext, {".jpg", ".bmp", ".gif"}))
        return false;
    const QString tempBmp = memberFile(QStringLiteral("temp.bmp"));
    const QString tempJpg = memberFile(QStringLiteral("temp.jpg"));
    try {
        const QImage picture = LoadPicture(path);
        if (picture.isNull())
            return false;
        // Sets imgView's rectangle, which the capture below uses after converting it from twips to
        // pixels. Only that part of the box is taken, so the white margins around a narrow picture
        // do not end up in the thumbnail.
        showFitted(picture);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The box renders itself, so what covers the window does not matter.
        const QImage captured =
            CaptureWindow(picView, false, Twips::toPixels(imgView->Left()),
                          Twips::toPixels(imgView->Top()), Twips::toPixels(imgView->Width()),
                          Twips::toPixels(imgView->Height()));
        if (captured.isNull() || !SavePicture(captured, tempBmp))
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        picPreview->setPicture(LoadPicture(tempBmp));
        // SaveJPG works from a DIB section, so the captured picture is converted before it is
        // written.
        cDIBSection dib;
        dib.CreateFromPicture(picPreview->Picture());
        const bool written = SaveJPG(dib, tempJpg, 95);
        RemoveFileIfThere(tempBmp);
        if (written && QFileInfo(tempJpg).isFile()) {
            // An empty path means there is no place for the thumbnail, and the manager's image is
            // then left untouched as well.
            const QString thumb = ReplacedThumbnailPath(labWebDir->text(), labFileName->text(), ext);
            if (!thumb.isEmpty()) {
                QDir().mkpath(QFileInfo(thumb).absolutePath());
                // QFile::copy does not overwrite an existing file, so the old thumbnail has to go
                // first.
                RemoveFileIfThere(thumb);
                QFile::copy(tempJpg, thumb);
                const ManagerImage target = managerImage(labIndex->text());
                if (target.image && target.box) {
                    // Loaded from the cached file, so the manager shows what is now on disk.
                    target.image->setPicture(LoadPicture(thumb));
                    const QImage shown = target.image->Picture();
                    // The thumbnail is shown at its own pixel size and centred again, since its
                    // proportions may differ from those of the replaced picture. Positions are in
                    // twips, hence the conversions.
                    target.image->Move(
                        CentreOffset(widthTwips(target.box), Twips::fromPixels(shown.width())),
                        CentreOffset(heightTwips(target.box), Twips::fromPixels(shown.height())),
                        Twips::fromPixels(shown.width()), Twips::fromPixels(shown.height()));
                }
            }
            RemoveFileIfThere(tempJpg);
        }
    } catch (const std::exception&) {
        // Fails quietly, because the file on the service has already been replaced; only the
        // temporary files and the held picture are cleared away.
        RemoveFileIfThere(tempBmp);
        RemoveFileIfThere(tempJpg);
        picPreview->setPicture({});
        return false;
    }
    picPreview->setPicture({});
    return true;
}

// Loads the dialog, fills in its target and shows it modally. True means that the service took the
// new file, so the caller can refresh what it shows; false covers cancelling, failure and a dialog
// that could not be loaded.
bool OpenReplaceDialog(const ReplaceHandOver& handOver)
{
    auto* dialog = dynamic_cast<frm上传单个文件*>(Forms::load(QStringLiteral("frm上传单个文件")));
    if (!dialog)
        return false;
    dialog->labIndex->setText(handOver.index);
    dialog->labWebDir->setText(handOver.album);
    // Cuts off a dot and a three-letter extension: "photo.jpg" has 9 characters, so 5 are kept,
    // giving "photo". The lower bound matters for names shorter than four characters, because
    // QString::left returns the whole string for a negative count.
    dialog->labFileName->setText(handOver.fileName.left(qMax<qsizetype>(0, handOver.fileName.size() - 4)));
    dialog->labWebPath->setText(handOver.address);
    // The opener's image is copied together with its position and size, so the box first shows the
    // current file just as it looked there.
    if (handOver.preview) {
        dialog->imgView->setPicture(handOver.preview->Picture());
        dialog->imgView->Move(handOver.preview->Left(), handOver.preview->Top(), handOver.preview->Width(),
                              handOver.preview->Height());
    }
    // DialogResult is shared state, so a 99 left over from earlier would look like success if this
    // dialog were simply closed.
    DialogResult = 0;
    Forms::showModal(QStringLiteral("frm上传单个文件"));
    // Read from the shared value and not from the dialog, which has been unloaded by the time a
    // successful upload gets here.
    return DialogResult == 99;
}
