// Every call that changes what the service holds, as the stand-in's table of
// operations declares them, made from the window that makes it while the
// answer is lost: once after the service carried the call out and once
// without. The member is never told "failed" for a change that was made, nor
// "done" for one that was not; where the program can read the change back it
// tells which.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QPointer>
#include <QTest>

#include <functional>
#include <map>

#include "../shell/AccountFixture.h"
#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "WholeProgramFixture.h"
#include "app/EveryForm.h"
#include "localservice/Catalogue.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/PictureStore.h"
#include "localservice/SiteStore.h"
#include "picspace/frmMyUploadFiles.h"
#include "picspace/UploadRules.h"
#include "picspace/ReplaceFile.h"
#include "picspace/frm上传单个文件.h"
#include "picspace/frm上传宝贝图片.h"
#include "picspace/frm上传特定.h"
#include "picspace/frm修改描述信息.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/forms/TreeView.h"
#include "platform/web/WebView.h"
#include "shell/PasswordRules.h"
#include "shell/frmLogin.h"
#include "shell/frmRegister.h"
#include "shell/frm修改密码.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "sitecontent/DomainRules.h"
#include "sitecontent/frm注册域名.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PasswordDigests.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

using localservice::Fault;

// The album that the memo, delete and replace scenarios share. They expect the demo member's space
// to hold it, with a file photo01.jpg for the last two.
const QString kAlbum = QStringLiteral("新品预览");

// One changing operation made as the member makes it. `run` acts in the
// window and returns whether the window went on as after a success; `made`
// says whether the service holds the change.
struct Scenario {
    // May be empty. It runs before the fault is put in place, so calls it makes to the service are
    // answered in every run.
    std::function<void()> prepare;
    std::function<bool()> run;
    std::function<bool()> made;
    // Whether the program reads the change back: then it must tell which,
    // never that it is not known.
    bool readsBack = true;
};

class ChangesWithoutAnswerTest : public WholeProgramTest {
protected:
    // Each test starts with the demo member logged in and no messages recorded. The clearing
    // matters because the test later reads every recorded message as something said about the
    // change.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
        LogInDemoMember(*server);
        MsgBox::clear();
    }

    // The demo member's row as the service keeps it.
    QStringList member()
    {
        // The state is shared with the code that serves the calls, so it is read under its mutex.
        // The row is returned by value and can be used after the lock is gone. The demo member has
        // to exist, as the result is dereferenced directly.
        QMutexLocker lock(&server->state().mutex());
        return *localservice::FindMember(server->state(), localservice::kDemoMember);
    }
    // The album's file rows as the service keeps them.
    Table serviceFiles(const QString& album)
    {
        // member() takes the same mutex, so its row is fetched before the lock below. With a
        // non-recursive mutex the other order would block forever.
        const QStringList row = member();
        QMutexLocker lock(&server->state().mutex());
        const localservice::PictureStore space(server->state(), row);
        const Table albums = space.albums();
        // A negative index means there is no such album, which gives an empty table. An album that
        // an upload has yet to create thus counts as 0 files, and the first upload makes it 1.
        const int found = space.findAlbum(albums, album);
        return found < 0 ? Table() : space.files(albums.at(found).value(localservice::DirField::Folder));
    }
    // An empty list stands for "no such file". The delete scenario relies on that, and value() on
    // an empty list gives an empty string, so a comparison of a field simply turns out false.
    QStringList serviceFile(const QString& album, const QString& name)
    {
        for (const QStringList& f : serviceFiles(album))
            if (f.value(localservice::FileField::FileName) == name)
                return f;
        return {};
    }
    // Compares whole texts, over all messages recorded since the last clear; a message that merely
    // contains the text does not count.
    static bool shown(const QString& text)
    {
        for (const auto& m : MsgBox::shown())
            if (m.text == text)
                return true;
        return false;
    }

    // A picture file below the data root.
    QString pictureFile(const QString& name, int width, int height, const char* format)
    {
        const QString path = dataPath(QStringLiteral("pictures/") + name);
        // QImage::save does not create folders, so the path is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(40, 120, 200));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }

    // Keyed by operation name exactly as the catalogue spells it, since the test looks its
    // scenario up by that name.
    std::map<QString, Scenario> scenarios();

    // What a modally shown window does while it is shown.
    // Texts a window showed the member in its own controls (a row's status).
    QStringList shownInWindow;
    // Set by the prepare step of the two upload scenarios that add a file and compared in their
    // made step. It lives in the fixture because the lambdas hold their other captures as separate
    // copies.
    int filesBefore = 0;
};

// The lambdas outlive this function, so they capture its local strings by value; what must be
// shared between the steps of a scenario goes through the fixture. A scenario whose last value is
// false may end in "not known" when the answer is lost.
std::map<QString, Scenario> ChangesWithoutAnswerTest::scenarios()
{
    std::map<QString, Scenario> s;

    const QString newPassword = QStringLiteral("newpw12");
    s["EditPsw"] = {{},
                    [=] {
                        auto* f = dynamic_cast<frm修改密码*>(Forms::load(QStringLiteral("frm修改密码")));
                        f->txtOldPsw->setText(QStringLiteral("demo123"));
                        f->txtNewPsw1->setText(newPassword);
                        f->txtNewPsw2->setText(newPassword);
                        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
                        // The message alone is not enough: the program's own login record must
                        // carry the new digest as well. The made step below checks the same digest
                        // in the service's row.
                        return shown(PasswordMsg::kChanged) && LoginField(5) == PasswordDigest(newPassword);
                    },
                    [=, this] { return member().value(localservice::MemberField::Digest) == PasswordDigest(newPassword); }};

    const QString newMember = QStringLiteral("newshop");
    s["Register2"] = {{},
                      [=] {
                          auto* login = Forms::get<frmLogin>(QStringLiteral("frmLogin"));
                          // The timer is stepped by hand until the login window stops it, so the
                          // test does not wait for real ticks before registering.
                          while (login->Timer1->isActive())
                              login->Timer1_Timer();
                          auto* reg = Forms::get<frmRegister>(QStringLiteral("frmRegister"));
                          FillRegisterForm(reg, newMember);
                          QTest::mouseClick(reg->cmdRegister, Qt::LeftButton);
                          // Only the start of the message is compared, so whatever follows it does
                          // not matter; shown() would demand the whole text.
                          for (const auto& m : MsgBox::shown())
                              if (m.text.startsWith(QStringLiteral("新会员注册成功！")))
                                  return true;
                          return false;
                      },
                      [=, this] {
                          // The new member is not the demo member, so member() cannot serve here
                          // and the lookup takes the lock itself.
                          QMutexLocker lock(&server->state().mutex());
                          return localservice::FindMember(server->state(), newMember).has_value();
                      }};

    const QString domain = QStringLiteral("myshop7");
    s["RegDomainName2"] = {{},
                           [=] {
                               auto* f = dynamic_cast<frm注册域名*>(Forms::load(QStringLiteral("frm注册域名")));
                               f->txtDomainName->setText(domain);
                               f->chkXY->setChecked(true);
                               // Queued before the click, because the click runs the handler to
                               // its end and a box opened in there must find its answer waiting.
                               MsgBox::queueAnswer(MsgBox::Result::Ok);
                               QTest::mouseClick(f->cmdRegister, Qt::LeftButton);
                               return shown(RegisteredMessage(domain)) && LoginField(12) == domain;
                           },
                           [=, this] { return member().value(localservice::MemberField::Domain) == domain; }};

    const QString memo = QStringLiteral("新的说明");
    s["EditPicMemo"] = {{},
                        [=, this] {
                            // Takes the album's first row from the service, so the window edits a
                            // file that really exists. The made step looks at row 0 again and so
                            // counts on the edit leaving the order alone.
                            const QStringList file = serviceFiles(kAlbum).value(0);
                            auto* f = dynamic_cast<frm修改描述信息*>(Forms::load(QStringLiteral("frm修改描述信息")));
                            f->labWebDir->setText(kAlbum);
                            const QString name = file.value(localservice::FileField::FileName);
                            // Drops the dot and a three-letter extension: photo01.jpg would become
                            // photo01. A longer extension would leave a piece behind.
                            f->labFileName->setText(name.chopped(4));
                            f->labWebPath->setText(file.value(localservice::FileField::Address));
                            f->labIndex->setText(QStringLiteral("0"));
                            f->txtMemo->setText(memo);
                            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
                            return shown(QStringLiteral("文件信息修改成功！")) && DialogResult == 99;
                        },
                        [=, this] { return serviceFiles(kAlbum).value(0).value(localservice::FileField::Memo) == memo; }};

    s["DelFile"] = {{},
                    [=] {
                        auto* m = dynamic_cast<frmMyUploadFiles*>(Forms::load(QStringLiteral("frmMyUploadFiles")));
                        m->show();
                        // The children of the empty key are the roots, and the albums are looked
                        // for one level below them. The click handler is called directly with the
                        // key of the node whose text matches, which opens the album in the tiles.
                        for (const QString& root : m->tvwDir->ChildKeys({}))
                            for (const QString& key : m->tvwDir->ChildKeys(root))
                                if (m->tvwDir->Text(key) == kAlbum)
                                    m->tvwDir_NodeClick(key, kAlbum);
                        // Stays -1 if none of the 15 tiles shows the file. The run then returns
                        // false before anything is deleted.
                        int tile = -1;
                        for (int t = 0; t < 15 && tile < 0; ++t)
                            if (m->labFileName[t]->text() == QStringLiteral("photo01.jpg"))
                                tile = t;
                        if (tile < 0)
                            return false;
                        m->cheSelect[tile]->setChecked(true);
                        MsgBox::queueAnswer(MsgBox::Result::Ok);
                        QTest::mouseClick(m->cmdDelSelectFiles, Qt::LeftButton);
                        // Read from the same tile that was ticked: beside the message, the window
                        // must also have taken the file off that tile.
                        return shown(QStringLiteral("删除成功！")) && m->labFileName[tile]->text().isEmpty();
                    },
                    [=, this] { return serviceFile(kAlbum, QStringLiteral("photo01.jpg")).isEmpty(); }};

    const QString siteText = QStringLiteral("发布的文字");
    s["UploadWebsite"] = {[this] {
                              // The domain is set on the service's side after SetUp has already
                              // logged in, so the member logs in again for the program to learn of
                              // it. The download then gives the commit a site to start from, and
                              // the messages of these steps are cleared so that they are not taken
                              // for the outcome.
                              ASSERT_TRUE(localservice::SetMemberDomain(server->state(), localservice::kDemoMember,
                                                                        QStringLiteral("shop1")));
                              LogInDemoMember(*server);
                              ASSERT_TRUE(DownloadSite());
                              MsgBox::clear();
                          },
                          [=] {
                              // The change is built on the site as just downloaded and touches
                              // field 37 alone. Success needs both a plain result and the new text
                              // in the program's own record.
                              SiteChange change(SiteBase::now());
                              change.fields = {{37, siteText}};
                              return IsPlainSuccess(CommitSiteChange(change, nullptr)) &&
                                     SiteField(PublishVersion, 37) == siteText;
                          },
                          [=, this] {
                              // Parses the record text the service has stored and reads field 37
                              // of row 0, so the program's copy plays no part in the answer.
                              const localservice::StoredSite stored =
                                  localservice::ReadStoredSite(server->state(), localservice::kDemoMember);
                              return stored.exists &&
                                     SiteValue(ParseTable(QStringLiteral("SiteInfo"), stored.recordText), 0, 37) == siteText;
                          }};
    // A batch of one picture into a module's album; a PNG goes as chosen.
    const QString moduleAlbum = QStringLiteral("dadivir网店官网六图滚动");
    s["UploadFile01"] = {[=, this] { filesBefore = int(serviceFiles(moduleAlbum).size()); },
                         [=, this] {
                             auto* w = dynamic_cast<frm上传特定*>(Forms::load(QStringLiteral("frm上传特定")));
                             w->labWebDir->setText(moduleAlbum);
                             w->show();
                             FileDialog::queueAnswers({pictureFile(QStringLiteral("p.png"), 30, 30, "PNG")});
                             QTest::mouseClick(w->cmdSearch[0], Qt::LeftButton);
                             QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
                             // Row 1 is the line of the one chosen picture, and its column 5 holds
                             // the status.
                             const QString status = w->grdUpLoad->TextMatrix(1, 5);
                             // The outcome appears in the window's controls, so it is copied here
                             // for the test to judge. This has to happen before the test unloads
                             // the forms.
                             shownInWindow << status << w->labUploadFinish->text();
                             return status == kStatusUploaded;
                         },
                         [=, this] { return int(serviceFiles(moduleAlbum).size()) > filesBefore; },
                         false};

    // An item's picture from the goods editor.
    s["UploadFile03"] = {[=, this] { filesBefore = int(serviceFiles(QStringLiteral("wwwgoods")).size()); },
                         [=, this] {
                             // The dialog takes its input from and leaves its result in these
                             // shared values. The result is reset to 0, so that a 1 afterwards
                             // comes from this showing.
                             ReDimArgs(DialogArgs, 4);
                             DialogArgs[0] = QStringLiteral("0");
                             DialogResult = 0;
                             const QString picture = pictureFile(QStringLiteral("item.jpg"), 100, 80, "JPG");
                             // showModal does not return until the window is done, so the window
                             // is worked from this hook while it is shown. The captures are by
                             // reference, which holds only while this function runs; the hook is
                             // therefore emptied right after.
                             onModal = [&](Form& f) {
                                 auto* w = dynamic_cast<frm上传宝贝图片*>(&f);
                                 // The hook ignores a form of another type, so a different window
                                 // shown modally meanwhile is left alone.
                                 if (!w)
                                     return;
                                 w->show();
                                 FileDialog::queueAnswer(picture);
                                 QTest::mouseClick(w->cmdSearchPic, Qt::LeftButton);
                                 w->txtBBText->setPlainText(QStringLiteral("宝贝"));
                                 QTest::mouseClick(w->cmdOK, Qt::LeftButton);
                             };
                             Forms::showModal(QStringLiteral("frm上传宝贝图片"));
                             onModal = nullptr;
                             // Both are needed: the dialog's result 1 and, in the second argument,
                             // a web address for the picture.
                             return DialogResult == 1 && DialogArgs.value(1).startsWith(QStringLiteral("http://"));
                         },
                         [=, this] { return int(serviceFiles(QStringLiteral("wwwgoods")).size()) > filesBefore; },
                         false};

    // A file of the album replaced by another picture of its type.
    s["UploadFile02"] = {{},
                         [=, this] {
                             const QStringList file = serviceFile(kAlbum, QStringLiteral("photo01.jpg"));
                             // The size is what identifies the new picture: the made step looks
                             // for a width of 37, so photo01.jpg must not have that width
                             // beforehand.
                             const QString picture = pictureFile(QStringLiteral("new.jpg"), 37, 23, "JPG");
                             onModal = [&](Form& f) {
                                 auto* w = dynamic_cast<frm上传单个文件*>(&f);
                                 if (!w)
                                     return;
                                 w->show();
                                 FileDialog::queueAnswer(picture);
                                 QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
                                 QTest::mouseClick(w->cmdUploadFiles, Qt::LeftButton);
                             };
                             DialogResult = 0;
                             const bool replaced =
                                 OpenReplaceDialog({QStringLiteral("15"), kAlbum, QStringLiteral("photo01.jpg"),
                                                    file.value(localservice::FileField::Address), nullptr});
                             onModal = nullptr;
                             return replaced && shown(kReplaceSucceeded);
                         },
                         [=, this] {
                             // Replacing keeps the file's name, so neither its presence nor the
                             // number of files would show the change; the stored width does.
                             return serviceFile(kAlbum, QStringLiteral("photo01.jpg")).value(localservice::FileField::Width) ==
                                    QStringLiteral("37");
                         },
                         false};
    return s;
}

// What the member was told after the window went on or stopped.
enum class Told { Done, Failed, NotKnown, Nothing };

// Gives the outcome a readable name for the failure text.
const char* toldName(Told t)
{
    switch (t) {
    case Told::Done: return "done";
    case Told::Failed: return "failed";
    case Told::NotKnown: return "not known";
    case Told::Nothing: return "nothing";
    }
    return "";
}

// How a run treats the call's answer.
enum class Run { Answered, LostAfterTheChange, LostWithoutTheChange };

struct Case {
    QString method;
    Run run;
};

// Every operation the table marks as a change, each in every run.
std::vector<Case> ChangingOperations()
{
    // A changing operation yields three cases in a row. One that is added to the catalogue without
    // a scenario is not passed over: its three tests fail at the lookup.
    std::vector<Case> cases;
    for (const localservice::Service& service : localservice::Catalogue())
        for (const localservice::Method& method : service.methods)
            if (method.changes)
                for (Run run : {Run::Answered, Run::LostAfterTheChange, Run::LostWithoutTheChange})
                    cases.push_back({method.name, run});
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.method.toStdString() << " run " << int(c.run); }

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    // Indexed by the value of Run, so the order must match that enum. A name comes out as
    // EditPsw_LostAfterTheChange; GoogleTest requires such names to be unique and made of letters,
    // digits and underscores.
    static const char* const kRuns[] = {"Answered", "LostAfterTheChange", "LostWithoutTheChange"};
    return info.param.method.toStdString() + "_" + kRuns[int(info.param.run)];
}

// The base fixture is already a test class without parameters, so the parameter is added through
// WithParamInterface.
class EveryChangeTest : public ChangesWithoutAnswerTest, public ::testing::WithParamInterface<Case> {};

// Prepares, places the fault, lets the window act once, then compares three things: what the
// window did, what the service holds and what the member was told.
TEST_P(EveryChangeTest, IsToldAsTheServiceHoldsIt)
{
    const Case& c = GetParam();
    // Built anew for each case, because the lambdas are bound to this fixture object.
    std::map<QString, Scenario> all = scenarios();
    const auto found = all.find(c.method);
    ASSERT_TRUE(found != all.end()) << c.method.toStdString() << " changes what the service holds but no window makes it here";
    const Scenario& scenario = found->second;
    if (scenario.prepare)
        scenario.prepare();
    // A failed ASSERT within prepare only leaves that lambda, so the test has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    if (c.run != Run::Answered) {
        // LoseAnswer lets the service carry the call out and withholds the answer; DropCall keeps
        // the call from being carried out. The fault names this operation, so it is aimed at that
        // call and not at others the window makes.
        const Fault::Kind kind = c.run == Run::LostAfterTheChange ? Fault::Kind::LoseAnswer : Fault::Kind::DropCall;
        server->faults().add(Fault{kind, c.method, 500, 0, {}, 1});
    }
    const bool wentOn = scenario.run();
    Forms::unloadAll();
    const bool carriedOut = c.run != Run::LostWithoutTheChange;
    // Checks the premise first: without the expected state on the service's side, the verdict on
    // the messages below would mean nothing.
    EXPECT_EQ(scenario.made(), carriedOut) << "the stand-in did not do as the run says";

    // Done comes solely from the window having gone on. Otherwise it starts as Nothing, and the
    // texts decide.
    Told told = wentOn ? Told::Done : Told::Nothing;
    QStringList texts = shownInWindow;
    for (const auto& m : MsgBox::shown())
        texts << m.text;
    for (const QString& text : texts) {
        // After a success the texts no longer alter the verdict, though they still appear in the
        // failure text. Empty ones, such as a label that was never filled, say nothing to the
        // member.
        if (wentOn || text.isEmpty())
            continue;
        // "Not known" wins in either order: a text seen earlier may have set Failed, which is
        // overwritten here, and a later one cannot undo it, as Failed is set only from Nothing. A
        // text in which landing times are found counts as "not known" too.
        if (text.contains(kChangeNotKnownMessage) || !UploadLandingTimesIn(text).isEmpty())
            told = Told::NotKnown;
        else if (told == Told::Nothing)
            told = Told::Failed;
    }
    const std::string said = std::string(toldName(told)) + " (" + texts.join(" | ").toStdString() + ")";
    switch (c.run) {
    case Run::Answered: EXPECT_EQ(told, Told::Done) << said; break;
    case Run::LostAfterTheChange:
        // The change was made, so Failed and Nothing are both wrong here. A scenario that reads
        // back must arrive at Done, as the program can see its change.
        EXPECT_TRUE(told == Told::Done || (!scenario.readsBack && told == Told::NotKnown)) << said;
        break;
    case Run::LostWithoutTheChange:
        // The mirror case: Done would be untrue, and stopping without a word is not accepted
        // either.
        EXPECT_TRUE(told == Told::Failed || (!scenario.readsBack && told == Told::NotKnown)) << said;
        break;
    }
}

// The cases come from the catalogue when the tests are registered, so the suite follows the table
// without a list kept here.
INSTANTIATE_TEST_SUITE_P(TheTableOfOperations, EveryChangeTest, ::testing::ValuesIn(ChangingOperations()), caseName);

}  // namespace
