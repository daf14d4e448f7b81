// The designer's pictures in the real browser engine: writing text on a
// material background renders the area with the service's picture for the
// write-text tool, and a local foreground shows in the preview. With
// VELMORA_SCREENSHOT_DIR set it keeps pictures of the size prompt, the crop
// dialog, the notice and the material library opened from the designer.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AreaDesignerFixture.h"
#include "imaging/CaptureWindow.h"
#include "imaging/ImagingForms.h"
#include "imaging/SizePrompt.h"
#include "localservice/handlers/SignPages.h"
#include "store/ServiceCall.h"
#include "EngineScript.h"

namespace {

const QString kWriteTextTool = QStringLiteral("frm在图片上写字");

class WriteTextToolFixture : public Form {
public:
    WriteTextToolFixture() : Form(kWriteTextTool) {}
};

bool closeTo(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

void keepPicture(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    EXPECT_TRUE(ViewsPainted(w, kEnginePageMs));
    w->grab().save(QDir(dir).filePath(name));
}

class AreaPicturesEngineTest : public AreaDesignerTest {
protected:
    WebView::Backend backend() const override { return WebView::Backend::Engine; }
    void SetUp() override
    {
        AreaDesignerTest::SetUp();
        RegisterImagingForms();
        Forms::registerForm(kWriteTextTool, [] { return new WriteTextToolFixture; });
        SetUserSetting(32, QStringLiteral("3"));
        SetUserSetting(39, QStringLiteral("1"));
    }
};

// One test, so that the engine starts once for the whole file.
TEST_F(AreaPicturesEngineTest, TextOnAMaterialIsWrittenOnItsCaptureAndALocalForegroundShows)
{
    const QString material = QStringLiteral("http://") + ServiceHost(FixedHost::Static) + localservice::kDefaultSignPath;
    const QString foreground = picture(QStringLiteral("red.jpg"), 200, 100, Qt::red);
    const QString large = picture(QStringLiteral("large.jpg"), 1200, 800, Qt::darkGreen);
    open(0, [&](frm图片设置* f) {
        DialogParams[3] = material;
        f->labBJFlag->setText(QStringLiteral("3"));
        QImage captured;
        onModal = [&](Form& form) {
            if (form.formName() == QStringLiteral("frm网络截图"))
                return form.exec();
            if (form.formName() == kWriteTextTool) {
                captured.load(DialogArgs.value(3));
                return 0;
            }
            return 0;
        };
        f->cmdBJXZ->click();
        ASSERT_FALSE(captured.isNull());
        EXPECT_EQ(captured.size(), QSize(950, 150));
        // The service's picture: its band across the middle third.
        EXPECT_TRUE(closeTo(captured.pixelColor(475, 75), localservice::kDefaultSignBand, 16))
            << captured.pixelColor(475, 75).name().toStdString();
        EXPECT_TRUE(closeTo(captured.pixelColor(475, 20), localservice::kDefaultSignColour, 16));

        // A local foreground that fits: in the preview at its own size, at the
        // start of its row.
        FileDialog::queueAnswer(foreground);
        f->cmdSearchQJ->click();
        EXPECT_EQ(f->txtQJW->text(), QStringLiteral("200"));
        const auto centre = [&] {
            f->webView->evaluate(QStringLiteral("document.readyState"));
            const QImage shot = CaptureWindow(f->picView, false, 0, 0, f->picView->width(), f->picView->height());
            return shot.isNull() ? QColor() : shot.pixelColor(100, shot.height() / 2);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return closeTo(centre(), Qt::red, 40); }, 30000))
            << centre().name().toStdString();
        keepPicture(f, QStringLiteral("designer-local-foreground.png"));

        if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR"))
            return;
        // The prompts, the crop, the notice and the library over the designer.
        onModal = [&](Form& form) {
            form.show();
            if (auto* prompt = dynamic_cast<SizePrompt*>(&form)) {
                keepPicture(&form, QStringLiteral("prompt-%1.png").arg(form.formName()));
                if (form.formName() == QStringLiteral("frm背景图片设置")) {
                    prompt->firstChoice->setChecked(true);
                    prompt->cmdSelect_Click();
                }
                return 0;
            }
            keepPicture(&form, QStringLiteral("dialog-%1.png").arg(form.formName()));
            return 0;
        };
        FileDialog::queueAnswer(large);
        f->cmdSearchBJ->click();
        FileDialog::queueAnswer(large);
        f->cmdSearchQJ->click();
        SetUserSetting(39, QString());
        f->cmdSearchQJ->click();
        f->CmdBJSC->click();
        keepPicture(f, QStringLiteral("designer-after-library.png"));
    });
}

}  // namespace
