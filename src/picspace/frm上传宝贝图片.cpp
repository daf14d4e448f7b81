/*
 * Lets the member pick one picture for one item of three parallel lists (addresses, sizes,
 * captions) which the opener passes in the shared DialogArgs. Choosing a file checks it, sends a
 * wide JPG or BMP through a modal crop dialog and leaves the result pending in hidden labels.
 * Confirming uploads the pending file, puts its address and size into the lists, stores the
 * caption and sets DialogResult to 1 when a list changed. Form_Load has to run first, because it
 * splits the lists and fixes the index that the confirm step writes to.
 */
#include "picspace/frm上传宝贝图片.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "imaging/Picture.h"
#include "picspace/ItemPictureRules.h"
#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"

namespace {

const QString kItemPictureFilter = QStringLiteral("图像文件(*.jpg;*.gif;*.bmp;*.png)|*.jpg;*.gif;*.bmp;*.png");
const QString kSizePrompt = QStringLiteral("frm宝贝图片尺寸设置");
const QString kUploadFailed = QStringLiteral("图片上传失败！请您稍后再试...");
// The editor shows eight items; a far larger index is no item at all.
constexpr int kMaxItemIndex = 999;
// Side of the square preview frame in twips, used for both its width and its height.
constexpr int kPreviewFrame = 2250;

}  // namespace

frm上传宝贝图片::frm上传宝贝图片() : Form(QStringLiteral("frm上传宝贝图片"))
{
    setWindowTitle(QStringLiteral("上传宝贝图片"));
    setClientSizeTwips(7200, 5100);

    auto* picCaption = named(new QLabel(QStringLiteral("选择图片："), this), "Label1");
    placeTwips(picCaption, 240, 240, 1500, 300);
    txtPic = named(new QLineEdit(this), "txtPic");
    txtPic->setReadOnly(true);
    placeTwips(txtPic, 240, 570, 5400, 345);
    cmdSearchPic = named(new QPushButton(QStringLiteral("浏览"), this), "cmdSearchPic");
    placeTwips(cmdSearchPic, 5760, 555, 1200, 375);

    picPic = named(new QFrame(this), "picPic");
    picPic->setFrameShape(QFrame::Box);
    picPic->setAutoFillBackground(true);
    picPic->setStyleSheet(QStringLiteral("QFrame#picPic { background: #FFFFFF; }"));
    placeTwips(picPic, 240, 1140, kPreviewFrame, kPreviewFrame);
    imgView = new ImageControl(picPic, "imgView");
    // Stretching makes the picture follow the control's size, which cmdSearchPic_Click sets to the
    // fitted preview size.
    imgView->setStretch(true);

    Label2 = named(new QLabel(QStringLiteral("图片描述(在图片下方增加文字说明)："), this), "Label2");
    placeTwips(Label2, 2700, 1140, 4300, 300);
    auto* caption = named(new XmlFitTextEdit(this), "txtBBText");
    // Typed or pasted, the caption keeps at most its limit; a paste that does
    // not fit is cut before it goes in, and the member is told.
    caption->setBound(TextBound{.limit = kCaptionLimit});
    txtBBText = caption;
    placeTwips(txtBBText, 2700, 1470, 4260, 1200);
    labLimitWord = named(new QLabel(QStringLiteral("[可空，请根据需求设置（限定在60个字符内）]"), this), "labLimitWord");
    labLimitWord->setWordWrap(true);
    placeTwips(labLimitWord, 2700, 2730, 3100, 600);
    cmdClearTxt = named(new QPushButton(QStringLiteral("清 空"), this), "cmdClearTxt");
    placeTwips(cmdClearTxt, 5880, 2760, 1080, 375);

    // Hidden helper with two uses: it measures a chosen picture, and it holds the picture while
    // the crop dialog is open.
    imgSize = new ImageControl(this, "imgSize");
    imgSize->hide();
    // These three labels are the pending upload: file, width and height in pixels. An empty path
    // means that nothing waits to be sent.
    labUploadPath = HiddenLabel(this, "labUploadPath");
    labPicW = HiddenLabel(this, "labPicW", QStringLiteral("0"));
    labPicH = HiddenLabel(this, "labPicH", QStringLiteral("0"));

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定上传"), this), "cmdOK");
    placeTwips(cmdOK, 2700, 4320, 1800, 450);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdQuit, 4680, 4320, 1800, 450);

    picNetToService = named(new QFrame(this), "picNetToService");
    picNetToService->setFrameShape(QFrame::Box);
    picNetToService->setAutoFillBackground(true);
    picNetToService->setStyleSheet(QStringLiteral("QFrame#picNetToService { background: #FFFFC0; }"));
    placeTwips(picNetToService, 1200, 2100, 4800, 600);
    labStatus = named(new QLabel(picNetToService), "labStatus");
    placeTwips(labStatus, 240, 150, 4320, 300);
    picNetToService->hide();

    connect(cmdSearchPic, &QPushButton::clicked, this, &frm上传宝贝图片::cmdSearchPic_Click);
    connect(cmdClearTxt, &QPushButton::clicked, this, &frm上传宝贝图片::cmdClearTxt_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frm上传宝贝图片::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm上传宝贝图片::cmdQuit_Click);
    setDefaultButton(cmdOK);
    setCancelButton(cmdQuit);
}

// Reads the opener's arguments: item 0 is the item's index, items 1 to 3 are the joined lists of
// addresses, sizes and captions.
void frm上传宝贝图片::Form_Load()
{
    bool ok = false;
    const int index = DialogArgs.value(0).trimmed().toInt(&ok);
    // "7" gives 7, while "abc", "-2" and "1000" all give -1, and then neither the lists nor
    // DialogArgs are written.
    ItemIndex = ok && index >= 0 && index <= kMaxItemIndex ? index : -1;
    // The lists are split for index 0 when there is no valid item. SplitItemList gets the index
    // because the lists are later accessed at that position without a bounds check.
    const int at = qMax(ItemIndex, 0);
    ItemPictures = SplitItemList(DialogArgs.value(1), at);
    ItemSizes = SplitItemList(DialogArgs.value(2), at);
    ItemCaptions = SplitItemList(DialogArgs.value(3), at);
    txtBBText->setPlainText(ItemIndex >= 0 ? ItemCaptions.at(ItemIndex) : QString());
}

void frm上传宝贝图片::cmdClearTxt_Click() { txtBBText->clear(); }

void frm上传宝贝图片::cmdQuit_Click() { Unload(); }

// Emptying the path is enough to cancel the upload, since cmdOK_Click tests the path alone; width
// and height may keep old values.
void frm上传宝贝图片::clearPending()
{
    labUploadPath->clear();
    imgView->setPicture({});
}

namespace {
// Adapts ChosenFileSizeRefusal to the rule signature that the picture road expects, with blanks
// around the path removed.
QString sizeRule(const QString& path, qint64 bytes) { return ChosenFileSizeRefusal(path.trimmed(), bytes); }
const PictureRoad kItemPictureRoad{"frm上传宝贝图片", "cmdSearchPic", {.upload = true, .sizeRule = sizeRule}};
}  // namespace

void frm上传宝贝图片::cmdSearchPic_Click()
{
    // Every type is read whole at the choice, so that its size is right and
    // its preview shows. A file that cannot be shown is refused here: taken,
    // it would be sent as one, or seem sent while nothing went. The slot keeps
    // what it held.
    const ChosenPicture chosen = ChoosePicture(kItemPictureRoad, {QString(), kItemPictureFilter});
    // Nothing usable was chosen, so the earlier pending picture and its preview stay as they were.
    if (!chosen.chosen())
        return;
    const QString path = chosen.path.trimmed();
    if (path.isEmpty())
        return;
    // The type is judged by the last four characters, so "photo.jpeg" ends in "jpeg" and does not
    // count as croppable. GIF and PNG files keep their own size however wide they are.
    const QString e = path.right(4).toLower();
    const bool croppable = e == QLatin1String(".jpg") || e == QLatin1String(".bmp");
    txtPic->setText(chosen.path);
    const QImage picture = PictureObject(chosen.picture);
    // imgSize acts as a ruler: it takes the picture, its size in twips is converted to pixels, and
    // it is emptied again.
    imgSize->setPicture(picture);
    int w = Twips::toPixels(imgSize->Width());
    int h = Twips::toPixels(imgSize->Height());
    imgSize->setPicture({});
    QString upload = path;
    if (croppable && w > kItemPictureWidth) {
        // The crop dialog copies the picture from imgSize.
        imgSize->setPicture(picture);
        // The height has to be worked out first, because ItemCropHeight needs the measured width
        // that the next line overwrites.
        h = ItemCropHeight(w, h);
        w = kItemPictureWidth;
        const QString output = Paths::resolve(UserDataPath, QStringLiteral("temp/picview.jpg"));
        QDir().mkpath(QFileInfo(output).absolutePath());
        ReDimArgs(CutPicArgs, 7);
        CutPicArgs[0] = QStringLiteral("3");
        // Item 1 is the crop dialog's answer. It starts as "0", so a dialog that closes without
        // setting it to "1" counts as cancelled.
        CutPicArgs[1] = QStringLiteral("0");
        CutPicArgs[2] = QString::number(w);
        CutPicArgs[3] = QString::number(h);
        CutPicArgs[4] = path;
        CutPicArgs[5] = output;
        Forms::showModal(kSizePrompt);
        imgSize->setPicture({});
        if (CutPicArgs.value(1) != QLatin1String("1")) {
            // A cancelled crop also drops a picture that was pending from an earlier choice.
            clearPending();
            return;
        }
        // File and size are read back from the arguments, so the values recorded are those the
        // dialog left there and not those proposed to it.
        upload = CutPicArgs.value(5);
        w = int(Numbers::val(CutPicArgs.value(2)));
        h = int(Numbers::val(CutPicArgs.value(3)));
    }
    // An uncropped picture is already in memory; a cropped one has to be loaded from the file the
    // dialog wrote.
    const QImage shown = upload == path ? picture : LoadPicture(upload);
    if (shown.isNull()) {
        clearPending();
        return;
    }
    // Setting the path arms the upload, so it happens only after the picture has proved loadable.
    labUploadPath->setText(upload);
    labPicW->setText(QString::number(w));
    labPicH->setText(QString::number(h));
    const QSize preview = ItemPreviewSize(w, h);
    const double pw = Twips::fromPixels(preview.width()), ph = Twips::fromPixels(preview.height());
    imgView->setPicture(shown);
    // Centres the preview in its frame: one of 2250 by 1125 twips in a 2250 square gets left 0 and
    // top 562.5.
    imgView->Move((widthTwips(picPic) - pw) / 2, (heightTwips(picPic) - ph) / 2, pw, ph);
}

// Uploads the pending picture if there is one, then writes the lists back. Without a pending
// picture it still saves the caption, so a caption can be changed alone.
void frm上传宝贝图片::cmdOK_Click()
{
    labStatus->setText(QStringLiteral("正在处理数据，请您稍候..."));
    picNetToService->show();
    picNetToService->raise();
    // repaint draws the panel at once; the handler does not return to the event loop before the
    // upload, so an ordinary update would come too late.
    picNetToService->repaint();

    const QString caption = txtBBText->toPlainText().trimmed();
    QString failure;
    if (ItemIndex >= 0 && !labUploadPath->text().isEmpty()) {
        labStatus->setText(QStringLiteral("正在上传图片，请您稍候..."));
        labStatus->repaint();
        const QString answer = UploadPicture03(labUploadPath->text(), kItemPictureAlbum, QStringLiteral("0"), QString(),
                                               ItemPictureMemo(caption));
        const UploadAnswer read = ReadUploadAnswer(answer, StampAnswer::FirstItem);
        // An answer that is not ok gives no address, and PictureSpaceAddress may give none either;
        // both count as a failed upload.
        const std::optional<QString> address = read.ok ? PictureSpaceAddress(read.folder, read.fileName) : std::nullopt;
        if (address) {
            ApplyAlbumStamp(kItemPictureAlbum, read.stamp);
            // The size goes only with the picture it measures.
            ItemPictures[ItemIndex] = *address;
            ItemSizes[ItemIndex] = labPicW->text() + QLatin1Char(',') + labPicH->text();
            // Clearing the path keeps the same file from being sent twice. After a failure it
            // stays, so another confirm tries the same file again.
            labUploadPath->clear();
        } else {
            // An answer that IsUploadNotKnownAnswer recognises is shown in its own words; every
            // other failure gets the general message.
            failure = (IsUploadNotKnownAnswer(answer) ? answer : kUploadFailed) + QLatin1Char('\r');
        }
    }
    bool changed = false;
    if (ItemIndex >= 0) {
        // The caption is stored even when the upload failed, so closing the window after a failure
        // does not lose it.
        ItemCaptions[ItemIndex] = caption;
        // A shorter argument list is extended so that items 1 to 3 exist before they are compared.
        if (DialogArgs.size() < 4)
            DialogArgs.resize(4);
        const QStringList* lists[] = {&ItemPictures, &ItemSizes, &ItemCaptions};
        for (int i = 0; i < 3; ++i) {
            const QString joined = JoinItemList(*lists[i]);
            // List i belongs to argument i + 1. Only a real difference counts as a change, so
            // confirming an untouched dialog leaves DialogResult alone.
            if (joined != DialogArgs.at(i + 1)) {
                DialogArgs[i + 1] = joined;
                changed = true;
            }
        }
    }
    picNetToService->hide();
    if (changed)
        DialogResult = 1;
    // After a failure the window stays open for another try; otherwise it closes.
    if (!failure.isEmpty()) {
        MsgBox::show(failure, MsgBox::Icon::Information, QString());
        return;
    }
    Unload();
}
