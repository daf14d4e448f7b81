#pragma once
// Stand-ins for the windows the upload dialogs open by name and that other
// parts of the program provide: the website builder with its hidden labels
// and tip panel, the crop dialog, the upload preparation and the
// picture-space manager. Each fixture's part of a modal display is its
// runModal(); InstallUploadModalHook routes the modal displays to them.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>

#include "picspace/TurnedPicture.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/TipPanel.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

namespace uploadfixtures {

inline const QString kBuilder = QStringLiteral("frm网店官网");
inline const QString kBatch = QStringLiteral("frm上传特定");
inline const QString kPrompt = QStringLiteral("frm上传截屏提示");
inline const QString kCrop = QStringLiteral("frm图像剪裁");
inline const QString kPrepare = QStringLiteral("frm图像压缩");
inline const QString kManager = QStringLiteral("frmMyUploadFiles");

// A fixture's part of a modal display; its result is the dialog code.
class ModalFixture {
public:
    virtual ~ModalFixture() = default;
    virtual int runModal() = 0;
};

inline QLabel* hiddenLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->hide();
    return label;
}

// The website builder: the hidden labels the upload dialogs exchange through,
// its tip panel and the two controls the panel is placed by.
class BuilderFixture : public Form {
public:
    BuilderFixture() : Form(kBuilder)
    {
        setClientSizeTwips(15360, 10680);
        for (const char* name : {"labWidth", "labHeight", "labAddWatermark", "labCutFileName", "labRotation",
                                 "labZipPicPath", "labUploadWatermarkBorder", "labFileSN"})
            hiddenLabel(this, name);
        hiddenLabel(this, "labUploadJM", QStringLiteral("0"));
        picTools = new QWidget(this);
        picTools->setObjectName(QStringLiteral("picTools"));
        placeTwips(picTools, 0, 600, 15360, 600);
        picToolsFrame = new QWidget(this);
        picToolsFrame->setObjectName(QStringLiteral("picToolsFrame"));
        placeTwips(picToolsFrame, 300, 0, 9000, 600);
        picOpeMsg = new TipPanel(this, GetUserSetting, SetUserSetting);
        placeTwips(picOpeMsg, 0, 0, 6000, 1500);
        picOpeMsg->hide();
    }
    QString text(const char* name) const { return control<QLabel>(QString::fromUtf8(name))->text(); }
    void setText(const char* name, const QString& value) { control<QLabel>(QString::fromUtf8(name))->setText(value); }

    // The builder's upload command of a picture module, without the domain
    // check: the module's size and album handed over, then the window shown.
    void cmdUploadAreaPic_Click(int index)
    {
        const QString ruleA = QStringLiteral(
            "说明：您可以上传 6 张图片,6张图片在此区域连续滚动显示,若上传的图片多于6张则滚动显示最后上传的6张。若上传的图像大于100×40(像素)，则上传时会弹出操作界面让您选择缩小和剪载成100×40(像素)的图像。");
        const QString ruleB = QStringLiteral(
            "说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。若上传的图像大于350×210(像素)，则上传时会弹出操作界面让您选择缩小和剪载成350×210(像素)的图像。");
        struct Module {
            const char* width;
            const char* height;
            const char* title;
            QString info;
        };
        const Module modules[] = {
            {"1500", "600", "网店官网六图滚动", QStringLiteral("网店官网六图滚动\r\r") + ruleA},
            {"5250", "3150", "网店官网三图滚动", QStringLiteral("网店官网三图滚动设置\r\r") + ruleB},
            {"1500", "1500", "网店官网十图滚动",
             QStringLiteral("上传文件到相册[网店官网十图滚动](若上传的图片多于10张则显示最后上传的10张)。")},
        };
        const Module& m = modules[index];
        setText("labWidth", QString::fromUtf8(m.width));
        setText("labHeight", QString::fromUtf8(m.height));
        setText("labAddWatermark", QStringLiteral("1"));
        Forms::load(kBatch);
        const QString title = QString::fromUtf8(m.title);
        const QString caption = QStringLiteral("上传到相册 [") + title + QStringLiteral("]");
        Forms::find<QLabel>(kBatch, QStringLiteral("labWebDir"))->setText(QStringLiteral("dadivir") + title);
        Forms::find<QLabel>(kBatch, QStringLiteral("labDirInfo"))->setText(caption);
        Forms::find<QLabel>(kBatch, QStringLiteral("labUploadToAlbum"))->setText(caption);
        Forms::find<QLabel>(kBatch, QStringLiteral("labUploadInfo"))->setText(m.info);
        Forms::showModal(kBatch);
    }

    QWidget* picTools;
    QWidget* picToolsFrame;
    TipPanel* picOpeMsg;
};

// The crop dialog: with `confirm` it writes a JPEG of the frame's size to
// item 5 and sets item 1, otherwise it closes as a cancel does. It records
// the request and the size of the picture the caller's imgSize held.
class CropFixture : public Form, public ModalFixture {
public:
    CropFixture() : Form(kCrop) {}
    static inline bool confirm = true;
    static inline QList<QStringList> requests;
    static inline QList<QSize> callerPictures;
    static void reset()
    {
        confirm = true;
        requests.clear();
        callerPictures.clear();
    }
    // The window whose hidden imgSize holds the picture, by the caller code of item 0.
    static QString callerForm(const QString& code)
    {
        static const QHash<QString, QString> forms = {
            {QStringLiteral("0"), QStringLiteral("frm网店图片设置")},
            {QStringLiteral("1"), QStringLiteral("frmHot图片设置")},
            {QStringLiteral("2"), QStringLiteral("frm走马灯图片设置")},
            {QStringLiteral("3"), QStringLiteral("frm上传宝贝图片")},
            {QStringLiteral("7"), kBatch},
        };
        return forms.value(code);
    }
    int runModal() override
    {
        requests << CutPicArgs;
        auto* size = Forms::find<ImageControl>(callerForm(CutPicArgs.value(0)), QStringLiteral("imgSize"));
        callerPictures << (size ? size->Picture().size() : QSize());
        if (!confirm)
            return 0;
        QImage framed(CutPicArgs.value(2).toInt(), CutPicArgs.value(3).toInt(), QImage::Format_RGB32);
        framed.fill(qRgb(30, 140, 60));
        for (int y = 0; y < framed.height() / 2; ++y)
            for (int x = 0; x < framed.width() / 2; ++x)
                framed.setPixel(x, y, qRgb(220, 0, 0));
        if (framed.save(CutPicArgs.value(5), "JPG", 95))
            CutPicArgs[1] = QStringLiteral("1");
        return 1;
    }
};

// The upload preparation: writes temp.jpg in the member's folder from the
// builder's labZipPicPath turned by its labRotation, or nothing with `writeNothing`.
class PrepareFixture : public Form, public ModalFixture {
public:
    PrepareFixture() : Form(kPrepare) {}
    static inline bool writeNothing = false;
    static inline QList<QStringList> requests;  // rotation, path, watermark flag
    static void reset()
    {
        writeNothing = false;
        requests.clear();
    }
    int runModal() override
    {
        auto label = [](const char* name) {
            auto* l = Forms::find<QLabel>(kBuilder, QString::fromUtf8(name));
            return l ? l->text() : QString();
        };
        requests << QStringList{label("labRotation"), label("labZipPicPath"), label("labUploadWatermarkBorder")};
        if (!writeNothing)
            WriteTurnedPicture(label("labZipPicPath"), label("labRotation").toInt(),
                               Paths::resolve(UserDataPath, QStringLiteral("temp.jpg")), TurnedFileFormat::Jpeg);
        return 0;
    }
};

// The picture-space manager: records the mode it was opened in.
class ManagerFixture : public Form, public ModalFixture {
public:
    ManagerFixture() : Form(kManager) {}
    static inline QStringList modes;
    int runModal() override
    {
        modes << PickPictureArgs.value(0);
        return 0;
    }
};

inline void RegisterUploadFixtures()
{
    Forms::registerForm(kBuilder, [] { return new BuilderFixture; });
    Forms::registerForm(kCrop, [] { return new CropFixture; });
    Forms::registerForm(kPrepare, [] { return new PrepareFixture; });
    Forms::registerForm(kManager, [] { return new ManagerFixture; });
    CropFixture::reset();
    PrepareFixture::reset();
    ManagerFixture::modes.clear();
}

// Routes every modal display: fixtures run their part, any other form goes
// to `other` (the test's own handling of the window under test and prompts).
inline void InstallUploadModalHook(std::function<int(Form&)> other)
{
    Forms::setModalHook([other](Form& form) {
        if (auto* fixture = dynamic_cast<ModalFixture*>(&form))
            return fixture->runModal();
        return other ? other(form) : 0;
    });
}

}  // namespace uploadfixtures
