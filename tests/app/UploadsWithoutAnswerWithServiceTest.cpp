// Every road by which the member uploads a picture, as the program declares
// them (the picture roads that send their file to the service), taken with
// the answer of every upload lost after the service stored the picture. Each
// upload whose answer was lost is told once, as not known, with the time
// until which it may still be stored, a time at which that wait has really
// ended; nothing calls it failed or done, and the batch window's summary
// shows its whole text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <iterator>
#include <map>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "WholeProgramFixture.h"
#include "app/EveryForm.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "picspace/UploadRules.h"
#include "picspace/frm上传单个文件.h"
#include "picspace/frm上传特定.h"
#include "areadesigner/frm图片设置.h"
#include "areadesigner/frm更新网站.h"
#include "site/HomePage.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "site/SlotWindow.h"
#include "store/Settings.h"
#include "platform/forms/ChosenPicture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/http/Http.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/PictureSpace.h"
#include "widgets/PicWidgetDialog.h"
#include "widgets/PicWidgetModel.h"

namespace {

using localservice::Fault;

const QString kPictureAlbum = QStringLiteral("新品预览");
const QStringList kUploadMethods = {QStringLiteral("UploadFile01"), QStringLiteral("UploadFile02"),
                                    QStringLiteral("UploadFile03")};

class UploadsWithoutAnswerTest : public WholeProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
        LogInDemoMember(*server);
        MsgBox::clear();
    }

    QString pictureFile(const QString& name)
    {
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(qRgb(40, 120, 200));
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    QString fileAddress(const QString& album, const QString& name)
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
    // Every upload's answer lost after the service stored the picture; with
    // `refusal`, the first UploadFile01 from now is refused with it instead.
    void loseEveryAnswer(const QString& refusal = {})
    {
        server->faults().clear();
        if (!refusal.isEmpty())
            server->faults().add(Fault{Fault::Kind::Refusal, QStringLiteral("UploadFile01"), 0, 0, refusal, -1, {1}});
        for (const QString& method : kUploadMethods)
            server->faults().add(Fault{Fault::Kind::LoseAnswer, method, 500, 0, {}, -1});
    }
    // The member's site on the service downloaded, as the builder does
    // before any site window opens.
    void siteDownloaded()
    {
        ASSERT_TRUE(LogInDemoMemberOnDomain(*server, QStringLiteral("shop1")));
        ASSERT_TRUE(DownloadSite());
        MsgBox::clear();
    }
    int uploadsSeen()
    {
        int n = 0;
        for (const QString& method : kUploadMethods)
            n += int(server->requestLog().of(method).size());
        return n;
    }

    // The road's control clicked as the member clicks it, the open box
    // answered with `path`.
    static void take(const PictureRoad& road, const QString& path)
    {
        QWidget* control = Forms::find(road.form, road.control);
        ASSERT_NE(control, nullptr) << road.control.toStdString();
        FileDialog::queueAnswer(path);
        ClearPictureRoadsTaken();
        auto* button = qobject_cast<QAbstractButton*>(control);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(PictureRoadsTaken(), QList<const PictureRoad*>{&road}) << "the road did not open the file";
    }

    // The picture widget dialog of `kind` opened as the shop-page editor
    // opens it; `script` runs while it is shown.
    void openWidgetDialog(PicWidgetKind kind, const std::function<void(PicWidgetDialog&)>& script)
    {
        const PicWidgetMembers& m = MembersOf(kind);
        const QString empty = QString(QStringLiteral("{,}")).repeated(m.slots);
        const QStringList items = kind == PicWidgetKind::Hot
                                      ? QStringList{"x,120,160", QString(QStringLiteral("{,}")).repeated(15), "a{,}", "b"}
                                      : QStringList{"1", "0,0,0,950,200", "p{,}", empty, empty};
        ReDimArgs(DialogArgs, 6);
        for (int i = 0; i < items.size(); ++i)
            DialogArgs[i] = items.at(i);
        const PicWidgetLists lists = ReadWidgetLists(kind, DialogArgs);
        const QString box = QString::number(m.box);
        const std::optional<PreviewSize> fit = FitPreview(AreaWidthText(kind, lists), AreaHeightText(kind, lists), m.box);
        for (int i = 0; i < m.slots; ++i)
            CreatePicViewHtml(lists.pictures.value(i), box, box, fit ? fit->width : QString(),
                              fit ? fit->height : QString(), kSlotBackground, PicWidgetDialog::previewPage(i));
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
        onModal = nullptr;
    }

    // How the member sends what he took on the road (`road`, the file),
    // and the texts the window shows of it in its own controls.
    using Send = std::function<void(const PictureRoad& road, const QString& file, QStringList& shownInWindow)>;
    // Every way of each road (a road may send in more than one way).
    std::multimap<QString, Send> sends();
    // The roads that send no file to the service although they hold it to
    // what the service takes, with why.
    static const std::map<QString, const char*>& sendsNothing()
    {
        static const std::map<QString, const char*> roads = {
            {QStringLiteral("frm店招图片设置.cmdSearchBJ"), "the sign is drawn and saved on this computer"},
        };
        return roads;
    }

    // Uploads a way makes refused on purpose before the one whose answer is lost.
    int refusedFirst = 0;
};

// The batch window's summary shows its whole text: it wraps within its
// label, the label lies within the panel, the panel within the window, and
// the panel's buttons keep clear of the text.
void ExpectWholeSummary(frm上传特定& w)
{
    QLabel* label = w.labUploadFinish;
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height())
        << label->text().toStdString();
    EXPECT_TRUE(w.picWait->rect().contains(label->geometry())) << label->text().toStdString();
    EXPECT_TRUE(w.rect().contains(w.picWait->geometry()));
    for (QWidget* button : {static_cast<QWidget*>(w.cmdUploadAgain), static_cast<QWidget*>(w.cmdUploadOK)}) {
        EXPECT_FALSE(button->isHidden());
        EXPECT_FALSE(button->geometry().intersects(label->geometry())) << button->objectName().toStdString();
        EXPECT_TRUE(w.picWait->rect().contains(button->geometry())) << button->objectName().toStdString();
    }
}

std::multimap<QString, UploadsWithoutAnswerTest::Send> UploadsWithoutAnswerTest::sends()
{
    std::multimap<QString, Send> s;

    // The batch window: the run over the rows.
    s.emplace("frm上传特定.cmdSearch(0)", [](const PictureRoad& road, const QString& file, QStringList& shown) {
        auto* w = dynamic_cast<frm上传特定*>(Forms::load(road.form));
        ASSERT_NE(w, nullptr);
        w->labWebDir->setText(kPictureAlbum);
        w->show();
        take(road, file);
        QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
        shown << w->grdUpLoad->TextMatrix(1, 5) << w->labUploadFinish->text();
        EXPECT_EQ(w->grdUpLoad->TextMatrix(1, 5), kStatusNotKnown);
        EXPECT_TRUE(w->labUploadFinish->text().startsWith(QStringLiteral("上传结果未能全部确定，成功：0 个，失败：0 个，"
                                                                        "不能确定是否已上传：1 个。")))
            << w->labUploadFinish->text().toStdString();
        ExpectWholeSummary(*w);
        // The row offers no retry that could store the picture twice.
        EXPECT_NE(w->cmdOperation[0]->text(), QStringLiteral("重新上传"));
    });

    // The batch window: a row refused once, then sent again by its own button.
    s.emplace("frm上传特定.cmdSearch(0)", [this](const PictureRoad& road, const QString& file, QStringList& shown) {
        auto* w = dynamic_cast<frm上传特定*>(Forms::load(road.form));
        ASSERT_NE(w, nullptr);
        w->labWebDir->setText(kPictureAlbum);
        w->show();
        take(road, file);
        loseEveryAnswer(QStringLiteral("Error_0001"));
        refusedFirst = 1;
        QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
        ASSERT_EQ(w->cmdOperation[0]->text(), QStringLiteral("重新上传"));
        MsgBox::clear();
        QTest::mouseClick(w->cmdOperation[0], Qt::LeftButton);
        shown << w->grdUpLoad->TextMatrix(1, 5) << w->labUploadFinish->text();
        EXPECT_EQ(w->grdUpLoad->TextMatrix(1, 5), kStatusNotKnown);
        EXPECT_TRUE(w->labUploadFinish->text().startsWith(QStringLiteral("上传结果未能全部确定，")))
            << w->labUploadFinish->text().toStdString();
        ExpectWholeSummary(*w);
        EXPECT_NE(w->cmdOperation[0]->text(), QStringLiteral("重新上传"));
    });

    // The item picture of the goods editor.
    s.emplace("frm上传宝贝图片.cmdSearchPic", [this](const PictureRoad& road, const QString& file, QStringList&) {
        ReDimArgs(DialogArgs, 4);
        DialogArgs[0] = QStringLiteral("0");
        DialogResult = 0;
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

    // A file of the album replaced by another.
    s.emplace("frm上传单个文件.cmdSearch", [this](const PictureRoad& road, const QString& file, QStringList&) {
        const QString address = fileAddress(kPictureAlbum, QStringLiteral("photo01.jpg"));
        ASSERT_FALSE(address.isEmpty());
        // A file is replaced only by one of its own type.
        const QString jpeg = pictureFile(QFileInfo(file).completeBaseName() + QStringLiteral(".jpg"));
        onModal = [&](Form& f) {
            auto* w = dynamic_cast<frm上传单个文件*>(&f);
            if (!w)
                return;
            w->show();
            take(road, jpeg);
            QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
            if (Forms::isLoaded(road.form))
                f.Unload();
        };
        DialogResult = 0;
        OpenReplaceDialog({QStringLiteral("15"), kPictureAlbum, QStringLiteral("photo01.jpg"), address, nullptr});
        onModal = nullptr;
        // The file keeps its name: a second replacement would not add a copy
        // but could be put back by the first.
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("此前重新上传的图片可能被它换掉")))
            << MsgBox::last().text.toStdString();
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
            WriteBuilderAreaPage(area, WorkingVersion);
            QFile::remove(SitePagePath(QStringLiteral("setpic")));
            QFile::copy(SitePagePath(QString::number(area)), SitePagePath(QStringLiteral("setpic")));
            ReDimArgs(DialogParams, 14);
            DialogParams[0] = QString::number(area);
            DialogParams[1] = QString::number(GetAreaWidth(area));
            DialogParams[2] = QString::number(GetAreaHeight(area));
            const int b = GetAreaFieldBase(area);
            for (int i = 0; i < 10; ++i)
                DialogParams[3 + i] = SiteField(WorkingVersion, b + i);
            PicEditorId = 0;
            DialogResult = 0;
            const QString jpeg = pictureFile(QFileInfo(file).completeBaseName() + QStringLiteral(".jpg"));
            onModal = [&](Form& f) {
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

// The time of day `told` ("HH:mm:ss") is one at which a wait of a late
// landing window after a give-up between `before` and `after` has ended,
// and no later than a second past the latest such end.
void ExpectEndOfWindow(const QString& told, const QDateTime& before, const QDateTime& after)
{
    const QTime time = QTime::fromString(told, QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(time.isValid()) << told.toStdString();
    // A few milliseconds' slack for the wall clock read beside the monotonic one.
    const QDateTime earliest = before.addMSecs(Http::kLateLandingMs - 5);
    const QDateTime latest = after.addMSecs(Http::kLateLandingMs + 1000);
    if (earliest.date() != latest.date())
        return;  // a midnight between: the time of day alone cannot be placed
    const QTime lo = earliest.time();
    EXPECT_GE(time, QTime(lo.hour(), lo.minute(), lo.second()).addMSecs(lo.msec() > 0 ? 1000 : 0)) << told.toStdString();
    EXPECT_LE(time, latest.time()) << told.toStdString();
}

TEST_F(UploadsWithoutAnswerTest, EveryUploadRoadTellsOnceUntilWhenItsPictureMayStillBeStored)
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
        const auto [first, last] = all.equal_range(name);
        ASSERT_TRUE(first != last) << "a road that uploads and no way here to send what it took";
        for (auto way = first; way != last; ++way) {
            SCOPED_TRACE("way " + std::to_string(std::distance(first, way)));
            Forms::unloadAll();
            MsgBox::clear();
            FileDialog::clear();
            loseEveryAnswer();
            refusedFirst = 0;
            const QString file = pictureFile(QStringLiteral("road%1.png").arg(driven));
            const int uploadsBefore = uploadsSeen();
            QStringList texts;
            const QDateTime before = QDateTime::currentDateTime();
            way->second(*road, file, texts);
            const QDateTime after = QDateTime::currentDateTime();
            ASSERT_FALSE(HasFatalFailure());
            Forms::unloadAll();
            ++driven;

            const int events = uploadsSeen() - uploadsBefore - refusedFirst;
            EXPECT_EQ(events, 1) << "the way sent its picture once with its answer lost";
            for (const MsgBox::Shown& m : MsgBox::shown())
                texts << m.text;
            QStringList times;
            for (const QString& text : texts) {
                times << UploadLandingTimesIn(text);
                // Neither a failure nor a success of the upload is told beside it.
                EXPECT_FALSE(text.contains(QStringLiteral("上传失败"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("上传成功"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("上传完成"))) << text.toStdString();
            }
            EXPECT_EQ(times.size(), events) << texts.join(QStringLiteral(" | ")).toStdString();
            for (const QString& told : times)
                ExpectEndOfWindow(told, before, after);
        }
    }
    // Every way here belongs to a road the program declares.
    EXPECT_EQ(driven, int(all.size()));
    server->faults().clear();
}

}  // namespace
