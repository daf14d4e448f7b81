// Replacing a file through the picture-space manager against the stand-in:
// the member logged in, the manager opened from the main window, an album
// opened in its tree and a tile's replace command clicked.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QTest>

#include "ManagerFixture.h"
#include "imaging/Picture.h"
#include "picspace/frm上传单个文件.h"
#include "picspace/frm上传截屏提示.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/TabStrip.h"
#include "store/RecordTable.h"

namespace {

// Draws a green picture with a red top-left quarter and returns it as JPEG data. The tests tell
// one chosen file from another by its size, so w and h matter more than the colours.
QByteArray jpegBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(30, 140, 60));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixel(x, y, qRgb(220, 0, 0));
    QByteArray bytes;
    // The buffer writes into bytes itself, so the encoded picture is complete there once save has
    // returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// Drives the replace dialog and its prompt from inside the modal hook: the manager's callback
// clicks a replace command, the hook runs again for the dialog, and onDialog acts as the member
// there.
class ManagerReplaceTest : public ManagerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it resets the forms and installs its own hook, which
        // the one below must then replace. onOtherModal is not consulted by this hook.
        ManagerTest::SetUp();
        FileDialog::clear();
        Forms::setModalHook([this](Form& f) {
            if (f.formName() == "frmMyUploadFiles" && onManager) {
                onManager(*qobject_cast<frmMyUploadFiles*>(&f));
            } else if (auto* dialog = dynamic_cast<frm上传单个文件*>(&f)) {
                // The hook runs in place of the modal display, so the dialog has to be shown here
                // before a test can click in it.
                dialog->show();
                if (onDialog)
                    onDialog(*dialog);
            } else if (auto* prompt = dynamic_cast<frm上传截屏提示*>(&f)) {
                // The prompt is answered at once with its box ticked and Yes clicked, so the
                // upload goes on. The count lets a test check how often it appeared.
                ++prompts;
                prompt->chkIKnow->setChecked(true);
                QTest::mouseClick(prompt->cmdYes, Qt::LeftButton);
            }
            // Other modal windows end here with 0, without any action on them.
            return 0;
        });
    }
    void TearDown() override
    {
        FileDialog::clear();
        ManagerTest::TearDown();
    }

    // Writes a JPEG of the given size below the data path and returns its path, ready for
    // FileDialog::queueAnswer. The path is fixed, so a second call in the same test overwrites the
    // first file.
    QString chosenFile(int w, int h)
    {
        const QString path = dataPath("pictures/chosen.jpg");
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, jpegBytes(w, h));
        return path;
    }
    // The stamp of the album in the member's album-list cache.
    QString cachedStamp(const QString& album)
    {
        // In the DirInfo table column 0 is the album's key and column 6 its stamp. The comparison
        // is exact in letter case, and an album without a row gives an empty string.
        for (const QStringList& row : ReadTable(Paths::resolve(UserDataPath, "data/F01.dat"), "DirInfo"))
            if (row.value(0) == album)
                return row.value(6);
        return {};
    }
    QString serviceStamp()
    {
        // The member's record is part of the state the service works on, so its mutex is held
        // while the stamp is read.
        QMutexLocker lock(&server->state().mutex());
        return localservice::FindMember(server->state(), "demo")->value(localservice::MemberField::AlbumStamp);
    }
    // The grid row of the address, or -1.
    static int gridRow(frmMyUploadFiles& m, const QString& address)
    {
        // Row 0 is the heading, so the search starts at 1; column 4 holds the address.
        for (int r = 1; r < m.grdFile->Rows(); ++r)
            if (m.grdFile->TextMatrix(r, 4) == address)
                return r;
        return -1;
    }

    // Set by a test just before it clicks a replace command and emptied right after, since the
    // lambdas capture locals of the manager's callback by reference.
    std::function<void(frm上传单个文件&)> onDialog;
    int prompts = 0;
};

TEST_F(ManagerReplaceTest, ATileTurnedAndReplacedShowsItsNewThumbnailAndTheListIsRefilled)
{
    login();
    const QString chosen = chosenFile(160, 80);
    QString sentAlbum;
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "网店装修素材");
        const int files = m.fileRowCount();
        ASSERT_GT(files, 0);
        const QString address = m.labURL[0]->text();
        const QString name = m.labFileName[0]->text();
        onDialog = [&](frm上传单个文件& d) {
            sentAlbum = d.labWebDir->text();
            // The dialog shows the name without its extension: for a .jpg file the last four
            // characters are added back before comparing.
            EXPECT_EQ(d.labFileName->text() + name.right(4), name);
            EXPECT_EQ(d.labWebPath->text(), address);
            EXPECT_EQ(d.imgView->Picture(), m.imgView[0]->Picture()) << "the dialog opens on the tile's picture";
            // The answer is queued before the click because the search command asks for the file
            // while the click is being handled.
            FileDialog::queueAnswer(chosen);
            QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
            // One turn to the right makes the chosen 160 x 80 picture 80 x 160, the size expected
            // on the service further down.
            QTest::mouseClick(d.cmdRight, Qt::LeftButton);
            QTest::mouseClick(d.cmdUploadFiles, Qt::LeftButton);
        };
        QTest::mouseClick(m.imgRenew[0], Qt::LeftButton);
        onDialog = nullptr;

        // 99 is the result the replace leaves on success; the last message is printed if it
        // differs.
        EXPECT_EQ(DialogResult, 99) << MsgBox::last().text.toStdString();
        EXPECT_EQ(MsgBox::last().text, "上传成功!");
        // The service keeps the address and holds the turned picture.
        const QImage stored = QImage::fromData(Http::get(address).body);
        EXPECT_EQ(stored.size(), QSize(80, 160));
        // The tile shows the rebuilt thumbnail: 100 pixels high, centred.
        const QImage thumb = LoadPicture(Paths::resolve(UserDataPath, "UpLoadPicture/wwwshop/" + name));
        // 80 x 160 brought down to a height of 100 gives a width of 80 * 100 / 160 = 50.
        EXPECT_EQ(thumb.size(), QSize(50, 100));
        EXPECT_EQ(m.imgView[0]->Picture().size(), QSize(50, 100));
        // 50 pixels at 15 twips each are 750 twips; half of what remains of the frame's width is
        // the left margin.
        EXPECT_DOUBLE_EQ(m.imgView[0]->Left(), (Form::widthTwips(m.picView[0]) - 750) / 2.0);
        // The list is refilled with every file, the replaced one with its new measures.
        EXPECT_EQ(m.fileRowCount(), files);
        // The refill may put the file in another row, so it is looked up by its address, which a
        // replacement keeps.
        const int row = gridRow(m, address);
        ASSERT_GT(row, 0);
        EXPECT_EQ(m.grdFile->TextMatrix(row, 9), "80");
        EXPECT_EQ(m.grdFile->TextMatrix(row, 10), "160");
    });
    // Also shows that the dialog was reached, since the string is empty until onDialog fills it.
    EXPECT_EQ(sentAlbum, "wwwshop");
    EXPECT_EQ(prompts, 1);
    // The upload changes the album's stamp on the service; the cached album list must carry the
    // same one afterwards.
    EXPECT_EQ(cachedStamp("wwwshop"), serviceStamp());
}

TEST_F(ManagerReplaceTest, AListRowReplacedShowsItsNewPreviewAndTheListIsRefilled)
{
    login();
    // 60 x 120 scaled to a height of 100 gives the 50 x 100 preview checked below.
    const QString chosen = chosenFile(60, 120);
    openManager([&](frmMyUploadFiles& m) {
        m.tabFile->setTab(1);
        openAlbum(m, "网店装修素材");
        const int files = m.fileRowCount();
        ASSERT_GT(files, 1);
        // Files fill the grid from row 1, so the number of files is also the number of the last
        // row.
        const int row = files;  // the last file, past what the first page of tiles shows
        m.grdFile->setRow(row);
        m.grdFile_Click();
        const QString address = m.grdFile->TextMatrix(row, 4);
        ASSERT_FALSE(address.isEmpty());
        // Counts the dialogs in this test and hides the fixture's member of the same name, which
        // counts openings of the manager.
        int opened = 0;
        onDialog = [&](frm上传单个文件& d) {
            ++opened;
            EXPECT_EQ(d.labWebPath->text(), address);
            FileDialog::queueAnswer(chosen);
            QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
            QTest::mouseClick(d.cmdUploadFiles, Qt::LeftButton);
        };
        QTest::mouseClick(m.imgGridRenew, Qt::LeftButton);
        onDialog = nullptr;
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(DialogResult, 99) << MsgBox::last().text.toStdString();
        EXPECT_EQ(QImage::fromData(Http::get(address).body).size(), QSize(60, 120));
        EXPECT_EQ(m.imgFileView->Picture().size(), QSize(50, 100)) << "the list's preview shows the new thumbnail";
        EXPECT_EQ(m.fileRowCount(), files);
        const int after = gridRow(m, address);
        ASSERT_GT(after, 0);
        EXPECT_EQ(m.grdFile->TextMatrix(after, 9), "60");
        EXPECT_EQ(m.grdFile->TextMatrix(after, 10), "120");

        // The heading row replaces nothing.
        m.grdFile->setRow(0);
        m.imgGridRenew_Click();
        EXPECT_EQ(opened, 1);
    });
}

TEST_F(ManagerReplaceTest, AMixedCaseSystemAlbumIsFoundInTheListsAndItsCaches)
{
    {
        // The lock ends with this block, before login, because the service answers the login from
        // the same state. The album is stored this early so that the member's lists hold it from
        // the start.
        QMutexLocker lock(&server->state().mutex());
        const QStringList member = *localservice::FindMember(server->state(), "demo");
        localservice::PictureStore(server->state(), member)
            .store("wwwShopSale", "0", QString(), ".jpg", "sale", jpegBytes(40, 40));
    }
    login();
    const QString chosen = chosenFile(90, 30);
    openManager([&](frmMyUploadFiles& m) {
        openAlbum(m, "Sale");
        // With a single file, tile 0 and grid row 1 are known to be the stored picture.
        ASSERT_EQ(m.fileRowCount(), 1);
        const QString name = m.labFileName[0]->text();
        onDialog = [&](frm上传单个文件& d) {
            FileDialog::queueAnswer(chosen);
            QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
            QTest::mouseClick(d.cmdUploadFiles, Qt::LeftButton);
        };
        m.imgRenew_Click(0);
        EXPECT_EQ(DialogResult, 99) << MsgBox::last().text.toStdString();
        EXPECT_EQ(m.grdFile->TextMatrix(1, 9), "90");
        // 90 x 30 already fits the thumbnail's bounds, so it keeps its size and is not enlarged.
        EXPECT_EQ(m.imgView[0]->Picture().size(), QSize(90, 30));
        EXPECT_EQ(LoadPicture(Paths::resolve(UserDataPath, "UpLoadPicture/wwwShopSale/" + name)).size(), QSize(90, 30));
    });
    // Lowered before comparing, so the test does not depend on the letter case in which the
    // album's key is sent.
    EXPECT_EQ(server->requestLog().of("UploadFile02").value(0).text(3).toLower(), "wwwshopsale");
    EXPECT_EQ(cachedStamp("wwwShopSale"), serviceStamp()) << "the album's row is found in any letter case";
    // The cached table has no heading row: its row 0 is the grid's row 1, and its column 7 is the
    // width the grid shows in column 9.
    const Table files = ReadTable(Paths::resolve(UserDataPath, "data/wwwShopSale.dat"), "FileInfo");
    EXPECT_EQ(files.value(0).value(7), "90");
}

}  // namespace
