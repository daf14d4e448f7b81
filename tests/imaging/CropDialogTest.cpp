// The crop dialog driven through its real widgets on the offscreen platform,
// opened through the registry as its openers open it, with fixture openers
// holding a hidden imgSize; and the picture-size prompts in front of it.
#include "imaging/ImagingForms.h"
#include "imaging/SizePrompt.h"
#include "imaging/frm图像剪裁.h"
#include "imaging/frm更换前景图提示.h"
#include "imaging/RotationCanvas.h"
#include "imaging/SaveJPG.h"
#include "imaging/cDIBSection.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Slider.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WaitPanel.h"
#include "platform/system/Paths.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "JpegFiles.h"
#include "TestSupport.h"

namespace {

// Each pair of these colours differs by far more than the tolerance of close() in at least one
// channel, so a wrong quadrant cannot pass as JPEG loss.
const QRgb kTopLeft = qRgb(220, 30, 30);
const QRgb kTopRight = qRgb(30, 170, 40);
const QRgb kBottomLeft = qRgb(30, 40, 200);
const QRgb kBottomRight = qRgb(230, 200, 20);
const QRgb kWhite = qRgb(255, 255, 255);

// The quadrants of a picture as shown: top-left, top-right, bottom-left, bottom-right.
struct Quadrants {
    QRgb tl, tr, bl, br;
};
const Quadrants kUnturned{kTopLeft, kTopRight, kBottomLeft, kBottomRight};
// A turn to the right brings the old bottom left to the top left and the old top left to the top
// right.
const Quadrants kTurnedRight{kBottomLeft, kTopLeft, kBottomRight, kTopRight};
const Quadrants kTurnedLeft{kTopRight, kBottomRight, kTopLeft, kBottomLeft};

QImage quadrantPicture(int w, int h)
{
    // With odd sides the halves are rounded down, so the extra column goes to the right and the
    // extra row to the bottom.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight));
    return image;
}

// The opener fixture: a window holding the chosen picture in a hidden imgSize.
QImage g_openerPicture;

class OpenerFixture : public Form {
public:
    explicit OpenerFixture(const QString& name) : Form(name)
    {
        auto* imgSize = new ImageControl(this, "imgSize");
        // The picture is taken when the form is built, so g_openerPicture has to be set before
        // request() loads the opener.
        imgSize->setPicture(g_openerPicture);
        imgSize->hide();
    }
};

// The picture's place on the canvas in twips, as worked out from the rules by hand.
struct Placed {
    // Doubles, because centring gives half twips such as 1222.5; rounding is left to the
    // conversion to pixels.
    double left, top, width, height;
};

// The colour the JPEG shows at (x, y) for a picture placed at `p` on the canvas
// of a frame at `frameLeft`, `frameTop` twips; none within 3 pixels of an edge.
std::optional<QRgb> expectedAt(const Placed& p, double frameLeft, double frameTop, const Quadrants& q, int x,
                               int y, int outW, int outH)
{
    // Moves the JPEG's point onto the canvas, where the picture's place is known. At 15 twips to
    // the pixel the default frame starts at (178, 82) and kLoaded covers 53 to 803 across, so its
    // middle column 428 is x = 250 in the JPEG.
    const int cx = Twips::toPixels(frameLeft) + x;
    const int cy = Twips::toPixels(frameTop) + y;
    const int l = Twips::toPixels(p.left), t = Twips::toPixels(p.top);
    // Position and size are converted separately, so the picture keeps its full pixel size
    // wherever its corner is rounded to.
    const int r = l + Twips::toPixels(p.width), b = t + Twips::toPixels(p.height);
    const int mx = l + (r - l) / 2, my = t + (b - t) / 2;
    // Near an edge, rounding and the blur of JPEG can move or mix the colours, so nothing is
    // expected there.
    auto near = [](int v, int edge) { return std::abs(v - edge) < 3; };
    if (x < 3 || y < 3 || x >= outW - 3 || y >= outH - 3)
        return std::nullopt;
    for (int e : {l, r, mx})
        if (near(cx, e))
            return std::nullopt;
    for (int e : {t, b, my})
        if (near(cy, e))
            return std::nullopt;
    // Right and bottom are exclusive. Whatever the picture leaves free shows the white canvas.
    if (cx < l || cx >= r || cy < t || cy >= b)
        return kWhite;
    return cy < my ? (cx < mx ? q.tl : q.tr) : (cx < mx ? q.bl : q.br);
}

bool close(QRgb a, QRgb b, int tolerance = 10)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Compares the picture with the expectation on a grid of sample points; the
// number of points that differ.
int mismatches(const QImage& picture, const Placed& p, double frameLeft, double frameTop, const Quadrants& q,
               int* checked = nullptr)
{
    // Points without an expectation count in neither number. A picture without pixels gives 0
    // mismatches, so the caller shows by its size or through `checked` that something was
    // compared.
    int bad = 0, seen = 0;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7) {
            const auto want = expectedAt(p, frameLeft, frameTop, q, x, y, picture.width(), picture.height());
            if (!want)
                continue;
            ++seen;
            if (!close(picture.pixel(x, y), *want)) {
                // Only the first five points are reported one by one, which keeps a wholly
                // misplaced picture from flooding the log; the returned number still counts them
                // all.
                if (bad < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " got " << std::hex << picture.pixel(x, y)
                                  << " want " << *want;
                ++bad;
            }
        }
    if (checked)
        *checked = seen;
    return bad;
}

// A test sets the picture, fills CutPicArgs with request(), plays the dialog in openCrop() and
// then reads the file at `target` and the answer in CutPicArgs[1]. All of that is global state,
// hence the resets before and after each test.
class CropDialogTest : public DataRootTest {
protected:
    void SetUp() override
    {
        // The base comes first because dataPath() below needs its root, and the form registry is
        // reset before anything is registered in it.
        DataRootTest::SetUp();
        Forms::resetForTests();
        RegisterImagingForms();
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        ASSERT_TRUE(QDir().mkpath(UserDataPath + QStringLiteral("/temp")));
        source = UserDataPath + QStringLiteral("/photo.bmp");
        target = UserDataPath + QStringLiteral("/temp/picview1.jpg");
        // Needs `source`, which is set just above, as the picture is also written there.
        setPicture(quadrantPicture(1200, 800));
        // The codes 0 to 11 have openers. The name is captured by value, because the factory runs
        // only later, when a request loads the form.
        for (int code = 0; code <= 11; ++code) {
            const QString name = CropOpenerForm(code);
            Forms::registerForm(name, [name] { return new OpenerFixture(name); });
        }
    }
    void TearDown() override
    {
        Forms::resetForTests();
        // Dropped so that the next test does not inherit this picture.
        g_openerPicture = QImage();
        DataRootTest::TearDown();
    }

    void setPicture(const QImage& picture)
    {
        // The picture goes to two places: the opener holds it for the dialog to show at loading,
        // and the file at `source` is read when the picture is first turned.
        g_openerPicture = picture;
        ASSERT_TRUE(picture.save(source, "BMP"));
    }

    // Fills the request as an opener does and loads the opener.
    void request(int code, const QString& w = QStringLiteral("500"), const QString& h = QStringLiteral("500"))
    {
        // The arguments are strings, as the openers pass them: caller code, answer, frame width
        // and height in pixels, source file and target file.
        ReDimArgs(CutPicArgs, 7);
        CutPicArgs[0] = QString::number(code);
        // The answer starts as "0". OK turns it into "1" after a successful write, while Cancel
        // and a failed write leave it.
        CutPicArgs[1] = QStringLiteral("0");
        CutPicArgs[2] = w;
        CutPicArgs[3] = h;
        CutPicArgs[4] = source;
        CutPicArgs[5] = target;
        const QString opener = CropOpenerForm(code);
        // A code without an opener, such as 12, gives an empty name, and then no form is loaded.
        if (!opener.isEmpty()) {
            ASSERT_NE(Forms::load(opener), nullptr);
        }
    }

    // Shows the crop dialog modally, as the openers do; `play` works the shown dialog.
    void openCrop(const std::function<void(frm图像剪裁&)>& play)
    {
        // The hook stands in for the modal loop: it gets the form, lets `play` work on it and
        // returns, so the test never blocks. Other forms shown modally get 0 at once.
        Forms::setModalHook([&](Form& form) {
            if (auto* crop = dynamic_cast<frm图像剪裁*>(&form)) {
                crop->show();
                // Clicks and visibility checks need a window that is really on the screen, so the
                // play waits for that.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(crop));
                play(*crop);
            }
            return 0;
        });
        Forms::showModal(QStringLiteral("frm图像剪裁"));
        // The hook holds references to this call's `play`, so it must not outlive the call.
        Forms::setModalHook({});
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

public:
    // Public, because the functions in the case tables reach these through a CropDialogTest
    // reference, and a derived test class may not touch protected members that way.
    QString source;
    QString target;
};

// The picture of the default request after loading: 11250 x 7500 twips,
// centred on the 12840 x 9945 canvas; the frame at (2670, 1222.5).
constexpr double kFrameLeft = 2670, kFrameTop = 1222.5;
// The 1200 x 800 picture is scaled until its height fills the 500 pixel frame: 500 * 15 = 7500
// high and 7500 * 1200 / 800 = 11250 wide. Centring gives (12840 - 11250) / 2 = 795 and (9945 -
// 7500) / 2 = 1222.5, and the frame's left is (12840 - 7500) / 2 = 2670.
const Placed kLoaded{795, 1222.5, 11250, 7500};

}  // namespace

TEST_F(CropDialogTest, OkWritesTheFramedPartAsJpeg)
{
    request(3);
    openCrop([&](frm图像剪裁& crop) {
        EXPECT_EQ(crop.size(), QSize(1024, 746));
        EXPECT_EQ(crop.shaCut->geometry(), QRect(178, 82, 500, 500));
        // A frame of 500 x 500 fits the work area, so there is nothing to scroll.
        EXPECT_FALSE(crop.scrW->isEnabled());
        EXPECT_FALSE(crop.scrH->isEnabled());
        EXPECT_EQ(crop.labImgW->text(), QStringLiteral("11250"));
        click(crop.cmdOK);
    });
    // A successful OK sets the answer and also unloads the dialog.
    EXPECT_EQ(CutPicArgs[1], QStringLiteral("1"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm图像剪裁")));
    const QImage jpeg = DecodeJpegFile(target);
    ASSERT_EQ(jpeg.size(), QSize(500, 500));
    // The quadrants meet at the middle.
    EXPECT_TRUE(close(jpeg.pixel(246, 246), kTopLeft));
    EXPECT_TRUE(close(jpeg.pixel(253, 246), kTopRight));
    EXPECT_TRUE(close(jpeg.pixel(246, 253), kBottomLeft));
    EXPECT_TRUE(close(jpeg.pixel(253, 253), kBottomRight));
    EXPECT_EQ(mismatches(jpeg, kLoaded, kFrameLeft, kFrameTop, kUnturned), 0);
}

TEST_F(CropDialogTest, EveryCommandMovesThePictureUnderTheFixedFrame)
{
    // The factor is a float widened to double, slightly more than 1.1, and two clicks apply it
    // twice: 11250 grows to about 13612.5.
    const double zoomed = double(1.1f) * double(1.1f);
    struct Case {
        const char* name;
        std::function<void(CropDialogTest&, frm图像剪裁&)> play;
        Placed placed;
        Quadrants quadrants;
    };
    const Case cases[] = {
        {"move right, down with 5 mm",
         [](CropDialogTest&, frm图像剪裁& c) {
             // The first click moves by the preset 2 mm, which is 113 twips; 5 mm is 283 and 30 mm
             // is 1701. The picture ends at 795 + 113 - 283 = 625 across and 1222.5 + 566 = 1788.5
             // down.
             click(c.imgRight);
             c.cobMoveStep->setCurrentText(QStringLiteral("5"));
             click(c.imgDown);
             click(c.imgDown);
             click(c.imgLeft);
         },
         {795 + 113 - 283, 1222.5 + 2 * 283, 11250, 7500}, kUnturned},
        {"move up",
         [](CropDialogTest&, frm图像剪裁& c) {
             // From the design step "2" four entries down the list: 30 mm.
             c.cobMoveStep->setFocus();
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(c.cobMoveStep, Qt::Key_Down);
             EXPECT_EQ(c.cobMoveStep->currentText(), QStringLiteral("30"));
             click(c.imgUp);
         },
         {795, 1222.5 - 1701, 11250, 7500}, kUnturned},
        {"drag",
         [](CropDialogTest&, frm图像剪裁& c) {
             // The picture is 750 x 500 pixels, so the press is at its centre. The expected place
             // has the centre under the pointer: 795 + 6375 - 5625 = 1545, which is 50 pixels to
             // the right, and likewise 20 pixels down. The release adds no further move.
             QTest::mousePress(c.imgPic, Qt::LeftButton, {}, QPoint(375, 250));
             EXPECT_EQ(c.imgPic->cursor().shape(), Qt::SizeAllCursor);
             QTest::mouseMove(c.imgPic, QPoint(425, 270));
             QTest::mouseRelease(c.imgPic, Qt::LeftButton, {}, QPoint(425, 270));
             EXPECT_FALSE(c.geometryModel().dragging());
         },
         {795 + 425 * 15 - 5625, 1222.5 + 270 * 15 - 3750, 11250, 7500}, kUnturned},
        {"zoom in twice",
         [](CropDialogTest&, frm图像剪裁& c) {
             // A zoom centres the picture on the canvas again, so its place follows from the new
             // size alone.
             click(c.imgZoomIn);
             click(c.imgZoomIn);
         },
         {(12840 - 11250 * zoomed) / 2, (9945 - 7500 * zoomed) / 2, 11250 * zoomed, 7500 * zoomed}, kUnturned},
        {"zoom out by 2",
         [](CropDialogTest&, frm图像剪裁& c) {
             // Zooming out divides by the step: 11250 / 2 = 5625. At 375 x 250 pixels the picture
             // no longer fills the frame, so white bands are compared as well.
             c.cobStep->setCurrentText(QStringLiteral("2"));
             click(c.imgZoomOut);
         },
         {(12840 - 5625) / 2.0, (9945 - 3750) / 2.0, 5625, 3750}, kUnturned},
        {"bad zoom factor keeps the size",
         [](CropDialogTest&, frm图像剪裁& c) {
             // The move is there to show what the refused factor still does: the size stays, but
             // the picture goes back to the centre, 795 and not 908.
             click(c.imgRight);
             c.cobStep->setCurrentText(QStringLiteral("x"));
             click(c.imgZoomIn);
         },
         {795, 1222.5, 11250, 7500}, kUnturned},
        {"slider to its end",
         [](CropDialogTest&, frm图像剪裁& c) {
             // The slider's end stands for twice the loaded size, 22500 x 15000, centred.
             c.sli1->setFocus();
             QTest::keyClick(c.sli1, Qt::Key_End);
         },
         {(12840 - 22500) / 2.0, (9945 - 15000) / 2.0, 22500, 15000}, kUnturned},
        {"fit",
         [](CropDialogTest&, frm图像剪裁& c) {
             // One step left puts the picture at 795 - 113 = 682. Fitting then stretches it to
             // exactly the frame, 7500 x 7500, without keeping its proportions, while labL goes on
             // showing the place from before.
             click(c.imgLeft);
             click(c.imgAutoFit);
             EXPECT_TRUE(c.imgNotAutoFit->isVisibleTo(&c));
             EXPECT_FALSE(c.imgAutoFit->isVisibleTo(&c));
             EXPECT_EQ(c.labL->text(), QStringLiteral("682"));
         },
         {kFrameLeft, kFrameTop, 7500, 7500}, kUnturned},
        {"fit and undo",
         [](CropDialogTest&, frm图像剪裁& c) {
             click(c.imgLeft);
             click(c.imgAutoFit);
             // Undo returns to the moved place and not to the centre, in whole twips, so the top
             // is 1222 instead of 1222.5.
             click(c.imgNotAutoFit);
         },
         {682, 1222, 11250, 7500}, kUnturned},
        {"right turn",
         [](CropDialogTest&, frm图像剪裁& c) {
             // A turn starts from the source at its natural size: 800 x 1200 pixels once turned,
             // or 12000 x 18000 twips, centred.
             click(c.cmdRight);
             EXPECT_EQ(c.TurnCount(), 1);
             EXPECT_EQ(c.labImgW->text(), QStringLiteral("12000"));
             EXPECT_EQ(c.labImgH->text(), QStringLiteral("18000"));
         },
         {(12840 - 12000) / 2.0, (9945 - 18000) / 2.0, 12000, 18000}, kTurnedRight},
        {"left turn after a zoom",
         [](CropDialogTest&, frm图像剪裁& c) {
             // The zoom does not survive the turn; the size is the same as for a turn straight
             // after loading.
             click(c.imgZoomIn);
             click(c.cmdLeft);
             EXPECT_EQ(c.TurnCount(), -1);
         },
         {(12840 - 12000) / 2.0, (9945 - 18000) / 2.0, 12000, 18000}, kTurnedLeft},
        {"four right turns",
         [](CropDialogTest&, frm图像剪裁& c) {
             // The count wraps to 0 after a full circle. The natural width of 18000 is then cut to
             // 15000, twice the frame's 7500, and the height follows: 12000 * 15000 / 18000 =
             // 10000.
             for (int i = 0; i < 4; ++i)
                 click(c.cmdRight);
             EXPECT_EQ(c.TurnCount(), 0);
         },
         // Reloaded at natural size, only limited to twice the frame.
         {(12840 - 15000) / 2.0, (9945 - 10000) / 2.0, 15000, 10000}, kUnturned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the file of the case before could pass for this one's result.
        QFile::remove(target);
        request(0);
        openCrop([&](frm图像剪裁& crop) {
            c.play(*this, crop);
            EXPECT_EQ(crop.shaCut->geometry(), QRect(178, 82, 500, 500));
            click(crop.cmdOK);
        });
        ASSERT_EQ(CutPicArgs[1], QStringLiteral("1"));
        const QImage jpeg = DecodeJpegFile(target);
        ASSERT_EQ(jpeg.size(), QSize(500, 500));
        int checked = 0;
        EXPECT_EQ(mismatches(jpeg, c.placed, kFrameLeft, kFrameTop, c.quadrants, &checked), 0);
        // A grid of step 7 has 72 x 72 = 5184 points on 500 x 500. This makes sure that enough of
        // them had an expectation.
        EXPECT_GT(checked, 3000);
    }
}

TEST_F(CropDialogTest, AFrameWiderThanTheWorkAreaScrollsWithTheCanvas)
{
    // The sign: 950 x 150 on a canvas 14310 twips wide.
    request(4, QStringLiteral("950"), QStringLiteral("150"));
    openCrop([&](frm图像剪裁& crop) {
        EXPECT_TRUE(crop.scrW->isEnabled());
        EXPECT_FALSE(crop.scrH->isEnabled());
        // The canvas is 14310 twips wide and the work area 12840, so 1470 remain to scroll.
        EXPECT_EQ(crop.scrW->Max(), 1470);
        // Three clicks on the track's right end page to the maximum.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(crop.scrW, Qt::LeftButton, {}, QPoint(crop.scrW->width() - 30, 8));
        EXPECT_EQ(crop.scrW->Value(), 1470);
        // At the maximum the canvas's right edge meets the right edge of the work area.
        EXPECT_EQ(crop.picPic->geometry().right() + 1, crop.picFrame->width());
        click(crop.cmdOK);
    });
    const QImage jpeg = DecodeJpegFile(target);
    // The whole frame is written although its 950 pixels are wider than the 856 of the work area:
    // what is scrolled out of view is not lost.
    ASSERT_EQ(jpeg.size(), QSize(950, 150));
    // 1200 x 800 fitted to the width: 14250 x 9500, centred.
    EXPECT_EQ(mismatches(jpeg, {30, 222.5, 14250, 9500}, 30, (9945 - 2250) / 2.0, kUnturned), 0);
}

TEST_F(CropDialogTest, APictureSmallerThanTheFrameLeavesWhiteBands)
{
    // 400 x 300 pixels are 6000 x 4500 twips, and a small picture is not enlarged. In the frame
    // that leaves bands of 50 pixels left and right and 100 above and below, where the first two
    // points lie.
    setPicture(quadrantPicture(400, 300));
    request(9);
    openCrop([&](frm图像剪裁& crop) { click(crop.cmdOK); });
    const QImage jpeg = DecodeJpegFile(target);
    ASSERT_EQ(jpeg.size(), QSize(500, 500));
    EXPECT_TRUE(close(jpeg.pixel(20, 250), kWhite));
    EXPECT_TRUE(close(jpeg.pixel(250, 50), kWhite));
    EXPECT_EQ(mismatches(jpeg, {3420, 2722.5, 6000, 4500}, kFrameLeft, kFrameTop, kUnturned), 0);
}

TEST_F(CropDialogTest, EveryCallerCodeFindsItsOpenersPicture)
{
    for (int code = 0; code <= 12; ++code) {
        SCOPED_TRACE(code);
        request(code);
        openCrop([&](frm图像剪裁& crop) { click(crop.cmdOK); });
        const QImage jpeg = DecodeJpegFile(target);
        ASSERT_EQ(jpeg.size(), QSize(500, 500));
        if (code == 12) {
            // No opener: the frame on an empty white canvas.
            EXPECT_TRUE(close(jpeg.pixel(100, 100), kWhite));
            EXPECT_TRUE(close(jpeg.pixel(400, 400), kWhite));
        } else {
            EXPECT_TRUE(close(jpeg.pixel(100, 100), kTopLeft));
        }
        // Unloaded so that a later code cannot find its picture in an opener left over from an
        // earlier one.
        Forms::unload(CropOpenerForm(code));
    }
}

TEST_F(CropDialogTest, ACodeThatIsNoNumberNamesNoOpener)
{
    for (const char* code : {"x", "", "-1", "3.5"}) {
        SCOPED_TRACE(code);
        // The opener of code 0 is loaded with its picture first and the code replaced afterwards.
        // A text read as 0 by mistake would therefore show the picture instead of white.
        request(0);
        CutPicArgs[0] = QString::fromUtf8(code);
        openCrop([&](frm图像剪裁& crop) { click(crop.cmdOK); });
        const QImage jpeg = DecodeJpegFile(target);
        ASSERT_EQ(jpeg.size(), QSize(500, 500));
        EXPECT_TRUE(close(jpeg.pixel(100, 100), kWhite));
    }
}

TEST_F(CropDialogTest, AnOpenerWithAPictureLabelIsReadToo)
{
    // Registered under the name of an opener the fixture already provides, so this form takes its
    // place. Its imgSize is a plain QLabel with a pixmap instead of an ImageControl.
    Forms::registerForm(QStringLiteral("frm商品设置"), [] {
        auto* form = new Form(QStringLiteral("frm商品设置"));
        auto* label = new QLabel(form);
        label->setObjectName(QStringLiteral("imgSize"));
        label->setPixmap(QPixmap::fromImage(quadrantPicture(1200, 800)));
        return form;
    });
    // Emptied so that the picture can come only from the label.
    g_openerPicture = QImage();
    request(9);
    openCrop([&](frm图像剪裁& crop) { click(crop.cmdOK); });
    EXPECT_EQ(mismatches(DecodeJpegFile(target), kLoaded, kFrameLeft, kFrameTop, kUnturned), 0);
}

TEST_F(CropDialogTest, PreviewShowsWhatOkWrites)
{
    request(0);
    QImage preview;
    openCrop([&](frm图像剪裁& crop) {
        click(crop.imgRight);
        click(crop.imgZoomIn);
        click(crop.imgView);
        // During a preview the frame and the picture give way to one control at the frame's place,
        // which shows the framed part.
        EXPECT_FALSE(crop.shaCut->isVisible());
        EXPECT_FALSE(crop.imgPic->isVisible());
        EXPECT_TRUE(crop.imgViewSelect->isVisible());
        EXPECT_TRUE(crop.imgCancelView->isVisible());
        EXPECT_EQ(crop.imgViewSelect->geometry(), QRect(178, 82, 500, 500));
        // Copied out of the dialog, which is gone once OK has been clicked.
        preview = crop.imgViewSelect->Picture();
        // The capture leaves no file behind while the preview is shown.
        EXPECT_FALSE(QFile::exists(frm图像剪裁::previewCapturePath()));
        // OK is clicked with the preview still on, so writing must work although the picture
        // itself is hidden.
        click(crop.cmdOK);
    });
    ASSERT_EQ(preview.size(), QSize(500, 500));
    const QImage jpeg = DecodeJpegFile(target);
    ASSERT_EQ(jpeg.size(), QSize(500, 500));
    for (int y = 3; y < 497; y += 11)
        for (int x = 3; x < 497; x += 11)
            ASSERT_TRUE(close(preview.pixel(x, y), jpeg.pixel(x, y))) << x << "," << y;

    // Starting and ending a preview changes nothing.
    request(0);
    openCrop([&](frm图像剪裁& crop) {
        const QRect before = crop.imgPic->geometry();
        click(crop.imgView);
        click(crop.imgCancelView);
        EXPECT_TRUE(crop.shaCut->isVisible());
        EXPECT_TRUE(crop.imgPic->isVisible());
        EXPECT_FALSE(crop.imgViewSelect->isVisible());
        EXPECT_TRUE(crop.imgView->isVisible());
        EXPECT_EQ(crop.imgPic->geometry(), before);
        click(crop.cmdCancel);
    });
}

TEST_F(CropDialogTest, CancelWritesNothingAndOkReplacesAnOldFile)
{
    request(0);
    openCrop([&](frm图像剪裁& crop) { click(crop.cmdCancel); });
    EXPECT_EQ(CutPicArgs[1], QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm图像剪裁")));

    // A file already at the target must neither block the write nor survive it.
    writeFileBytes(target, "old");
    request(0);
    openCrop([&](frm图像剪裁& crop) { click(crop.cmdOK); });
    EXPECT_EQ(CutPicArgs[1], QStringLiteral("1"));
    EXPECT_EQ(DecodeJpegFile(target).size(), QSize(500, 500));
}

TEST_F(CropDialogTest, AFailedWriteOrTurnKeepsTheOldStateAndSaysSo)
{
    struct Case {
        const char* name;
        std::function<void(CropDialogTest&)> spoil;
    };
    const Case writes[] = {
        {"no temp folder", [](CropDialogTest&) { QDir(::UserDataPath + "/temp").removeRecursively(); }},
        {"a folder at the target",
         [](CropDialogTest& t) {
             t.target = ::UserDataPath + "/temp/folder.jpg";
             QDir().mkpath(t.target);
         }},
    };
    for (const Case& c : writes) {
        SCOPED_TRACE(c.name);
        // The spoiling runs before request(), because it may change `target`, which the request
        // passes on.
        c.spoil(*this);
        const QByteArray before = readFileBytes(target);
        MsgBox::clear();
        request(0);
        bool stillOpen = false;
        openCrop([&](frm图像剪裁& crop) {
            click(crop.cmdOK);
            stillOpen = Forms::isLoaded(QStringLiteral("frm图像剪裁"));
            // A failed OK leaves the dialog open for another try, so the test has to close it
            // itself.
            click(crop.cmdCancel);
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(CutPicArgs[1], QStringLiteral("0"));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试..."));
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
        EXPECT_EQ(readFileBytes(target), before);
        // Puts back the folder the first case removed, for the cases that follow.
        QDir().mkpath(UserDataPath + "/temp");
    }

    // A frame too large to render is refused the same way, not attempted.
    target = UserDataPath + QStringLiteral("/temp/picview1.jpg");
    MsgBox::clear();
    // At 50000 pixels wide the frame gets the same refusal: one message, the answer still "0" and
    // no file.
    request(0, QStringLiteral("50000"), QStringLiteral("500"));
    openCrop([&](frm图像剪裁& crop) {
        click(crop.cmdOK);
        click(crop.cmdCancel);
    });
    EXPECT_EQ(CutPicArgs[1], QStringLiteral("0"));
    EXPECT_EQ(MsgBox::shown().size(), 1);
    EXPECT_FALSE(QFile::exists(target));

    // A first turn whose source file is gone keeps the count and the picture,
    // and the next one, once the file is back, reads it.
    MsgBox::clear();
    request(0);
    const QByteArray sourceBytes = readFileBytes(source);
    openCrop([&](frm图像剪裁& crop) {
        // Moves the picture off its centred place, so that a failed turn which still recentred it
        // would show in the geometry.
        click(crop.imgLeft);
        const QRect before = crop.imgPic->geometry();
        const QImage shown = crop.imgPic->Picture();
        QFile::remove(source);
        click(crop.cmdRight);
        EXPECT_EQ(crop.TurnCount(), 0);
        EXPECT_EQ(crop.imgPic->geometry(), before);
        EXPECT_EQ(crop.imgPic->Picture(), shown);
        // The failed turn must also give the button back and take the waiting panel away, or the
        // dialog could not be used further.
        EXPECT_TRUE(crop.cmdRight->isEnabled());
        EXPECT_FALSE(crop.picWaiting->isVisible());
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("错误:抱歉！遇到意外错误，请您稍后再试..."));
        writeFileBytes(source, sourceBytes);
        click(crop.cmdRight);
        EXPECT_EQ(crop.TurnCount(), 1);
        click(crop.cmdOK);
    });
    // Still one message: the second turn succeeded without any.
    EXPECT_EQ(MsgBox::shown().size(), 1);
    // The turned picture is centred at (12840 - 12000) / 2 = 420, so the earlier step to the left
    // is gone.
    EXPECT_EQ(mismatches(DecodeJpegFile(target), {420, (9945 - 18000) / 2.0, 12000, 18000}, kFrameLeft, kFrameTop,
                         kTurnedRight),
              0);
}

namespace {

// A picture whose every pixel differs from its neighbours, so that any pixel
// out of place shows.
QImage grainPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed start value gives the same picture on each run. The product wraps at 32 bits, which
    // is well defined for unsigned numbers.
    uint32_t noise = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Red and green come from the high bytes, as the low bits of such a generator repeat
            // quickly. Blue depends on the place alone, stepping by 7 across and 3 down, so
            // neighbours differ even where the noise agrees.
            image.setPixel(x, y, qRgb(int(noise >> 24), int((noise >> 16) & 0xFF), (x * 7 + y * 3) & 0xFF));
        }
    return image;
}

// What the dialog showed after a turn when every turn read the source file
// again: the file decoded into a fresh canvas and turned from there.
QImage turnedFromFile(const QString& file, int count)
{
    RotationCanvas canvas;
    // The steps depend on each other, so the first failure ends the chain with a null image, which
    // the caller asserts against. A negative count turns to the left.
    if (!canvas.LoadSource(file) || !canvas.ShowSourcePic() || !canvas.RotatePic(float(count * 90), 0x000000))
        return {};
    return canvas.Image();
}

}  // namespace

TEST_F(CropDialogTest, TurnsShowAndWriteWhatReadingTheFileForEveryTurnGave)
{
    // The turns clicked, each with the turn count it leads to.
    const std::pair<const char*, int> clicks[] = {{"right", 1}, {"right", 2}, {"right", 3}, {"right", 0},
                                                  {"left", -1}, {"left", -2}, {"right", -1}};
    // Odd sides and a single row are where a turn is most easily off by one pixel; the even 640 x
    // 480 is the plain case.
    for (const QSize size : {QSize(640, 480), QSize(641, 479), QSize(33, 1), QSize(7, 5), QSize(1201, 799)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        setPicture(grainPicture(size.width(), size.height()));
        // Decoded now, since the source file is deleted after the first turn.
        const QImage decoded = QImage(source).convertToFormat(QImage::Format_RGB32);
        QFile::remove(target);
        request(0);
        // The reference needs the file for every turn, so it reads this copy while the dialog has
        // to do without the original.
        const QString kept = source + QStringLiteral(".kept");
        QFile::remove(kept);
        ASSERT_TRUE(QFile::copy(source, kept));
        QByteArray written, expectedJpeg;
        openCrop([&](frm图像剪裁& crop) {
            for (const auto& [button, count] : clicks) {
                SCOPED_TRACE(testing::Message() << button << " to " << count);
                // Compared as std::string, because two char pointers would be compared by address.
                click(std::string(button) == "right" ? crop.cmdRight : crop.cmdLeft);
                ASSERT_EQ(crop.TurnCount(), count);
                const QImage today = turnedFromFile(kept, count);
                ASSERT_FALSE(today.isNull());
                EXPECT_EQ(crop.imgPic->Picture(), today);
                // Qt's own reader and turn give the same pixels.
                EXPECT_EQ(crop.imgPic->Picture(), decoded.transformed(QTransform().rotate(count * 90)));
                // The file is read at the first turn only: later turns show
                // the picture it held then.
                QFile::remove(source);
            }
            // What OK writes is what the frame covers of that picture: the
            // preview (the same capture OK writes) with today's picture in
            // place of the dialog's, written as OK writes it.
            const QImage ours = crop.imgPic->Picture();
            crop.imgPic->setPicture(turnedFromFile(kept, crop.TurnCount()));
            click(crop.imgView);
            cDIBSection capture;
            capture.CreateFromPicture(crop.imgViewSelect->Picture());
            ASSERT_FALSE(capture.isEmpty());
            const QString expectedFile = UserDataPath + QStringLiteral("/temp/expected.jpg");
            // Saved with the same last argument as the dialog's own write has to use, since the
            // two files are compared byte by byte.
            ASSERT_TRUE(SaveJPG(capture, expectedFile, 95));
            expectedJpeg = readFileBytes(expectedFile);
            click(crop.imgCancelView);
            crop.imgPic->setPicture(ours);
            click(crop.cmdOK);
        });
        written = readFileBytes(target);
        EXPECT_FALSE(written.isEmpty());
        // Equal bytes are a stricter test than close(): the same pixels through the same encoder
        // give the same file, so no tolerance is needed.
        EXPECT_EQ(written, expectedJpeg);
        QFile::remove(kept);
    }
}
