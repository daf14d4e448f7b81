// The marquee dialog in the real web engine: slot previews of pictures in the
// stand-in's picture space, a chosen local picture after the refresh, and a
// second crop for the same slot, read back from grabs of the slot boxes.
// Set VELMORA_GRAB_DIR to keep a picture of the dialog there.
#include <QFrame>
#include <QMessageBox>
#include <QTest>

#include "PicWidgetFixture.h"
#include "platform/web/EngineWebView.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"
#include "widgets/WidgetSettingsFiles.h"
#include "EngineScript.h"

namespace {

// Runs the picture widget dialogs with engine-drawn slot pages and judges them by painted pixels
// rather than by page text. Pictures of one flat colour go to the service first, and their
// addresses are handed to openAsEditor, whose lambda plays the member while the dialog is open.
// For each slot under test the lambda waits for that colour at the middle of its box, then leaves
// through cmdExit. A colour matches when no channel is off by more than the tolerance, because
// JPEG is lossy and a stored colour can come back slightly changed.
bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PicWidgetEngineTest : public PicWidgetEngineServiceTest {
protected:
    // A picture of one colour uploaded into "wwwshop"; its address.
    QString uploaded(const QString& name, QColor colour)
    {
        const QString path = picture(name, 60, 30, "JPG", colour);
        const UploadAnswer a =
            ReadUploadAnswer(UploadPicture03(path, "wwwshop", "0", "", "engine"), StampAnswer::FirstItem);
        // EXPECT rather than ASSERT: gtest's fatal assertions work only in functions that return
        // void, and this one returns the address.
        EXPECT_TRUE(a.ok);
        return PictureSpaceAddress(a.folder, a.fileName).value_or(QString());
    }

    // The colour at the middle of the slot's box, once the page shows `colour` there.
    static bool shows(PicWidgetDialog& d, int slot, QColor colour)
    {
        // The engine paints in its own time, so one grab could still hold an earlier frame. The
        // condition is passed as a lambda that takes a fresh grab at each call, with kEnginePageMs
        // as the limit.
        return HoldsOncePainted(
            d.picPic[slot],
            [&] {
                const QImage g = d.picPic[slot]->grab().toImage();
                // The null test comes first because a null image has no pixel to read.
                return !g.isNull() && near(g.pixel(g.width() / 2, g.height() / 2), colour.rgb());
            },
            kEnginePageMs);
    }
};

TEST_F(PicWidgetEngineTest, SlotsShowTheirPicturesAndAChosenPictureAfterTheRefresh)
{
    QStringList pictures = SplitText(emptyList(10), "{,}");
    pictures[0] = uploaded("red.jpg", QColor(220, 30, 30));
    pictures[1] = uploaded("blue.jpg", QColor(30, 40, 220));
    const QString ten = emptyList(10);
    // 400 × 300 is larger than the 300 × 150 area, so choosing it brings up the prompt that offers
    // the crop. White is far from both crop colours used below, so the uncropped picture could not
    // pass for the crop.
    const QString big = picture("big.jpg", 400, 300, "JPG", Qt::white);

    openAsEditor(PicWidgetKind::Marquee, {"1,", "0,0,0,300,150,", JoinList(pictures, "{,}"), ten, ten},
                 [&](PicWidgetDialog& d) {
                     EXPECT_TRUE(shows(d, 0, QColor(220, 30, 30)));
                     EXPECT_TRUE(shows(d, 1, QColor(30, 40, 220)));
                     // The page's corner sits at the box's corner: the background, not the view's frame.
                     const QImage corner = d.picPic[0]->grab().toImage();
                     // The tolerance is 6 here because the background is itself light: a white
                     // pixel is only 20 away from red 0xEB (235) and would pass with the default
                     // 24.
                     EXPECT_TRUE(near(corner.pixel(0, 0), qRgb(0xEB, 0xE9, 0xEE), 6)) << std::hex << corner.pixel(0, 0);
                     // Views of slots never scrolled into sight are not made.
                     auto* last = qobject_cast<EngineWebView*>(d.webPic.at(9));
                     ASSERT_NE(last, nullptr);
                     EXPECT_FALSE(last->hasEngineView());

                     // The colour is set before choose, since the crop is made while the file is
                     // being chosen.
                     cropColour = QColor(40, 200, 60);
                     choose(d, 2, big, PromptChoice::Crop);
                     EXPECT_TRUE(shows(d, 2, cropColour));
                     // Slot 2 is cropped again in another colour. A view still holding the first
                     // crop would show red 40 where 240 is expected, so a stale picture cannot
                     // pass.
                     cropColour = QColor(240, 200, 30);
                     choose(d, 2, big, PromptChoice::Crop);
                     EXPECT_TRUE(shows(d, 2, cropColour));  // the same file name, the new picture

                     const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
                     if (!grabDir.isEmpty()) {
                         EXPECT_TRUE(d.grab().save(grabDir + QStringLiteral("/marquee-dialog.png")));
                     }
                     d.cmdExit->click();
                 });
}

TEST_F(PicWidgetEngineTest, ShopAndHotPreviewsShowTheirPicturesInTheirBoxes)
{
    const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    const QColor colours[] = {QColor(220, 30, 30), QColor(30, 40, 220), QColor(40, 170, 60)};
    QStringList addresses;
    for (int i = 0; i < 3; ++i)
        addresses << uploaded(QStringLiteral("c%1.jpg").arg(i), colours[i]);

    struct Case {
        PicWidgetKind kind;
        QString header;  // the area size list
        const char* grab;
    };
    const Case cases[] = {
        {PicWidgetKind::ShopPictures, "0,0,0,950,200,", "shop-pictures-dialog.png"},
        {PicWidgetKind::Hot, "x,120,160,", "hot-pictures-dialog.png"},
    };
    // The two kinds lay out their lists differently, so the loop builds the lists by kind and then
    // checks the same three slots in each dialog.
    for (const Case& c : cases) {
        const PicWidgetMembers& m = MembersOf(c.kind);
        SCOPED_TRACE(m.formName);
        QStringList pictures = SplitText(emptyList(m.slots), "{,}");
        // Only the first three of the kind's slots get a picture; the others stay empty, so the
        // list keeps the length the dialog expects.
        for (int i = 0; i < 3; ++i)
            pictures[i] = addresses.at(i);
        QStringList links = SplitText(emptyList(m.slots), "{,}");
        links[0] = QStringLiteral("http://shop.example/item1");
        const QString list = JoinList(pictures, "{,}");
        // Hot takes four items and starts with the area list, while the shop pictures have a
        // further "1," in front. The picture list is therefore item 1 for Hot and item 2 for the
        // other.
        const QStringList items = c.kind == PicWidgetKind::Hot
                                      ? QStringList{c.header, list, JoinList(links, "{,}"), emptyList(m.slots)}
                                      : QStringList{"1,", c.header, list, JoinList(links, "{,}"), emptyList(m.slots)};
        openAsEditor(c.kind, items, [&](PicWidgetDialog& d) {
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(shows(d, i, colours[i])) << i;
            if (!grabDir.isEmpty()) {
                EXPECT_TRUE(d.grab().save(grabDir + QLatin1Char('/') + QLatin1String(c.grab)));
            }
            d.cmdExit->click();
        });
    }
    if (!grabDir.isEmpty()) {
        // The failure message as the commit shows it.
        QMessageBox box(QMessageBox::Information, QString(), UploadFailureLine(2) + UploadFailureLine(6));
        MsgBox::prepare(box, QString());
        // Shown with show(), not exec(), so that the test goes on to grab the box; the box goes
        // away at the end of this block.
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(box.grab().save(grabDir + QStringLiteral("/upload-failure-message.png")));
    }
}

// The dialog opens with empty lists, so the red and the blue can only come from the file that
// cmdOpen reads.
TEST_F(PicWidgetEngineTest, AnOpenedSettingsFileShowsItsPictures)
{
    const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    const QColor red(220, 30, 30), blue(30, 40, 220);
    QStringList pictures = SplitText(emptyList(10), "{,}");
    pictures[0] = uploaded("red.jpg", red);
    pictures[1] = uploaded("blue.jpg", blue);
    QStringList links = SplitText(emptyList(10), "{,}");
    links[0] = QStringLiteral("http://shop.example/item1");
    QStringList tips = SplitText(emptyList(10), "{,}");
    tips[1] = QStringLiteral("新品上架");
    const QString file = dataPath("saved/block.zmd");
    // The folder is made first, since writing a file does not create the directories above it.
    QDir().mkpath(dataPath("saved"));
    ASSERT_TRUE(SaveDataFile(SettingsRecordText(SettingsFileKind::Marquee,
                                                {"1,", "0,0,0,300,150,", JoinList(pictures, "{,}"),
                                                 JoinList(links, "{,}"), JoinList(tips, "{,}")}),
                             file));

    openAsEditor(PicWidgetKind::Marquee, {"1,", "0,0,0,200,200,", emptyList(10), emptyList(10), emptyList(10)},
                 [&](PicWidgetDialog& d) {
                     // The slots' first pages drawn, so the opened file's pages come after them.
                     ASSERT_TRUE(ViewsPainted(&d, kEnginePageMs));
                     // The answer is queued before the click, because the file box is asked for
                     // during the click and takes its answer then.
                     FileDialog::queueAnswer(file);
                     d.cmdOpen->click();
                     EXPECT_TRUE(shows(d, 0, red));
                     EXPECT_TRUE(shows(d, 1, blue));
                     if (!grabDir.isEmpty()) {
                         EXPECT_TRUE(d.grab().save(grabDir + QStringLiteral("/marquee-after-open.png")));
                     }
                     d.cmdExit->click();
                 });

    if (!grabDir.isEmpty()) {
        ReDimArgs(DialogArgs, 3);
        // Three names and seven empty entries make up ten, and the codes below are filled in the
        // same way, so names and codes stay matched by position.
        DialogArgs[0] = QStringLiteral("鹊语客服{,}溪信售后{,}松声{,}") + emptyList(7);
        DialogArgs[1] = QStringLiteral("<a target=\"_blank\" href=\"http://chatb.example.test/msg?uid=shop\"><img src=\"chat-b.gif\"></a>{,}"
                                       "<a href=\"http://chata.example.test/message?uin=10001\">\r\n<img src=\"chat-a.gif\"></a>{,}"
                                       "<a href=\"http://chatc.example.test/hi?id=shop\">SS</a>{,}") +
                        emptyList(7);
        auto* im = Forms::load(QStringLiteral("frmIMSet"));
        ASSERT_NE(im, nullptr);
        im->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(im));
        EXPECT_TRUE(im->grab().save(grabDir + QStringLiteral("/im-dialog.png")));
        // The form was shown without a modal loop, so nothing in this block has closed it; it is
        // unloaded by name.
        Forms::unload(QStringLiteral("frmIMSet"));
    }
}

}  // namespace
