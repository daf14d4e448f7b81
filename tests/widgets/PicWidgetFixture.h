#pragma once
// The picture widget dialogs against the stand-in on loopback, the test acting
// as the shop-page editor that opens them: it writes the six DialogArgs items
// and the preview pages, sets DialogResult to 0 and shows the dialog modally
// by name. The size prompt and the crop dialog are fixtures under their names:
// the prompt takes the choice the test set, the crop writes a JPEG of the
// frame's size to CutPicArgs item 5 and sets item 1, or cancels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>

#include <functional>
#include <memory>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/Members.h"
#include "localservice/Seed.h"
#include "localservice/Server.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/ShellForms.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"
#include "store/ServiceCall.h"
#include "widgets/PicWidgetDialog.h"
#include "widgets/WidgetsForms.h"

class PicWidgetServiceTest : public StandInTest {
protected:
    enum class PromptChoice { Crop, CropCancelled, ScaleToFill, Cancel };

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        ResetPictureSpace();
        ResetDialogExchange();
        LogInDemoMember(*server);

        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterShellForms();
        RegisterWidgetsForms();
        Forms::registerForm(QStringLiteral("frm图片尺寸设置"), [] { return new Form(QStringLiteral("frm图片尺寸设置")); });
        Forms::registerForm(QStringLiteral("frm图像剪裁"), [] { return new Form(QStringLiteral("frm图像剪裁")); });
        Forms::setModalHook([this](Form& f) { return onModal(f); });
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        server->stop();
        Http::setTimeouts({});
        ResetDialogExchange();
        ResetPictureSpace();
        FileDialog::clear();
        StandInTest::TearDown();
    }

    // The editor's side of the exchange: items 0 to 4 (hot: 0 to 3) as given,
    // the preview pages written, then the dialog shown modally; `script` runs
    // while it is open. Returns the dialog code.
    int openAsEditor(PicWidgetKind kind, const QStringList& items, std::function<void(PicWidgetDialog&)> script)
    {
        const PicWidgetMembers& m = MembersOf(kind);
        ReDimArgs(DialogArgs, 6);
        for (int i = 0; i < items.size() && i < 6; ++i)
            DialogArgs[i] = items.at(i);
        const PicWidgetLists lists = ReadWidgetLists(kind, DialogArgs);
        const QString box = QString::number(m.box);
        const std::optional<PreviewSize> fit =
            FitPreview(AreaWidthText(kind, lists), AreaHeightText(kind, lists), m.box);
        for (int i = 0; i < m.slots; ++i)
            CreatePicViewHtml(lists.pictures.value(i), box, box, fit ? fit->width : QString(),
                              fit ? fit->height : QString(), kSlotBackground, PicWidgetDialog::previewPage(i));
        DialogResult = 0;
        dialogScript = std::move(script);
        return Forms::showModal(QString::fromUtf8(m.formName));
    }

    // A picture file below the data root.
    QString picture(const QString& name, int width, int height, const char* format = nullptr,
                    QColor colour = Qt::darkCyan)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, format ? format : QFileInfo(name).suffix().toUpper().toLatin1().constData()));
        return path;
    }
    // A file of exactly `bytes` bytes (its content is no picture).
    QString sizedFile(const QString& name, qint64 bytes)
    {
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, QByteArray(bytes, 'x'));
        return path;
    }

    // The member chooses `path` for slot i; the prompt, if it opens, takes `choice`.
    void choose(PicWidgetDialog& d, int slot, const QString& path, PromptChoice choice = PromptChoice::Crop)
    {
        promptChoice = choice;
        FileDialog::queueAnswer(path);
        d.cmdSearchPic[slot]->click();
    }

    // UploadFile03 calls the stand-in received.
    int uploadCalls() { return int(server->requestLog().of(QStringLiteral("UploadFile03")).size()); }

    static QString emptyList(int n) { return QString(QStringLiteral("{,}")).repeated(n); }

    int onModal(Form& f)
    {
        const QString name = f.formName();
        if (name == QStringLiteral("frm图片尺寸设置")) {
            promptArgs.append(CutPicArgs);
            switch (promptChoice) {
            case PromptChoice::Crop:
            case PromptChoice::CropCancelled:
                Forms::showModal(QStringLiteral("frm图像剪裁"));
                break;
            case PromptChoice::ScaleToFill:
                while (CutPicArgs.size() < 7)
                    CutPicArgs.append(QString());
                CutPicArgs[6] = QStringLiteral("2");
                break;
            case PromptChoice::Cancel:
                break;
            }
            f.Unload();
            return 0;
        }
        if (name == QStringLiteral("frm图像剪裁")) {
            // The crop takes its picture from the caller's imgSize.
            const QString caller = callerForm(CutPicArgs.value(0));
            auto* img = Forms::find<ImageControl>(caller, QStringLiteral("imgSize"));
            cropSourceSizes.append(img ? img->Picture().size() : QSize());
            if (promptChoice == PromptChoice::Crop) {
                QImage framed(CutPicArgs.value(2).toInt(), CutPicArgs.value(3).toInt(), QImage::Format_RGB32);
                framed.fill(cropColour);
                EXPECT_TRUE(framed.save(CutPicArgs.value(5), "JPG", 95));
                CutPicArgs[1] = QStringLiteral("1");
            }
            f.Unload();
            return 0;
        }
        if (formScript) {
            f.show();
            auto script = std::move(formScript);
            formScript = nullptr;
            script(f);
            return 0;
        }
        if (dialogScript) {
            auto* d = dynamic_cast<PicWidgetDialog*>(&f);
            EXPECT_NE(d, nullptr) << name.toStdString();
            if (d) {
                d->show();
                auto script = std::move(dialogScript);
                dialogScript = nullptr;
                script(*d);
            }
        }
        return 0;
    }

    static QString callerForm(const QString& code)
    {
        for (PicWidgetKind k : {PicWidgetKind::ShopPictures, PicWidgetKind::Marquee, PicWidgetKind::Hot})
            if (code == QLatin1String(MembersOf(k).cutCaller))
                return QString::fromUtf8(MembersOf(k).formName);
        return {};
    }

    std::function<void(PicWidgetDialog&)> dialogScript;
    std::function<void(Form&)> formScript;  // any other window the test opens
    PromptChoice promptChoice = PromptChoice::Crop;
    QList<QStringList> promptArgs;
    QList<QSize> cropSourceSizes;
    QColor cropColour = Qt::red;
};

// The same with the real web engine behind every view the windows make.
class PicWidgetEngineServiceTest : public PicWidgetServiceTest {
protected:
    void SetUp() override
    {
        PicWidgetServiceTest::SetUp();
        WebView::setBackend(WebView::Backend::Engine);
    }
    void TearDown() override
    {
        PicWidgetServiceTest::TearDown();
        WebView::setBackend(WebView::Backend::Headless);
    }
};
