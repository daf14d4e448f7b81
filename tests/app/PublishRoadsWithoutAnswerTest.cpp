// Every road by which a window publishes the site, as the program's sources
// name them, taken while the publish gets no answer: the member is told once,
// and truly, that the change may still land and until when; taken again at
// once, he is told once, and truly, that this change was neither published
// nor kept. No window adds a box of its own that says "failed".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>
#include <map>

#include "DemoMember.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "PublishRoadScan.h"
#include "WholeProgramFixture.h"
#include "app/EveryForm.h"
#include "areadesigner/frm更新网站.h"
#include "localservice/Faults.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/web/HeadlessWebView.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "sitecontent/frm分店设置.h"
#include "sitecontent/frm商品分类管理.h"
#include "sitecontent/frm商品分类设置.h"
#include "sitecontent/frm商品设置.h"
#include "sitecontent/frm推荐商品设置.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "website/frm网店官网.h"
#include "website/frm网站模板.h"

namespace {

using localservice::Fault;

// A template page of the chooser: the site's own record with another text.
QString TemplatePage(QStringList row)
{
    // Builds one table as text. Each field ends in "{/F}", then "{//R}", the table's name and
    // "{///T}" close it, so fields "a<b" and "c" of table N give "a&x_;b{/F}c{/F}{//R}N{///T}".
    // The loop takes each field by value because replace() edits in place.
    const auto wire = [](const QString& name, const QStringList& fields) {
        QString text;
        for (QString f : fields)
            text += f.replace("<", "&x_;").replace(">", "&d_;") + "{/F}";
        return text + "{//R}" + name + "{///T}";
    };
    // `row` is the caller's copy, so the site's own record is untouched. This one altered field is
    // what makes applying the template a change.
    row[37] = QStringLiteral("模板文字");
    QStringList mode(101, QString());
    // The record has 101 fields, indexes 0 to 100, so this sets the last one and leaves the others
    // empty.
    mode[100] = QStringLiteral("FF0000");
    return "模板{{{" + wire("SiteInfo", row) + wire("GoodsAreaMode", mode) + "}}}";
}

// Local time to the second, such as "14:05:30", for comparison with the time the message tells the
// member.
QString clockTimeOf(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss")); }

// Finds a control by its object name, so a case can work a window without naming its class. The
// result is null when no child has both that name and that type.
template <class T>
T* Child(Form& f, const char* name)
{
    return f.findChild<T*>(QString::fromUtf8(name));
}

// The assertion for a null widget returns from this function only; the road that called it goes
// on, and the test is marked failed.
void Click(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

// One way the member takes a road: what he does in the builder, and in each
// window it shows modally.
struct Road {
    // Spelled exactly as PublishingRoads() gives them, "class::function", because
    // EveryRoadOfTheProgramIsTakenHere compares the two sets as text.
    QStringList functions;  // the windows' functions it goes through
    // Keyed by form name. The fixture's modalForm looks the window up here while it is being
    // shown, so these run inside the call that inBuilder makes.
    std::map<QString, std::function<void(Form&)>> inWindow;
    std::function<void(frm网店官网&)> inBuilder;
    // Taken again once its change is on the site, nothing changed since:
    // what the member does then where it differs from the first time (a
    // change that moves or adds rather than sets), and what he is told
    // where it is not that nothing changed.
    std::map<QString, std::function<void(Form&)>> againInWindow = {};
    // Left empty, the second time uses inBuilder again. A road whose inBuilder first prepares the
    // site needs its own entry here, or the preparation would turn the second time into a change.
    std::function<void(frm网店官网&)> againInBuilder = {};
    // Left empty, the expected text is SiteUnchangedMessage().
    QString againSays = {};
};

// The keys are also the test parameters, so they keep to letters and spaces (see roadCase).
// RoadNames() calls this while the tests are being registered, before any fixture is set up, so
// the site and the windows may be touched only inside the lambdas.
std::map<QString, Road> Roads()
{
    std::map<QString, Road> r;
    // Wraps an act so that the window is shown, worked and then unloaded, as a modal window must
    // be for its caller to go on. `act` is captured by value because the returned function
    // outlives the argument.
    const auto closeAfter = [](const std::function<void(Form&)>& act) {
        return [act](Form& f) {
            f.show();
            act(f);
            f.Unload();
        };
    };
    r["goods"] = {{"frm商品设置::cmdOK_Click"},
                  {{"frm商品设置", closeAfter([](Form& f) {
                        auto& w = dynamic_cast<frm商品设置&>(f);
                        // A fixed text rather than an addition to the old one: set a second time
                        // it equals what was published, so the road needs no separate entry for
                        // being taken again.
                        w.txtName[0]->setText(QStringLiteral("路上的商品"));
                        Click(w.cmdOK);
                    })}},
                  [](frm网店官网& b) { b.cmdSetGoods_Click(); }};
    r["branches"] = {{"frm分店设置::cmdOK_Click"},
                     {{"frm分店设置", closeAfter([](Form& f) {
                           auto& w = dynamic_cast<frm分店设置&>(f);
                           w.txtIMName[0]->setText(QStringLiteral("路上的店主"));
                           Click(w.cmdOK);
                       })}},
                     [](frm网店官网& b) { b.cmdSetShops_Click(); }};
    r["recommended goods"] = {{"frm推荐商品设置::cmdOK_Click"},
                              {{"frm推荐商品设置", closeAfter([](Form& f) {
                                    auto& w = dynamic_cast<frm推荐商品设置&>(f);
                                    w.txtName[0]->setText(QStringLiteral("路上的推荐"));
                                    Click(w.cmdOK);
                                })}},
                              [](frm网店官网& b) { b.cmdSetTJGoods_Click(); }};
    r["hot panel"] = {{"frm热点关注设置::cmdOK_Click"},
                      {{"frm热点关注设置", closeAfter([](Form& f) {
                            Child<QLineEdit>(f, "txtTitle")->setText(QStringLiteral("路上的关注"));
                            Click(Child<QAbstractButton>(f, "cmdOK"));
                        })}},
                      [](frm网店官网& b) { b.cmdHot_Click(); }};
    r["category list"] = {{"frm商品分类管理::cmdOK_Click"},
                          {{"frm商品分类管理", closeAfter([](Form& f) {
                                // A move is relative to the order found, so repeating it would
                                // change the site again. That is why the second time only presses
                                // OK.
                                auto& w = dynamic_cast<frm商品分类管理&>(f);
                                Click(w.imgMoveDown.at(0));
                                Click(w.cmdOK);
                            })}},
                          [](frm网店官网& b) {
                              // A second category, so that moving the first down changes the site.
                              for (Table* t : {&GoodsType, &GoodsArea}) {
                                  // A copy of the first row with only field 0 changed, so its
                                  // other fields hold values the site already uses. Both tables
                                  // get it at index 1, which keeps their rows in step.
                                  QStringList second = t->value(0);
                                  second[0] = QStringLiteral("路上的第二类");
                                  t->insert(1, second);
                              }
                              b.cmdManage_Click();
                          },
                          {{"frm商品分类管理", closeAfter([](Form& f) { Click(dynamic_cast<frm商品分类管理&>(f).cmdOK); })}}};
    r["category menu"] = {{"frm商品分类设置::cmdOK_Click"},
                          {{"frm商品分类设置", closeAfter([](Form& f) {
                                auto& w = dynamic_cast<frm商品分类设置&>(f);
                                w.txtType.at(0)->setText(QStringLiteral("路上的分类"));
                                Click(w.cmdOK);
                            })}},
                          [](frm网店官网& b) { b.cmdSetGoodsType_Click(); }};
    r["filing number"] = {{"frm导出网站文件::cmdShowBAInfo_Click"},
                          {{"frm导出网站文件", closeAfter([](Form& f) {
                                Child<QLineEdit>(f, "txtDomainName")->setText(QStringLiteral("www.road-shop.com"));
                                Child<QLineEdit>(f, "txtBA")->setText(QStringLiteral("京ICP备12345678号"));
                                Click(Child<QAbstractButton>(f, "cmdShowBAInfo"));
                            })}},
                          [](frm网店官网& b) { b.cmdSaveMirrorFile_Click(); }};
    r["filing number removed"] = {{"frm导出网站文件::cmdDelBAInfo_Click"},
                                  {{"frm导出网站文件", closeAfter([](Form& f) {
                                        Click(Child<QAbstractButton>(f, "cmdDelBAInfo"));
                                    })}},
                                  [](frm网店官网& b) {
                                      // There must be a number before one can be removed. Written
                                      // into all three versions it counts as already on the site,
                                      // which leaves the removal as the only change. The second
                                      // time opens the window without this step, since the number
                                      // must stay gone.
                                      for (int v : {WorkingVersion, PublishVersion, AcceptedVersion}) {
                                          SetSiteField(v, 336, QStringLiteral("www.road-shop.com"));
                                          SetSiteField(v, 337, QStringLiteral("京ICP备12345678号"));
                                      }
                                      b.cmdSaveMirrorFile_Click();
                                  },
                                  {},
                                  [](frm网店官网& b) { b.cmdSaveMirrorFile_Click(); }};
    r["template"] = {{"frm网站模板::cmdOK_Click"},
                     {{"frm网站模板", closeAfter([](Form& f) {
                           auto& w = dynamic_cast<frm网站模板&>(f);
                           // The page is built from the published record at the moment the window
                           // is worked. Taken again, that record already holds the template's
                           // text, so the same template changes nothing.
                           static_cast<HeadlessWebView*>(w.webMB)->setPageText(TemplatePage(SiteInfo[PublishVersion]));
                           Click(w.cmdOK);
                       })}},
                     [](frm网店官网& b) { b.cmdTemplate_Click(); }};
    r["music"] = {{"frm背景音乐设置::cmdOK_Click"},
                  {{"frm背景音乐设置", closeAfter([](Form& f) {
                        Child<QLineEdit>(f, "txtMusicURL")->setText(QStringLiteral("http://m.example/road.wma"));
                        Click(Child<QAbstractButton>(f, "cmdOK"));
                    })}},
                  [](frm网店官网& b) { b.cmdSetMusic_Click(); }};
    // Both functions are named because the scan also counts a function that calls a publishing one
    // of its own window.
    r["colour"] = {{"frm颜色设置::cmdOK_Click", "frm颜色设置::UpdateWebsiteColor"},
                   {{"frm颜色设置", closeAfter([](Form& f) {
                         auto* box = Child<QLineEdit>(f, "txtNewColor");
                         box->setFocus();
                         // Selecting everything first makes the typed digits replace the colour
                         // shown instead of being added to it.
                         box->selectAll();
                         QTest::keyClicks(box, QStringLiteral("12ab00"));
                         Click(Child<QAbstractButton>(f, "cmdOK"));
                     })}},
                   [](frm网店官网& b) { b.cmdSetColor_Click(0); }};
    r["colour removed"] = {{"frm颜色设置::cmdDel_Click"},
                           {{"frm颜色设置", closeAfter([](Form& f) {
                                 Click(Child<QAbstractButton>(f, "chkDel"));
                                 Click(Child<QAbstractButton>(f, "cmdDel"));
                             })}},
                           [](frm网店官网& b) {
                               // A colour has to be on the site in every version before its
                               // removal is a change. The second time leaves this out, so that it
                               // finds no colour to remove.
                               for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
                                   SetSiteField(v, 331, QStringLiteral("#123456"));
                               b.cmdSetColor_Click(3);
                           },
                           {},
                           [](frm网店官网& b) { b.cmdSetColor_Click(3); }};
    // Worked on the builder alone, so no window has an entry. The three functions stand together
    // because the scan follows calls from one member function to another of the same class.
    r["area hidden"] = {{"frm网店官网::picCloseArea_Click", "frm网店官网::switchArea", "frm网店官网::wireCanvas"},
                        {},
                        [](frm网店官网& b) { b.picCloseArea_Click(10); }};
    r["area shown"] = {{"frm网店官网::cmdShowArea_Click"},
                       {},
                       [](frm网店官网& b) {
                           // Hidden as the service took it, so that showing it is a change.
                           const int code = GetAreaFieldBase(11) + 4;
                           // Only the first character is replaced and the rest of the field is
                           // kept: "1abc" becomes "0abc".
                           const QString hidden = QStringLiteral("0") + SiteField(PublishVersion, code).mid(1);
                           for (int v : {WorkingVersion, PublishVersion, AcceptedVersion})
                               SetSiteField(v, code, hidden);
                           b.cmdShowArea_Click(11);
                       },
                       {},
                       [](frm网店官网& b) { b.cmdShowArea_Click(11); }};
    r["category added"] = {{"frm网店官网::cmdAddType_Click"},
                           {},
                           [](frm网店官网& b) {
                               // Queued before the click, because the box asks for the name while
                               // cmdAddType_Click is still running.
                               InputBox::queueAnswer(QStringLiteral("路上的新类"));
                               b.cmdAddType_Click();
                           },
                           {},
                           {},
                           // Adding is never "nothing changed": the same name again is the rule's refusal.
                           QStringLiteral("商品分类“路上的新类”已经存在，添加商品分类失败。")};
    // The designer stays open: closed with edits not applied it asks whether
    // to apply them, which is another event of its own. A "Q" typed at the
    // end of its text, or typed and taken back (the text is what the site
    // holds), and applied.
    const auto designer = [](bool takenBack) {
        return [takenBack](Form& f) {
            f.show();
            // Taken as a plain QWidget since the box may or may not be a QPlainTextEdit. The cast
            // below gives null for another kind, whose cursor is then left where it is.
            auto* text = Child<QWidget>(f, "txtTxt");
            text->setFocus();
            if (auto* lines = qobject_cast<QPlainTextEdit*>(text))
                lines->moveCursor(QTextCursor::End);
            QTest::keyClicks(text, QStringLiteral("Q"));
            // The box has been edited yet holds the same text as before, so the road passes only
            // if applying goes by the content and not by the fact that keys were pressed.
            if (takenBack)
                QTest::keyClick(text, Qt::Key_Backspace);
            Click(Child<QAbstractButton>(f, "cmdOK"));
        };
    };
    // Calls the timer's handler directly, so that the publish takes place while the window is
    // being worked and the test need not wait for the timer.
    const auto run = [](Form& f) { dynamic_cast<frm更新网站&>(f).Timer1_Timer(); };
    // Two windows take part: the designer, and the one whose timer handler publishes. The map for
    // the second time replaces the first one whole, so `run` has to be listed in both.
    r["area designer"] = {{"frm更新网站::Timer1_Timer"},
                          {{"frm图片设置", designer(false)}, {"frm更新网站", run}},
                          [](frm网店官网& b) { b.cmdEdit_Click(1); },
                          {{"frm图片设置", designer(true)}, {"frm更新网站", run}}};
    return r;
}

// Each test gets a logged-in member, a downloaded site and an open builder. The test then sets
// `road` and starts it from the builder; modalForm carries it on in whatever windows open.
class PublishRoadsTest : public WholeProgramTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base's SetUp would only leave that function; this wrapper stops
        // the set-up here as well.
        ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
        ASSERT_TRUE(LogInDemoMemberOnDomain(*server, QStringLiteral("shop1")));
        ASSERT_TRUE(DownloadSite());
        builder = dynamic_cast<frm网店官网*>(Forms::show(QStringLiteral("frm网店官网")));
        ASSERT_NE(builder, nullptr);
        // Logging in, downloading and opening the builder may leave requests and messages behind.
        // Both lists are emptied so that the tests can expect exact counts.
        server->requestLog().clear();
        MsgBox::clear();
    }
    void modalForm(Form& f) override
    {
        modalSeen << f.formName();
        // A window the road has no entry for is only recorded in modalSeen, and its name then
        // shows up in the failure text.
        const auto act = road.inWindow.find(f.formName());
        if (act != road.inWindow.end())
            act->second(f);
    }
    // Counts the calls the service has logged, including one whose answer is dropped. The tests
    // never empty the log between the two times, so a second publish would show as 2.
    qsizetype uploads() { return server->requestLog().subjects().filter(QStringLiteral("UploadWebsite")).size(); }
    static QString said()
    {
        QStringList texts;
        for (const auto& m : MsgBox::shown())
            texts << m.text;
        return texts.join(QStringLiteral(" | "));
    }

    // Has to be set before the builder is worked, since modalForm reads it. It is a copy, so a
    // test may exchange its windows halfway through.
    Road road;
    frm网店官网* builder = nullptr;
    QStringList modalSeen;
};

// Compares the roads found in the sources with those listed in Roads(), in both directions: a new
// publishing function without a case fails, and so does a case whose function is renamed or no
// longer publishes.
TEST(PublishRoads, EveryRoadOfTheProgramIsTakenHere)
{
    const QSet<QString> found = PublishingRoads();
    // The scan finds the roads it must: a scan that finds none passes nothing.
    for (const char* known : {"frm商品设置::cmdOK_Click", "frm网店官网::cmdAddType_Click", "frm更新网站::Timer1_Timer"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(known))) << known;
    QSet<QString> taken;
    for (const auto& [name, road] : Roads())
        for (const QString& f : road.functions)
            taken.insert(f);
    // EXPECT rather than ASSERT, so that one run names every road that is missing.
    for (const QString& road : found)
        EXPECT_TRUE(taken.contains(road)) << road.toStdString() << " publishes, but no case here takes it";
    for (const QString& road : taken)
        EXPECT_TRUE(found.contains(road)) << road.toStdString() << " is taken here but publishes no longer";
}

TEST_P(PublishRoadsTest, ALostAnswerIsToldOnceAndTruly)
{
    const std::map<QString, Road> roads = Roads();
    road = roads.at(QString::fromStdString(GetParam()));
    // Set before the road is taken, so that its one upload is the call that gets no answer.
    server->faults().add(Fault{Fault::Kind::DropCall, QStringLiteral("UploadWebsite"), 500, 0, {}, 1});
    road.inBuilder(*builder);
    // Fatal, because the message checks below mean nothing if no publish was tried. The text names
    // the messages and windows seen, which tells how far the road got.
    ASSERT_EQ(uploads(), 1) << "the road did not publish: " << said().toStdString() << "; windows "
                            << modalSeen.join(QStringLiteral(", ")).toStdString();
    ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
    // What happened, first: never an unexpected error.
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("抱歉！这次发布没有收到服务器的回答。"))) << said().toStdString();
    // The check above covers only how the message begins; this one keeps the words for an
    // unexpected error out of the rest of it.
    EXPECT_FALSE(MsgBox::last().text.contains(QStringLiteral("意外错误"))) << said().toStdString();
    EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("仍可能发布到网站上"))) << said().toStdString();
    // The time is read from the publish still awaiting its outcome, so this has to come before the
    // road is taken again.
    EXPECT_TRUE(MsgBox::last().text.contains(clockTimeOf(UnsettledPublishEnds()))) << said().toStdString();

    // Again at once: held back, and the member knows the change is not kept.
    MsgBox::clear();
    road.inBuilder(*builder);
    // Still the one upload from the first time: the second was stopped before anything was sent.
    EXPECT_EQ(uploads(), 1);
    ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
    EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("这次的修改没有发布，也没有保存"))) << said().toStdString();
}

// Every road taken a second time once its change is on the site, nothing
// changed since: nothing is sent, and the member is told once that nothing
// changed, never that it was published.
TEST_P(PublishRoadsTest, AnApplyThatChangesNothingSendsNothingAndSaysSoOnce)
{
    const std::map<QString, Road> roads = Roads();
    road = roads.at(QString::fromStdString(GetParam()));
    // Keeps the road as listed, while the windows of `road` may be exchanged below for the second
    // time.
    const Road first = road;
    road.inBuilder(*builder);
    ASSERT_EQ(uploads(), 1) << "the road did not publish: " << said().toStdString() << "; windows "
                            << modalSeen.join(QStringLiteral(", ")).toStdString();
    // Only the messages are emptied. The upload stays in the log, so the count below must remain
    // 1.
    MsgBox::clear();
    // An empty map means that the member does the same in the windows as before, not that he does
    // nothing there.
    if (!first.againInWindow.empty())
        road.inWindow = first.againInWindow;
    (first.againInBuilder ? first.againInBuilder : first.inBuilder)(*builder);
    EXPECT_EQ(uploads(), 1) << "sent although nothing changed: " << said().toStdString();
    ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
    EXPECT_EQ(MsgBox::last().text, first.againSays.isEmpty() ? SiteUnchangedMessage() : first.againSays);
}

// The names come in the map's sorted order, whatever the order in which Roads() adds them.
std::vector<std::string> RoadNames()
{
    std::vector<std::string> names;
    for (const auto& [name, road] : Roads())
        names.push_back(name.toStdString());
    return names;
}

// GoogleTest takes only letters, digits and underscores in a case name, so "area hidden" becomes
// "area_hidden". The parameter itself keeps its space, which the lookup in Roads() needs.
std::string roadCase(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

// Runs both parameterised tests once for each entry of Roads(), so a new road needs only its entry
// there.
INSTANTIATE_TEST_SUITE_P(EveryRoad, PublishRoadsTest, ::testing::ValuesIn(RoadNames()), roadCase);

}  // namespace
