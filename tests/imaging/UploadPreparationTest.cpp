// The upload preparation: the JPEG it leaves for the batch upload, checked
// pixel by pixel against positions worked out by hand, with a fixture builder
// window holding the five request labels.
#include "imaging/ImagingForms.h"
#include "imaging/WaterMarkLabel.h"
#include "imaging/frm图像压缩.h"
#include "platform/forms/ImageControl.h"
#include "store/MemberContext.h"
#include "store/Scramble.h"

#include <QDir>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "JpegFiles.h"
#include "TestSupport.h"

namespace {

// Any two of these seven colours differ by more than 40 in at least one channel. boxOf searches
// with a tolerance of 40, so a new colour has to keep that distance or boxes will take in pixels
// that do not belong to them.
const QRgb kTopLeft = qRgb(220, 30, 30);
const QRgb kTopRight = qRgb(30, 170, 40);
const QRgb kBottomLeft = qRgb(30, 40, 200);
const QRgb kBottomRight = qRgb(230, 200, 20);
const QRgb kMark = qRgb(255, 0, 255);   // the text watermark's background
const QRgb kStamp = qRgb(0, 255, 255);  // the picture watermark
const QRgb kBand = qRgb(0, 0, 0);       // the border's band

QImage quadrantPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The halves split at w / 2 and h / 2 rounded down, so at width 601 the right half starts at x
    // = 300 and is one column wider.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight));
    return image;
}

// Compares channel by channel; the default tolerance of 10 absorbs the loss from JPEG coding.
bool close(QRgb a, QRgb b, int tolerance = 10)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The builder window's request labels, with their first values.
class BuilderFixture : public Form {
public:
    // Takes the builder window's form name, since the labels are looked up by form name and object
    // name together.
    BuilderFixture() : Form(QStringLiteral("frm网店官网"))
    {
        for (const auto& [name, value] : {std::pair{"labZipPicPath", ""}, std::pair{"labRotation", "0"},
                                          std::pair{"labUploadWatermarkBorder", "0"}, std::pair{"labZipPicWidth", ""},
                                          std::pair{"labZipPicHeight", ""}}) {
            // The form is the parent, so the labels are destroyed along with it.
            auto* label = new QLabel(QString::fromUtf8(value), this);
            label->setObjectName(QString::fromUtf8(name));
            label->hide();
        }
    }
};

// The bounding box of the pixels near a colour, or an empty rectangle.
QRect boxOf(const QImage& image, QRgb colour)
{
    // Starts as a null rectangle. Uniting a null rectangle with another yields the other, so the
    // first match becomes the box and later ones stretch it. A single stray pixel near the colour
    // would stretch it as well.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (close(image.pixel(x, y), colour, 40))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A settings row with every overlay off; tests switch on what they need.
QStringList plainFields()
{
    // The tests change fields by index: 0 is the text, 3 the style, 5 the background colour, 11
    // and 12 the text's position, 13 and 14 the picture's position, 17 the picture switch, 18 its
    // file extension and 19 the border switch. The order must therefore stay as it is. An empty
    // field 0 means no text watermark.
    return {QString(), QStringLiteral("Arial Black"), QStringLiteral("15"), QStringLiteral("常规"),
            QStringLiteral("16777215"), QString::number(0xFF00FF & 0xFF00FF), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("2"),
            QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QString(), QStringLiteral("0")};
}

class PreparationTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        Forms::resetForTests();
        RegisterImagingForms();
        // Registered under the real window's name, so the preparation finds these labels just as
        // it would find the builder's.
        Forms::registerForm(QStringLiteral("frm网店官网"), [] { return new BuilderFixture; });
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        ASSERT_TRUE(QDir().mkpath(UserDataPath));
        // Loaded before the tests run, because setLabel writes straight into the label it looks
        // up.
        ASSERT_NE(Forms::load(QStringLiteral("frm网店官网")), nullptr);
        // Only the default; tests that need a JPEG, a missing file or an empty path set another
        // source before calling prepare.
        source = UserDataPath + QStringLiteral("/photo.bmp");
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DataRootTest::TearDown();
    }

    void setLabel(const char* name, const QString& value)
    {
        // The name has to be one of the five labels of BuilderFixture, as the result is used
        // without a check.
        Forms::find<QLabel>(QStringLiteral("frm网店官网"), QString::fromUtf8(name))->setText(value);
    }

    // The stored settings, written as the record text by hand.
    void writeSettings(const QStringList& fields)
    {
        // The mark ends each field instead of separating them, so the last one has it too. Fields
        // a and b give "a</F>b</F><//R>UploadWaterMarkAndBorder<///T>".
        QString text;
        for (const QString& f : fields)
            text += f + QStringLiteral("</F>");
        text += QStringLiteral("<//R>UploadWaterMarkAndBorder<///T>");
        // The preparation reads the record in its encoded form, so the text must be encoded with
        // the same DataKey.
        writeFileBytes(UserDataPath + QStringLiteral("/wab.dat"), EncodeText(text, DataKey));
    }

    // Fills the request as the batch upload does and shows the window modally;
    // the timer's tick is called directly. Returns temp.jpg decoded.
    QImage prepare(const QImage& picture, const QString& rotation, bool overlays,
                   const std::function<void(frm图像压缩&)>& before = {})
    {
        // A null picture leaves the source file alone, so a test can supply its own file or none
        // at all.
        if (!picture.isNull()) {
            EXPECT_TRUE(picture.save(source, "BMP"));
        }
        setLabel("labZipPicPath", source);
        setLabel("labRotation", rotation);
        setLabel("labUploadWatermarkBorder", overlays ? QStringLiteral("1") : QStringLiteral("0"));
        Forms::setModalHook([&](Form& form) {
            auto* prep = dynamic_cast<frm图像压缩*>(&form);
            EXPECT_NE(prep, nullptr);
            if (prep) {
                prep->show();
                // Runs with the window shown but before the tick, while its labels can still be
                // inspected.
                if (before)
                    before(*prep);
                // Calling the tick directly spares the test from waiting for the timer and fixes
                // the moment at which the work happens.
                prep->Timer1_Timer();
            }
            return 0;
        });
        Forms::showModal(QStringLiteral("frm图像压缩"));
        Forms::setModalHook({});
        // The preparation has to close and unload itself; nothing here does it on its behalf.
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm图像压缩")));
        // Gives a null image when no temp.jpg was left, which the test for unreadable pictures
        // relies on.
        return DecodeJpegFile(UserDataPath + QStringLiteral("/temp.jpg"));
    }

    QString source;
};

// The colours expected in the four quarters of the finished JPEG, after any turn.
struct Quadrants {
    QRgb tl, tr, bl, br;
};

void expectQuadrants(const QImage& jpeg, QPoint meet, const Quadrants& q)
{
    // Keeps the samples three pixels clear of seams and edges, where JPEG mixes colours. For
    // 600x400 meeting at (300, 200) the inner samples lie at x 296 and 303, y 196 and 203.
    const int m = 3;
    EXPECT_TRUE(close(jpeg.pixel(meet.x() - m - 1, meet.y() - m - 1), q.tl));
    EXPECT_TRUE(close(jpeg.pixel(meet.x() + m, meet.y() - m - 1), q.tr));
    EXPECT_TRUE(close(jpeg.pixel(meet.x() - m - 1, meet.y() + m), q.bl));
    EXPECT_TRUE(close(jpeg.pixel(meet.x() + m, meet.y() + m), q.br));
    // The corners show that each quarter reaches the edge of the picture, where the samples around
    // the seam only fix its position.
    EXPECT_TRUE(close(jpeg.pixel(m, m), q.tl));
    EXPECT_TRUE(close(jpeg.pixel(jpeg.width() - 1 - m, m), q.tr));
    EXPECT_TRUE(close(jpeg.pixel(m, jpeg.height() - 1 - m), q.bl));
    EXPECT_TRUE(close(jpeg.pixel(jpeg.width() - 1 - m, jpeg.height() - 1 - m), q.br));
}

const Quadrants kUnturned{kTopLeft, kTopRight, kBottomLeft, kBottomRight};

}  // namespace

TEST_F(PreparationTest, PicturesAreFittedToALongSideOf600Pixels)
{
    const struct {
        // The longer side is brought down to 600 and the other follows in proportion: 300x900
        // becomes 200x600. For 601x100 the height works out at 99.8 and rounds to 100. Smaller
        // pictures such as 500x500 are not enlarged.
        QSize in, out;
    } cases[] = {{{1200, 800}, {600, 400}}, {{300, 900}, {200, 600}}, {{500, 500}, {500, 500}},
                 {{900, 900}, {600, 600}},  {{601, 100}, {600, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.width() << "x" << c.in.height());
        // Overlays are asked for, but this test stores no settings, so the bare quadrants must
        // come through.
        const QImage jpeg = prepare(quadrantPicture(c.in.width(), c.in.height()), QStringLiteral("0"), true);
        ASSERT_EQ(jpeg.size(), c.out);
        if (c.out.height() > 20)
            expectQuadrants(jpeg, {c.out.width() / 2, c.out.height() / 2}, kUnturned);
    }
}

// A camera photo is fitted from its JPEG as any picture is, turned or not, and
// with an explicit size in twips (the photo is read at its box's size).
TEST_F(PreparationTest, JpegPhotosLargerThanTheirBoxAreFittedAndTurned)
{
    // Set before prepare is called with a null picture, which then leaves this JPEG as the source.
    source = UserDataPath + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(quadrantPicture(2400, 1600).save(source, "JPEG", 95));
    const struct {
        const char* rotation;
        // Empty values select the ordinary fit to 600 pixels. At 15 twips to a pixel, 4500 twips
        // are 300 pixels, and the 3:2 photo has to fill that square.
        QString width, height;
        QSize out;
        Quadrants q;
    } cases[] = {{"0", {}, {}, {600, 400}, kUnturned},
                 {"1", {}, {}, {400, 600}, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
                 {"0", QStringLiteral("4500"), QStringLiteral("4500"), {300, 300}, kUnturned}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.out.width() << "x" << c.out.height());
        // The labels keep their text between calls, so both are written every round, even when
        // empty.
        setLabel("labZipPicWidth", c.width);
        setLabel("labZipPicHeight", c.height);
        const QImage jpeg = prepare(QImage(), QString::fromLatin1(c.rotation), false);
        ASSERT_EQ(jpeg.size(), c.out);
        expectQuadrants(jpeg, {c.out.width() / 2, c.out.height() / 2}, c.q);
    }
}

TEST_F(PreparationTest, QuarterTurnsTurnClockwiseForPositiveCounts)
{
    // Listed as top left, top right, bottom left, bottom right. In a clockwise quarter turn the
    // old bottom left arrives at the top left and the old top left at the top right.
    const Quadrants right{kBottomLeft, kTopLeft, kBottomRight, kTopRight};
    const Quadrants left{kTopRight, kBottomRight, kTopLeft, kBottomLeft};
    const Quadrants half{kBottomRight, kBottomLeft, kTopRight, kTopLeft};
    const struct {
        // Counts quarter turns, and whole rounds cancel out: -3 gives the same picture as 1, and 3
        // the same as -1.
        const char* rotation;
        // Odd counts exchange the sides, so the 600x400 result becomes 400x600; half turns keep
        // it.
        QSize size;
        Quadrants q;
    } cases[] = {{"1", {400, 600}, right}, {"-3", {400, 600}, right}, {"-1", {400, 600}, left},
                 {"3", {400, 600}, left},  {"2", {600, 400}, half},   {"-2", {600, 400}, half}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        const QImage jpeg = prepare(quadrantPicture(1200, 800), QString::fromUtf8(c.rotation), false);
        ASSERT_EQ(jpeg.size(), c.size);
        expectQuadrants(jpeg, {c.size.width() / 2, c.size.height() / 2}, c.q);
    }
}

TEST_F(PreparationTest, TheTextWatermarkIsPlacedByItsOwnSize)
{
    const struct {
        // As the checks below show, 0, 1 and 2 mean left, centre and right here, and top, middle
        // and bottom for the vertical field.
        const char* level;
        const char* vertical;
        const char* rotation;
        std::function<void(QRect box, QSize picture)> check;
    } cases[] = {
        {"2", "2", "0",
         [](QRect b, QSize p) {
             // QRect::right() is the last column inside the box, hence the + 1. With a 20-pixel
             // margin in a picture 600 wide, the box ends at 580.
             EXPECT_NEAR(b.right() + 1, p.width() - 20, 1);
             EXPECT_NEAR(b.bottom() + 1, p.height() - 20, 1);
         }},
        {"0", "0", "0",
         [](QRect b, QSize) {
             EXPECT_NEAR(b.left(), 20, 1);
             EXPECT_NEAR(b.top(), 20, 1);
         }},
        {"1", "1", "0",
         [](QRect b, QSize p) {
             EXPECT_NEAR(b.center().x(), p.width() / 2, 2);
             EXPECT_NEAR(b.center().y(), p.height() / 2, 2);
         }},
        {"2", "2", "1",
         [](QRect b, QSize p) {
             // Laid upright after the turn, in the turned picture's corner.
             EXPECT_EQ(p, QSize(400, 600));
             // The text is wider than it is high. Had it been turned along with the picture, the
             // box would be the other way round.
             EXPECT_GT(b.width(), b.height());
             EXPECT_NEAR(b.right() + 1, p.width() - 20, 1);
             EXPECT_NEAR(b.bottom() + 1, p.height() - 20, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << c.vertical << " turn " << c.rotation);
        QStringList f = plainFields();
        f[0] = QStringLiteral("www.example");
        // Magenta reads the same with red and blue exchanged, so the check does not depend on the
        // byte order of stored colours.
        f[5] = QString::number(0xFF00FF);  // magenta background, painted
        f[4] = QStringLiteral("0");
        f[6] = QStringLiteral("0");
        f[11] = QString::fromUtf8(c.level);
        f[12] = QString::fromUtf8(c.vertical);
        writeSettings(f);
        // Filled by the callback while the window still exists. The box found in the JPEG is then
        // compared with the label that was laid on it.
        QSize labelSize;
        const QImage jpeg = prepare(quadrantPicture(1200, 800), QString::fromUtf8(c.rotation), true,
                                    [&](frm图像压缩& p) { labelSize = p.labWaterMark->size(); });
        ASSERT_FALSE(jpeg.isNull());
        const QRect box = boxOf(jpeg, kMark);
        // An empty box would make the position checks below meaningless, so the test stops here.
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(box.width(), labelSize.width(), 2);
        EXPECT_NEAR(box.height(), labelSize.height(), 2);
        c.check(box, jpeg.size());
    }
}

TEST_F(PreparationTest, ThePictureWatermarkIsPlacedAndClipped)
{
    // Smaller than the pictures in both directions and filled with one colour, so its visible part
    // can be measured with boxOf.
    QImage stamp(40, 30, QImage::Format_RGB32);
    stamp.fill(kStamp);
    ASSERT_TRUE(stamp.save(UserDataPath + QStringLiteral("/watermark.bmp"), "BMP"));
    const struct {
        QSize picture;
        const char *level, *vertical;
        // Worked out from the 40x30 stamp and a margin of 20: in a 600x400 result the lower left
        // case starts at y = 400 - 20 - 30 = 350 and the centred one at (280, 185). In the 50x40
        // picture only 30x20 pixels remain beyond the margin, so the stamp is cut to that.
        QRect expected;  // visible part in the JPEG
    } cases[] = {
        {{1200, 800}, "0", "2", {20, 400 - 20 - 30, 40, 30}},
        {{1200, 800}, "1", "1", {280, 185, 40, 30}},
        {{1200, 800}, "2", "0", {600 - 20 - 40, 20, 40, 30}},
        {{50, 40}, "0", "0", {20, 20, 30, 20}},  // larger than what is left of the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << c.vertical << " " << c.picture.width());
        QStringList f = plainFields();
        f[13] = QString::fromUtf8(c.level);
        f[14] = QString::fromUtf8(c.vertical);
        f[17] = QStringLiteral("1");
        // The extension completes the file name watermark.bmp written above.
        f[18] = QStringLiteral("bmp");
        writeSettings(f);
        const QImage jpeg = prepare(quadrantPicture(c.picture.width(), c.picture.height()), QStringLiteral("0"), true);
        // Pictures that already fit within 600x600 keep their size, as 50x40 does; the others here
        // are 1200x800 and come out as 600x400.
        ASSERT_EQ(jpeg.size(), c.picture.boundedTo(QSize(600, 600)) == c.picture && c.picture.width() <= 600
                                   ? c.picture
                                   : QSize(600, 400));
        const QRect box = boxOf(jpeg, kStamp);
        // Edges within the JPEG's colour blur.
        EXPECT_NEAR(box.left(), c.expected.left(), 2);
        EXPECT_NEAR(box.top(), c.expected.top(), 2);
        EXPECT_NEAR(box.right(), c.expected.right(), 2);
        EXPECT_NEAR(box.bottom(), c.expected.bottom(), 2);
    }
}

TEST_F(PreparationTest, TheBorderCoversThePictureAndTurnsWithItOnce)
{
    // A frame 40 of 400 pixels high at the top, see-through in the middle.
    QImage border(400, 400, QImage::Format_ARGB32);
    border.fill(Qt::transparent);
    // The painter is a temporary and ends with this statement, so it has let go of the image
    // before the image is saved.
    QPainter(&border).fillRect(0, 0, 400, 40, QColor(kBand));
    // Qt's own GIF support only reads, so the first save can fail. PNG data is then stored under
    // the .gif name, which works as long as the reader goes by the contents.
    ASSERT_TRUE(border.save(UserDataPath + QStringLiteral("/border.gif"), "GIF") ||
                border.save(UserDataPath + QStringLiteral("/border.gif"), "PNG"));
    QStringList f = plainFields();
    f[19] = QStringLiteral("1");
    writeSettings(f);

    QImage jpeg = prepare(quadrantPicture(1200, 800), QStringLiteral("0"), true);
    ASSERT_EQ(jpeg.size(), QSize(600, 400));
    // Stretched: the band is 40/400 of the height.
    EXPECT_TRUE(close(jpeg.pixel(300, 10), kBand));
    EXPECT_TRUE(close(jpeg.pixel(300, 35), kBand));
    // The band fills rows 0 to 39 of the 400, so row 35 is still inside it and row 45 already
    // shows the photo.
    EXPECT_TRUE(close(jpeg.pixel(100, 45), kTopLeft));
    EXPECT_TRUE(close(jpeg.pixel(100, 300), kBottomLeft));

    // After a quarter turn the band fills columns 360 to 399. A border left unturned would blacken
    // (300, 10), and one turned twice would blacken (10, 590), so the samples below rule out both.
    jpeg = prepare(quadrantPicture(1200, 800), QStringLiteral("1"), true);
    ASSERT_EQ(jpeg.size(), QSize(400, 600));
    // Turned clockwise: the band is on the right, and nowhere else.
    EXPECT_TRUE(close(jpeg.pixel(390, 300), kBand));
    EXPECT_TRUE(close(jpeg.pixel(365, 300), kBand));
    EXPECT_TRUE(close(jpeg.pixel(300, 10), kTopLeft));
    EXPECT_TRUE(close(jpeg.pixel(10, 150), kBottomLeft));
    EXPECT_TRUE(close(jpeg.pixel(10, 590), kBottomRight));
}

TEST_F(PreparationTest, OverlaysOnlyWhenAskedAndStoredAndTheirFilesThere)
{
    // The same stored settings serve the first two calls, so only the request label makes the
    // difference between them.
    QStringList f = plainFields();
    f[0] = QStringLiteral("www.example");
    f[4] = QStringLiteral("0");
    f[5] = QString::number(0xFF00FF);
    f[17] = QStringLiteral("1");
    f[18] = QStringLiteral("gif");  // no such file
    f[19] = QStringLiteral("1");    // no border.gif either
    writeSettings(f);
    // Not asked for: nothing laid.
    QImage jpeg = prepare(quadrantPicture(1200, 800), QStringLiteral("0"), false);
    EXPECT_TRUE(boxOf(jpeg, kMark).isEmpty());
    // Asked: the text only, the missing pictures left out.
    jpeg = prepare(quadrantPicture(1200, 800), QStringLiteral("0"), true);
    EXPECT_FALSE(boxOf(jpeg, kMark).isEmpty());
    // The watermark ends 20 pixels from the right and bottom edges, so the corner sample at (596,
    // 396) still shows the photo.
    expectQuadrants(jpeg, {300, 200}, kUnturned);
    // A stored text of "null" is a text.
    f[0] = QStringLiteral("null");
    // The settings are stored anew, since prepare does not write them.
    writeSettings(f);
    jpeg = prepare(quadrantPicture(1200, 800), QStringLiteral("0"), true);
    EXPECT_FALSE(boxOf(jpeg, kMark).isEmpty());
    // No settings at all.
    QFile::remove(UserDataPath + QStringLiteral("/wab.dat"));
    jpeg = prepare(quadrantPicture(1200, 800), QStringLiteral("0"), true);
    // The request still asks for overlays, but without stored settings the photo must come out
    // bare and at its normal size.
    EXPECT_TRUE(boxOf(jpeg, kMark).isEmpty());
    EXPECT_EQ(jpeg.size(), QSize(600, 400));
}

TEST_F(PreparationTest, TheStyleNamesGiveTheLabelsBoldAndItalic)
{
    const struct {
        const char* style;
        bool bold, italic;
    } cases[] = {{"常规", false, false}, {"斜体", false, true}, {"粗体", true, false}, {"粗斜体", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        QStringList f = plainFields();
        f[0] = QStringLiteral("text");
        f[3] = QString::fromUtf8(c.style);
        writeSettings(f);
        // The checks run inside the callback, as the label is gone once prepare returns. The JPEG
        // itself does not matter here.
        prepare(quadrantPicture(120, 80), QStringLiteral("0"), true, [&](frm图像压缩& p) {
            EXPECT_EQ(p.labWaterMark->font().bold(), c.bold);
            EXPECT_EQ(p.labWaterMark->font().italic(), c.italic);
            // The size field of plainFields holds 15, and 15 points at 96 dots per inch are 15 *
            // 96 / 72 = 20 pixels.
            EXPECT_EQ(p.labWaterMark->font().pixelSize(), 20);
        });
    }
}

TEST_F(PreparationTest, AnUnreadablePictureLeavesNoTempJpg)
{
    const QString temp = UserDataPath + QStringLiteral("/temp.jpg");
    // Three ways to have no picture: no path at all, a path without a file, and a file that has
    // the BMP signature but no valid contents.
    for (const char* path : {"", "missing.bmp", "notapicture.bmp"}) {
        SCOPED_TRACE(path);
        writeFileBytes(UserDataPath + QStringLiteral("/notapicture.bmp"), "BM not really");
        // Put back each round, so the test proves that the old result is removed and not merely
        // that no new one appears. A stale temp.jpg could otherwise be uploaded in place of the
        // picture asked for.
        writeFileBytes(temp, "an older picture");
        source = *path ? UserDataPath + QStringLiteral("/") + QString::fromUtf8(path) : QString();
        const QImage jpeg = prepare(QImage(), QStringLiteral("1"), true);
        EXPECT_TRUE(jpeg.isNull());
        EXPECT_FALSE(QFile::exists(temp));
    }
    // Without the builder's labels there is no request at all.
    Forms::unload(QStringLiteral("frm网店官网"));
    // Unloading alone is not enough, as a registered form could be created again when it is looked
    // up.
    Forms::unregisterForm(QStringLiteral("frm网店官网"));
    writeFileBytes(temp, "an older picture");
    // prepare cannot be used here, because it writes to labels that no longer exist.
    Forms::setModalHook([](Form& form) {
        if (auto* p = dynamic_cast<frm图像压缩*>(&form))
            p->Timer1_Timer();
        return 0;
    });
    Forms::showModal(QStringLiteral("frm图像压缩"));
    Forms::setModalHook({});
    // The old file has to go even when there is no request to read.
    EXPECT_FALSE(QFile::exists(temp));
}
