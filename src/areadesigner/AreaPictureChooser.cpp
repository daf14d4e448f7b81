/*
 * Carries an area's picture from the member's choice to the update run through shared lists:
 * DialogParams holds the area's size and the pictures, UploadList the upload rows, CutPicArgs and
 * DialogArgs the talk with the modal tools. A choice passes askPictureFile(), which also loads the
 * measuring control, then the comparison with the area and, where needed, the crop. Each tool's
 * answer is read from those lists or from a label after its window closes, so the slots have to be
 * filled before it opens.
 */
#include "areadesigner/AreaPictureChooser.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "areadesigner/AreaDesign.h"
#include "areadesigner/AreaPictures.h"
#include "areadesigner/AreaSiteMoves.h"
#include "platform/core/Numbers.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "site/DesignerPages.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

const QString kBuilder = QStringLiteral("frm网店官网");
const QString kMaterials = QStringLiteral("frm素材");


// Offers the crop of `path` to the area's size through `tool`; the cropped
// picture, or nothing when the member kept the whole one.
std::optional<QString> offerCrop(const QString& mode, const QString& tool, const QString& path, const QString& target)
{
    // Slot 1 is the answer and starts as "0"; slots 2 and 3 take the area's size, 4 the source and
    // 5 the target. The picture is taken from slot 5 again afterwards, so the path the tool leaves
    // there counts, not the one proposed.
    ReDimArgs(CutPicArgs, 7);
    CutPicArgs[0] = mode;
    CutPicArgs[1] = QStringLiteral("0");
    CutPicArgs[2] = DialogParams[1];
    CutPicArgs[3] = DialogParams[2];
    CutPicArgs[4] = path;
    CutPicArgs[5] = target;
    Forms::showModal(tool);
    // The list is shared with the tool, so its length is checked before slots 1 and 5 are read.
    if (CutPicArgs.size() > 5 && CutPicArgs[1] == QLatin1String("1"))
        return CutPicArgs[5];
    return std::nullopt;
}

}  // namespace

QString AreaPictureChooser::tempPicture(const QString& stem, int area)
{
    // Only the folder is looked up by any case: the picture's name is this
    // window's own, and looking it up when it is not there yet read the whole
    // temp folder on every choice.
    return Paths::resolve(UserDataPath, QStringLiteral("\\temp")) + QLatin1Char('/') + stem + QString::number(area) +
           QStringLiteral(".jpg");
}

namespace {
QString areaSizeRule(const QString& path, qint64 bytes) { return ChosenFileSizeRefusal(path.trimmed(), bytes); }
// Both roads apply the same size rule; the foreground road differs in letting .swf through as it
// is.
const PictureRoad kAreaBackground{"frm图片设置", "cmdSearchBJ", {.upload = true, .sizeRule = areaSizeRule, .sizeOnly = true}};
const PictureRoad kAreaForeground{"frm图片设置", "cmdSearchQJ",
                                  {.upload = true, .asIs = {QStringLiteral(".swf")}, .sizeRule = areaSizeRule, .sizeOnly = true}};
}  // namespace

QString AreaPictureChooser::askPictureFile(QLineEdit* box, const QString& filter, ChosenFile& rule)
{
    FileDialog::Request request;
    request.filter = filter;
    // Read whole at the choice: a file that cannot be shown is refused before
    // the box, the preview or the pending upload take it.
    const ChosenPicture chosen = ChoosePicture(filter == kForegroundFilter ? kAreaForeground : kAreaBackground, request);
    // A cancelled choice, a blank path and a picture the measuring control does not take all end
    // as an empty path, which both callers read as nothing chosen.
    if (!chosen.chosen())
        return {};
    const QString path = TrimBlanks(chosen.path);
    if (path.isEmpty())
        return {};
    if (!PutChosenPicture(m_measure, chosen))
        return {};
    // `rule` is set only here, on the way to a non-empty path, so callers test the path before
    // they use it.
    rule = ClassifyChosenFile(path, QFileInfo(path).size());
    box->setText(chosen.path);
    return path;
}

// The control measures in twips, 15 to a pixel: a width of 3000 gives 200. The value belongs to
// the picture loaded last, so it is read after askPictureFile() has succeeded.
int AreaPictureChooser::measuredWidth() const { return int(Numbers::roundHalfEven(m_measure->Width() / 15.0)); }

int AreaPictureChooser::measuredHeight() const { return int(Numbers::roundHalfEven(m_measure->Height() / 15.0)); }

std::optional<QString> AreaPictureChooser::chooseBackground(QLineEdit* box, int area)
{
    ChosenFile rule;
    const QString path = askPictureFile(box, kBackgroundFilter, rule);
    if (path.isEmpty())
        return std::nullopt;
    // The exchange is padded before its items are indexed, here and in the other roads that read
    // it.
    PadAreaExchange();
    QString picture = path;
    if (rule == ChosenFile::CompareWithArea) {
        // A picture of 300×100 for an area of 200×100 is offered for cropping, one of exactly
        // 200×100 is not. When the member declines the crop, `picture` stays the whole file.
        if (LargerThanArea(measuredWidth(), measuredHeight(), int(Numbers::val(DialogParams[1])),
                           int(Numbers::val(DialogParams[2])))) {
            if (const auto cropped = offerCrop(QStringLiteral("5"), QStringLiteral("frm背景图片设置"), path,
                                               tempPicture(QStringLiteral("shopb"), area)))
                picture = *cropped;
        }
    }
    // The preview item and the upload row must name the same picture, so both are written after
    // the crop is settled.
    DialogParams[3] = picture;
    UploadList[0][1] = picture;
    return picture;
}

std::optional<AreaPictureChooser::Foreground> AreaPictureChooser::chooseForeground(QLineEdit* box, int area)
{
    if (GetUserSetting(39).isEmpty()) {
        // Cleared first so that an answer left by an earlier dialog cannot pass for this one; a
        // result still 0 ends the choice before the file box opens.
        DialogResult = 0;
        Forms::showModal(QStringLiteral("frm更换前景图提示"));
        if (DialogResult == 0)
            return std::nullopt;
    }
    ChosenFile rule;
    const QString path = askPictureFile(box, kForegroundFilter, rule);
    if (path.isEmpty())
        return std::nullopt;
    Foreground out;
    out.type = ChosenExtension(path);
    out.flash = out.type == QLatin1String(".swf");
    out.writable = !out.flash && out.type != QLatin1String(".png");
    const bool gif = out.type == QLatin1String(".gif");
    int w = 0, h = 0;
    // A GIF is measured whatever the size rule says, because it is fitted by calculation instead
    // of cropped. For other files outside the comparison the size stays 0 and is not used.
    if (rule == ChosenFile::CompareWithArea || gif) {
        w = measuredWidth();
        h = measuredHeight();
    }
    PadAreaExchange();
    const int areaW = int(Numbers::val(DialogParams[1]));
    const int areaH = int(Numbers::val(DialogParams[2]));
    DialogParams[4] = path;
    // The area's own size is the starting value for items 5 and 6 and for the boxes; Flash files,
    // and pictures whose crop is declined, keep it in the boxes.
    DialogParams[5] = DialogParams[1];
    DialogParams[6] = DialogParams[2];
    UploadList[1][1] = path;
    out.boxWidth = DialogParams[1];
    out.boxHeight = DialogParams[2];
    if (gif) {
        const GifFit fit = FitGifToArea(w, h, areaW, areaH);
        // An empty fit item means the GIF needed no shrinking. A 100×50 GIF in a 200×100 area
        // leaves items 5 and 6 at 200 and 100, while the boxes show 100 and 50.
        if (!fit.item5.isEmpty())
            DialogParams[5] = fit.item5;
        if (!fit.item6.isEmpty())
            DialogParams[6] = fit.item6;
        out.boxWidth = QString::number(fit.width);
        out.boxHeight = QString::number(fit.height);
    } else if (rule == ChosenFile::CompareWithArea) {
        if (LargerThanArea(w, h, areaW, areaH)) {
            if (const auto cropped = offerCrop(QStringLiteral("6"), QStringLiteral("frm前景图片设置"), path,
                                               tempPicture(QStringLiteral("shopp"), area))) {
                DialogParams[4] = *cropped;
                UploadList[1][1] = *cropped;
                // Read from items 5 and 6 only after the crop tool has closed, so a size it put
                // there reaches the boxes.
                out.boxWidth = DialogParams[5];
                out.boxHeight = DialogParams[6];
            }
        } else {
            // A picture that fits shows its own size in the boxes; items 5 and 6 keep the area's.
            out.boxWidth = QString::number(w);
            out.boxHeight = QString::number(h);
        }
    }
    return out;
}

void AreaPictureChooser::materialLibrary(int area, bool foreground, QLabel* galleryUrl, QLabel* galleryFlag)
{
    const QString flag = foreground ? QStringLiteral("1") : QStringLiteral("0");
    // Set before the window opens, since the library takes its page from this label.
    galleryUrl->setText(MaterialGalleryUrl(area, foreground));
    // The library keeps the page it loaded with: another gallery needs a new window.
    if (galleryFlag->text() != flag) {
        Forms::unload(kMaterials);
        galleryFlag->setText(flag);
    }
    Forms::showModal(kMaterials);
}

bool AreaPictureChooser::writeText(const WriteText& w, QLabel* flag, QLabel* picture)
{
    PadAreaExchange();
    const WriteTextLayer layer = WriteTextLayerOf(w.foreground);
    // The label carries the layer to the tool and the answer back: it holds "0" or "1" until the
    // tool replaces it with "OK".
    flag->setText(layer.flag);
    picture->setText(DialogParams[layer.item]);
    ReDimArgs(DialogArgs, 5);
    if (!w.localFile) {
        // Not a local file: the picture as the area shows it, captured.
        const QSize size = WriteTextPageSize(w.foreground, int(Numbers::val(DialogParams[1])),
                                             int(Numbers::val(DialogParams[2])), w.boxWidth, w.boxHeight);
        const QString page = SitePagePath(QStringLiteral("webpic"));
        QFile::remove(page);
        QFile file(page);
        const QByteArray bytes = CodePage::encode(
            CreateCutPicHtml(DialogParams[layer.item], size.width(), size.height(), layer.mode, w.flashTransparent));
        // A page counts as written only when the write took every byte; otherwise the test below
        // stops before the renderer is opened.
        const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        file.close();
        DialogArgs[0] = page;
        DialogArgs[1] = QString::number(size.width());
        DialogArgs[2] = QString::number(size.height());
        // Emptied so that a path found here after the renderer closes is its capture and not an
        // older one.
        DialogArgs[3] = QString();
        // The renderer accepts only when it wrote its capture; without one the
        // tool would open on nothing.
        if (!written || Forms::showModal(QStringLiteral("frm网络截图")) != QDialog::Accepted ||
            TrimBlanks(DialogArgs.value(3)).isEmpty()) {
            MsgBox::show(Forms::kUnexpectedError, MsgBox::Icon::Information, MsgBox::kTitle);
            return false;
        }
    } else {
        DialogArgs[3] = picture->text();
    }
    Forms::showModal(QStringLiteral("frm在图片上写字"));
    // Anything but "OK" means no text was written, and the upload row keeps the picture it had.
    if (flag->text() != QLatin1String("OK"))
        return false;
    UploadList[layer.row][1] = DialogParams[layer.item];
    return true;
}

void AreaPictureChooser::markUploads(int area, const QString& category, bool background, bool foreground)
{
    PadAreaExchange();
    // Rows are brought to six cells because the marks below write columns up to 4.
    for (QStringList& row : UploadList)
        while (row.size() < 6)
            row << QString();
    const auto mark = [&](int row, bool chosen, const QString& stem, const QString& picture) {
        const AreaPictureUpload up = AreaPictureUploadFor(chosen, stem, area, category, picture);
        // The flag is written for both layers on each call, so a layer not chosen now loses an
        // earlier mark; its columns 2 to 4 stay as they were and count only beside a "1".
        UploadList[row][0] = up.flag;
        if (up.flag == QLatin1String("1")) {
            UploadList[row][2] = up.album;
            UploadList[row][3] = up.name;
            UploadList[row][4] = up.address;
        }
    };
    mark(0, background, QStringLiteral("shopb"), DialogParams[3]);
    mark(1, foreground, QStringLiteral("shopp"), DialogParams[4]);
}

void AreaPictureChooser::uploadAlbum(int index, int area, const QString& category)
{
    const AreaAlbumUpload up = AreaAlbumUploadFor(index, area, category);
    // A label that is not found is passed over silently.
    const auto setLabel = [](const QString& form, const char* name, const QString& text) {
        if (auto* l = Forms::find<QLabel>(form, QString::fromLatin1(name)))
            l->setText(text);
    };
    setLabel(kBuilder, "labWidth", up.width);
    setLabel(kBuilder, "labHeight", up.height);
    setLabel(kBuilder, "labAddWatermark", QStringLiteral("1"));
    const QString upload = QStringLiteral("frm上传特定");
    // The upload window is loaded before its labels are set, because they have to exist to be
    // found, and shown only once they are filled. If loading fails nothing opens, though the
    // builder's labels above have already changed.
    if (Forms::load(upload)) {
        setLabel(upload, "labWebDir", up.album);
        setLabel(upload, "labDirInfo", up.caption);
        setLabel(upload, "labUploadToAlbum", up.caption);
        setLabel(upload, "labUploadInfo", up.info);
        Forms::showModal(upload);
    }
}
