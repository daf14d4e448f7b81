/*
 * Drives the program's own windows to upload pictures to the in-process service, as a shared base
 * for tests that check what an upload leaves behind. sends() builds a table of scripts keyed by
 * "form.control", and driveEveryWay() matches it against the roads the program declares and hands
 * each script to the test. A script loads or opens its window, lets take() answer the file box and
 * click the road's control, then presses the window's own send button. Modal windows are scripted
 * through onModal, which has to be set before the window is shown and is cleared afterwards. The
 * global dialog arguments and site tables a window reads are likewise filled before it opens.
 */
#include "UploadRoadWays.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <iterator>

#include "AreaDesignerArgs.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "areadesigner/frm图片设置.h"
#include "areadesigner/frm更新网站.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "picspace/frm上传单个文件.h"
#include "picspace/frm上传特定.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "site/HomePage.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/SlotWindow.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/Settings.h"
#include "widgets/PicWidgetDialog.h"

void UploadRoadsTest::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
    LogInDemoMember(*server);
    MsgBox::clear();
}

// The file name's suffix picks the image format, and a name with subfolders gets them created
// first. A failed save is only recorded as a test failure, because a function that returns a value
// cannot use ASSERT; the path is returned either way.
QString UploadRoadsTest::pictureFile(const QString& name, QSize size)
{
    const QString path = dataPath(QStringLiteral("pictures/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(40, 120, 200));
    EXPECT_TRUE(picture.save(path));
    return path;
}

// Returns an empty string when the service has no such album or the album has no such file. The
// state's mutex is held until the return, so the member, the album list and the file list are read
// as one consistent state.
QString UploadRoadsTest::fileAddress(const QString& album, const QString& name)
{
    QMutexLocker lock(&server->state().mutex());
    const QStringList member = *localservice::FindMember(server->state(), localservice::kDemoMember);
    const localservice::PictureStore space(server->state(), member);
    const Table albums = space.albums();
    const int found = space.findAlbum(albums, album);
    if (found < 0)
        return {};
    for (const QStringList& f : space.files(albums.at(found).value(localservice::DirField::Folder)))
        if (f.value(localservice::FileField::FileName) == name)
            return f.value(localservice::FileField::Address);
    return {};
}

void UploadRoadsTest::refuseNextUpload(const QString& answer)
{
    server->faults().add(
        localservice::Fault{localservice::Fault::Kind::Refusal, QStringLiteral("UploadFile01"), 0, 0, answer, -1, {1}});
}

// The ASSERTs leave only this function, so a caller has to wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well. Messages of the login and download are dropped at the
// end, so that a later look at MsgBox finds only what the way itself caused.
void UploadRoadsTest::siteDownloaded()
{
    ASSERT_TRUE(LogInDemoMemberOnDomain(*server, QStringLiteral("shop1")));
    ASSERT_TRUE(DownloadSite());
    MsgBox::clear();
}

void UploadRoadsTest::take(const PictureRoad& road, const QString& path)
{
    QWidget* control = Forms::find(road.form, road.control);
    ASSERT_NE(control, nullptr) << road.control.toStdString();
    // The answer is queued before the click because the file box opens inside it.
    FileDialog::queueAnswer(path);
    ClearPictureRoadsTaken();
    auto* button = qobject_cast<QAbstractButton*>(control);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Roads are compared by address, so `road` must be the very object PictureRoads() points to; a
    // copy with equal fields would fail here. The list was emptied just before the click, so
    // exactly this one road has to be in it.
    EXPECT_EQ(PictureRoadsTaken(), QList<const PictureRoad*>{&road}) << "the road did not open the file";
}

void UploadRoadsTest::openWidgetDialog(PicWidgetKind kind, const std::function<void(PicWidgetDialog&)>& script)
{
    const PicWidgetMembers& m = MembersOf(kind);
    const QString empty = QString(QStringLiteral("{,}")).repeated(m.slots);
    // The Hot dialog takes four arguments and the other kinds five, so entries 0 to 3 or 0 to 4 of
    // the six are filled below. In the other kinds the two last lists hold one empty pair for each
    // slot.
    const QStringList items = kind == PicWidgetKind::Hot
                                  ? QStringList{"x,120,160", QString(QStringLiteral("{,}")).repeated(15), "a{,}", "b"}
                                  : QStringList{"1", "0,0,0,950,200", "p{,}", empty, empty};
    ReDimArgs(DialogArgs, 6);
    for (int i = 0; i < items.size(); ++i)
        DialogArgs[i] = items.at(i);
    const PicWidgetLists lists = ReadWidgetLists(kind, DialogArgs);
    const QString box = QString::number(m.box);
    const std::optional<PreviewSize> fit = FitPreview(AreaWidthText(kind, lists), AreaHeightText(kind, lists), m.box);
    // The preview pages are written before the dialog is shown, one for each slot. When FitPreview
    // gives no size, the width and height are passed as empty strings.
    for (int i = 0; i < m.slots; ++i)
        CreatePicViewHtml(lists.pictures.value(i), box, box, fit ? fit->width : QString(), fit ? fit->height : QString(),
                          kSlotBackground, PicWidgetDialog::previewPage(i));
    DialogResult = 0;
    onModal = [&](Form& f) {
        if (auto* d = dynamic_cast<PicWidgetDialog*>(&f)) {
            d->show();
            script(*d);
            if (Forms::isLoaded(f.formName()))
                f.Unload();
        }
    };
    Forms::showModal(QString::fromUtf8(m.formName));
    // The hook refers to this call's `script`, so it must not outlive the call.
    onModal = nullptr;
}

// driveEveryWay() skips a road listed here before it looks for ways, so a way added to sends()
// under the same name would not be driven and would fail the final count.
const std::map<QString, const char*>& UploadRoadsTest::sendsNothing()
{
    static const std::map<QString, const char*> roads = {
        {QStringLiteral("frm店招图片设置.cmdSearchBJ"), "the sign is drawn and saved on this computer"},
    };
    return roads;
}

void UploadRoadsTest::driveEveryWay(const Drive& drive)
{
    const std::multimap<QString, Send> all = sends();
    int driven = 0;
    for (const PictureRoad* road : PictureRoads()) {
        if (!road->options.upload)
            continue;
        const QString name = road->form + QLatin1Char('.') + road->control;
        SCOPED_TRACE(name.toStdString());
        if (sendsNothing().count(name))
            continue;
        // Entries with equal keys keep their order of insertion, so for the batch window way 0 is
        // the plain run and way 1 the retry.
        const auto [first, last] = all.equal_range(name);
        EXPECT_TRUE(first != last) << "a road that uploads and no way here to send what it took";
        for (auto way = first; way != last; ++way) {
            SCOPED_TRACE("way " + std::to_string(std::distance(first, way)));
            drive(*road, name, way->second, driven);
            ++driven;
        }
    }
    // Catches a way whose key fits no uploading road. sends() holds 13 ways: two for the batch
    // window, one each for the item picture and the replacement, four slot windows, two designer
    // controls and three widgets. With one key misspelt, only 12 would be driven.
    EXPECT_EQ(driven, int(all.size()));
}

// Returns null if the road's form is not the batch window. A failure inside take() does not show
// in the result: its ASSERT ends take() only, and the window is still returned.
frm上传特定* UploadRoadsTest::openBatchWindow(const PictureRoad& road, const QString& file)
{
    auto* w = dynamic_cast<frm上传特定*>(Forms::load(road.form));
    if (!w)
        return nullptr;
    w->labWebDir->setText(batchAlbum);
    w->show();
    take(road, file);
    return w;
}

// The scripts capture `this` and read batchAlbum, replacedAlbum and replacedFile when they run,
// not when the table is built. A test may therefore set these in its SetUp, but the table must not
// outlive the fixture.
std::multimap<QString, UploadRoadsTest::Send> UploadRoadsTest::sends()
{
    std::multimap<QString, Send> s;

    // The batch window: the run over the rows.
    s.emplace("frm上传特定.cmdSearch(0)", [this](const PictureRoad& road, const QString& file, QStringList& shown) {
        frm上传特定* w = openBatchWindow(road, file);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
        afterBatchRun(*w, shown);
    });

    // The batch window: a row refused once, then sent again by its own button.
    s.emplace("frm上传特定.cmdSearch(0)", [this](const PictureRoad& road, const QString& file, QStringList& shown) {
        frm上传特定* w = openBatchWindow(road, file);
        ASSERT_NE(w, nullptr);
        refuseNextUpload(QStringLiteral("Error_0001"));
        // Nothing here sets this back to 0, so a test that reads it resets it before each way.
        refusedFirst = 1;
        QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
        // Proves that the refusal reached the row; without it the second click would not be
        // testing a retry.
        ASSERT_EQ(w->cmdOperation[0]->text(), QStringLiteral("重新上传"));
        MsgBox::clear();
        QTest::mouseClick(w->cmdOperation[0], Qt::LeftButton);
        afterRowRetry(*w, shown);
    });

    // The item picture of the goods editor.
    s.emplace("frm上传宝贝图片.cmdSearchPic", [this](const PictureRoad& road, const QString& file, QStringList&) {
        ReDimArgs(DialogArgs, 4);
        DialogArgs[0] = QStringLiteral("0");
        DialogResult = 0;
        // Other modal forms that open meanwhile are passed over, so the script runs for the road's
        // own window only.
        onModal = [&](Form& f) {
            if (f.formName() != road.form)
                return;
            f.show();
            take(road, file);
            if (auto* caption = Forms::find<QPlainTextEdit>(road.form, QStringLiteral("txtBBText")))
                caption->setPlainText(QStringLiteral("宝贝"));
            QTest::mouseClick(Forms::find<QPushButton>(road.form, QStringLiteral("cmdOK")), Qt::LeftButton);
            if (Forms::isLoaded(road.form))
                f.Unload();
        };
        Forms::showModal(road.form);
        onModal = nullptr;
    });

    // A file of an album replaced by another.
    s.emplace("frm上传单个文件.cmdSearch", [this](const PictureRoad& road, const QString& file, QStringList&) {
        const QString address = fileAddress(replacedAlbum, replacedFile);
        ASSERT_FALSE(address.isEmpty());
        // A file is replaced only by one of its own type.
        const QString same = QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() +
                             QLatin1Char('.') + QFileInfo(replacedFile).suffix();
        ASSERT_TRUE(QImage(file).save(same));
        onModal = [&](Form& f) {
            auto* w = dynamic_cast<frm上传单个文件*>(&f);
            if (!w)
                return;
            w->show();
            take(road, same);
            QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
            if (Forms::isLoaded(road.form))
                f.Unload();
        };
        DialogResult = 0;
        OpenReplaceDialog({QStringLiteral("15"), replacedAlbum, replacedFile, address, nullptr});
        onModal = nullptr;
        afterReplace();
    });

    // The windows of the site's picture slots: the pictures go up, then the
    // site is published.
    const struct {
        const char* form;
        QStringList params;
    } slotWindows[] = {
        {"frm热点关注设置", {"6", "50", "50"}},
        {"frm商品设置", {"26", "160", "160"}},
        {"frm推荐商品设置", {"18", "950", "290"}},
        {"frm分店设置", {"8", "180", "50"}},
    };
    for (const auto& w : slotWindows) {
        // Copied for the lambda to hold by value, since slotWindows is gone by the time a way
        // runs.
        const QStringList params = w.params;
        s.emplace(QString::fromUtf8(w.form) + QStringLiteral(".cmdSearchPic(0)"),
                  [this, params](const PictureRoad& road, const QString& file, QStringList&) {
                      ASSERT_NO_FATAL_FAILURE(siteDownloaded());
                      // The goods window edits one category of two.
                      GoodsType = {{"茶", "", ""}, {"酒", "", ""}, QStringList(3)};
                      GoodsArea = {QStringList(132), QStringList(132), QStringList(132)};
                      GoodsArea[0][0] = QStringLiteral("茶");
                      GoodsArea[1][0] = QStringLiteral("酒");
                      CurrentGoodsType = 1;
                      GoodsEditBuffer = MakeTable(13, 11);
                      DialogParams = params;
                      DialogResult = 0;
                      auto* window = dynamic_cast<SlotWindow*>(Forms::load(road.form));
                      ASSERT_NE(window, nullptr);
                      window->show();
                      take(road, file);
                      // The slot must hold the chosen file before OK is pressed, or the publish
                      // would have no new picture to send.
                      ASSERT_FALSE(window->labUploadPath[0]->text().isEmpty());
                      MsgBox::clear();
                      QTest::mouseClick(window->cmdOK, Qt::LeftButton);
                  });
    }

    // The area designer: a layer's picture goes up with the area's publish.
    for (const char* control : {"cmdSearchBJ", "cmdSearchQJ"}) {
        s.emplace(QStringLiteral("frm图片设置.") + QLatin1String(control), [this](const PictureRoad& road,
                                                                                const QString& file, QStringList&) {
            ASSERT_NO_FATAL_FAILURE(siteDownloaded());
            SetUserSetting(39, QStringLiteral("1"));  // the foreground's notice was read
            const int area = 3;
            HandAreaToDesigner(area);
            const QString jpeg =
                QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".jpg");
            ASSERT_TRUE(QImage(file).save(jpeg));
            onModal = [&](Form& f) {
                // The same hook serves the publish window as well as the designer. Its timer
                // handler is called directly, so the way does not wait for a timer to fire.
                if (auto* run = dynamic_cast<frm更新网站*>(&f)) {
                    run->Timer1_Timer();
                    return;
                }
                auto* d = dynamic_cast<frm图片设置*>(&f);
                if (!d)
                    return;
                d->show();
                take(road, jpeg);
                MsgBox::clear();
                d->cmdOK->click();
                if (Forms::isLoaded(road.form)) {
                    // Queued only when the window is still open after OK, and before Unload, so
                    // that a question asked on closing is answered No. Queued unconditionally, the
                    // answer could be left over for a later message box.
                    MsgBox::queueAnswer(MsgBox::Result::No);
                    f.Unload();
                }
            };
            Forms::showModal(road.form);
            onModal = nullptr;
        });
    }

    // The picture widgets of the shop-page editor.
    for (PicWidgetKind kind : {PicWidgetKind::ShopPictures, PicWidgetKind::Marquee, PicWidgetKind::Hot}) {
        const QString form = QString::fromUtf8(MembersOf(kind).formName);
        s.emplace(form + QStringLiteral(".cmdSearchPic(0)"), [this, kind](const PictureRoad& road,
                                                                            const QString& file, QStringList&) {
            openWidgetDialog(kind, [&](PicWidgetDialog& d) {
                take(road, file);
                d.cmdOK->click();
            });
        });
    }
    return s;
}
