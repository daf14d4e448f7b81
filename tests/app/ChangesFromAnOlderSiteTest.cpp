// Every window that changes the site, as the program's sources name them,
// opened and then the site taken in under it (a row added, removed,
// reordered or renamed by a change that landed): its apply is refused with
// one true message, nothing sent, the window shows the tables as they are
// now with the member's typing put back on them, and nothing of the landing
// is lost; applied again without typing anything, the member's change goes
// onto the current site, the landing kept. A landing that removes the row
// the member changed is named in the message, and a window whose subject
// went says so once and closes. A landing that touches nothing the window
// writes, taken in before the apply or found by the door right before the
// upload, takes nothing away: the apply goes out at once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

#include "DemoMember.h"
#include "InProcessService.h"
#include "PublishRoadScan.h"
#include "SiteTablesByName.h"
#include "TestSupport.h"
#include "WholeProgramFixture.h"
#include "areadesigner/HotPanel.h"
#include "areadesigner/frm更新网站.h"
#include "localservice/Faults.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/web/HeadlessWebView.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SiteOnService.h"
#include "site/SlotWindow.h"
#include "sitecontent/frm分店设置.h"
#include "sitecontent/frm商品分类管理.h"
#include "sitecontent/frm商品分类设置.h"
#include "sitecontent/frm商品设置.h"
#include "sitecontent/frm推荐商品设置.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"
#include "website/frm网店官网.h"
#include "website/frm网站模板.h"

// Named: the test program is built in one unit with the other road tests.
namespace older_site {

const QString kChanged = QStringLiteral("抱歉！这个窗口打开后网站上已有别的修改发布，这里已按网站现在的内容更新。"
                                        "这次的修改没有发布，请您再操作一次。");
const QString kNew = QStringLiteral("新品上架");     // the demo site's category
const QString kSummer = QStringLiteral("夏装X2");    // a second one, there before any window opens
const QString kLateText = QStringLiteral("晚到的文字");

using Site = SiteByName;
inline Site parseSite(const QString& text) { return SiteTablesOf(text); }
inline QString siteText(const Site& site) { return SiteRecordText(site); }

// The program's tables as a site.
Site programSite()
{
    Site site;
    for (int i = 0; i < kSiteTableCount; ++i)
        site[QString::fromLatin1(SiteTables()[i].name)] = *SiteTables()[i].table;
    return site;
}

// A record put before the table's spare (its last, empty record).
void insertRecord(Table& t, qsizetype at, QStringList record)
{
    const qsizetype width = t.isEmpty() ? record.size() : std::max(record.size(), t.first().size());
    record.resize(width);
    t.insert(std::min(at, std::max<qsizetype>(0, t.size() - 1)), record);
}

qsizetype recordNamed(const Table& t, const QString& name, int field = 0)
{
    for (qsizetype r = 0; r < t.size(); ++r)
        if (t[r].value(field) == name && !name.isEmpty())
            return r;
    return -1;
}

QStringList names(const Table& t, int field = 0)
{
    QStringList out;
    for (const QStringList& r : t)
        if (!r.value(field).isEmpty())
            out << r.value(field);
    return out;
}

// The windows whose sources give the rows they keep across a refusal a
// `member` of their own (TypedRows: "key", "subjectGone"), by their class.
QSet<QString> WindowsGivingTheirRows(const QString& member)
{
    QSet<QString> out;
    for (const SourceFile& file : ProgramSources({QStringLiteral("frm*.cpp")}))
        if (file.text.contains(QStringLiteral("rows.") + member + QStringLiteral(" =")))
            out.insert(QFileInfo(file.path).completeBaseName());
    return out;
}

// The program's own windows of a kind against the cases here: a window of
// that kind added to the program fails here until a case opens it. `sure` is
// one window the scan must find, so a scan that finds nothing fails too.
template <class Cases, class WindowOf>
void ExpectEveryWindowHasACase(const Cases& cases, WindowOf windowOf, const QSet<QString>& windows,
                               const QString& sure, const char* lacking)
{
    QSet<QString> covered;
    for (const auto& c : cases)
        covered.insert(windowOf(c));
    ASSERT_TRUE(windows.contains(sure));
    for (const QString& w : windows)
        EXPECT_TRUE(covered.contains(w)) << w.toStdString() << lacking;
}

// A category of `name` in the three goods tables at `at`, with one goods item.
void addCategory(Site& s, const QString& name, qsizetype at)
{
    QStringList type = s["GoodsType"].value(0);
    type[0] = name;
    insertRecord(s["GoodsType"], at, type);
    QStringList area = s["GoodsArea"].value(0);
    area[0] = name;
    area[101] = name;
    insertRecord(s["GoodsArea"], at, area);
    QStringList goods = s["AllGoods"].value(0);
    goods[0] = name + QStringLiteral("的商品");
    goods[7] = name;
    insertRecord(s["AllGoods"], s["AllGoods"].size(), goods);
}

void setField(Site& s, int field, const QString& value) { s["SiteInfo"][0][field] = value; }

// The category and its goods gone, as another desk's category manager leaves it.
void removeCategory(Site& s, const QString& name)
{
    s["GoodsType"].removeAt(recordNamed(s["GoodsType"], name));
    s["GoodsArea"].removeAt(recordNamed(s["GoodsArea"], name));
    for (qsizetype r = recordNamed(s["AllGoods"], name, 7); r >= 0; r = recordNamed(s["AllGoods"], name, 7))
        s["AllGoods"].removeAt(r);
}

// The menu entries of a category (field 101 + 2j, link after), and the demo
// site's two of the first category.
constexpr int kFirstEntry = 101;
const QString kTop = QStringLiteral("上衣");
const QString kPants = QStringLiteral("裤子");

QStringList& categoryArea(Site& s, const QString& name) { return s["GoodsArea"][recordNamed(s["GoodsArea"], name)]; }
QString entryOf(const Site& s, const QString& name, int entry, int link = 0)
{
    const Table& a = s.at("GoodsArea");
    return a.value(recordNamed(a, name)).value(kFirstEntry + 2 * entry + link);
}

template <class T>
T* Child(Form& f, const char* name)
{
    return f.findChild<T*>(QString::fromUtf8(name));
}

void Click(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

void Type(QLineEdit* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// One window that changes the site: how the member opens it from the builder,
// his change and his apply in it, what the landing changes under it, what
// the window shows of that, and how the site shows his change.
struct Case {
    QString window;  // the window's class, as the road scan names it
    std::function<void(frm网店官网&)> open;
    std::function<void(Form&)> change;
    std::function<void(Form&)> apply;
    std::function<void(Site&)> land;
    // What the window shows after the refusal, and what it should: the
    // tables now with the member's own typing on them.
    std::function<QString(Form&)> shown;
    std::function<QString()> current;
    std::function<bool(const Site&)> landed;
    std::function<bool(const Site&)> changed;
    bool refused = true;  // false: a command that keeps no rows, acting on the tables as they are
    // What the member must type again before his second apply (none: his typing was kept).
    std::function<void(Form&)> retype = {};
    // A landing that touches nothing the window shows or writes; empty: the
    // text of an area no window here writes (landElsewhere).
    std::function<void(Site&)> elsewhere = {};
    // How the site shows the member's change when nothing landed where it
    // writes; empty: `changed`.
    std::function<bool(const Site&)> changedAlone = {};
};

const QString kShopElsewhere = QStringLiteral("别处的分店");

// What lands elsewhere when the case names nothing, and whether a site keeps it.
void landElsewhere(Site& s) { s["SiteInfo"][0][37] = kLateText; }
bool keptElsewhere(const Case& c, const Site& s)
{
    return c.elsewhere ? SiteValue(s.at("ShopInfo"), 1, 0) == kShopElsewhere
                       : s.at("SiteInfo").value(0).value(37) == kLateText;
}

bool lateTextKept(const Site& s) { return s.at("SiteInfo").value(0).value(37) == kLateText; }

// A colour picked in a window's own colour box, which it keeps outside its
// boxes, and whether the site's first record holds it.
constexpr int kPicked = 0x2A3B4C;
void pickColour(Form& f)
{
    ColorDialog::queueAnswer(kPicked);
    Click(Child<QAbstractButton>(f, "cmdSetFontColor"));
}
bool holdsPicked(const Site& s)
{
    return s.at("SiteInfo").value(0).join(u'|').contains(ColorToHtml(kPicked).remove(u'#'), Qt::CaseInsensitive);
}

std::vector<Case> Cases()
{
    std::vector<Case> c;
    const auto ok = [](Form& f) { Click(Child<QAbstractButton>(f, "cmdOK")); };
    c.push_back({"frm商品分类管理", [](frm网店官网& b) { b.cmdManage_Click(); },
                 [](Form& f) { Click(dynamic_cast<frm商品分类管理&>(f).imgMoveUp.at(1)); }, ok,
                 [](Site& s) { addCategory(s, QStringLiteral("晚到的类"), 2); },
                 [](Form& f) { return dynamic_cast<frm商品分类管理&>(f).rowNames().join(u'|'); },
                 [] {
                     QStringList rows{kSummer, kNew, QStringLiteral("晚到的类")};
                     rows.resize(kShownCategories);
                     return rows.join(u'|');
                 },
                 [](const Site& s) {
                     return names(s.at("GoodsType")).contains(QStringLiteral("晚到的类")) &&
                            recordNamed(s.at("AllGoods"), QStringLiteral("晚到的类"), 7) >= 0;
                 },
                 [](const Site& s) {
                     return names(s.at("GoodsType")).mid(0, 2) == QStringList{kSummer, kNew} &&
                            recordNamed(s.at("AllGoods"), kNew, 7) >= 0 && recordNamed(s.at("AllGoods"), kSummer, 7) >= 0;
                 }});
    c.push_back({"frm商品分类设置", [](frm网店官网& b) { b.cmdSetGoodsType_Click(); },
                 [](Form& f) { dynamic_cast<frm商品分类设置&>(f).txtType.at(14)->setText(QStringLiteral("小类Z9")); }, ok,
                 [](Site& s) {
                     // The categories reordered: the window's category moves down.
                     const qsizetype from = recordNamed(s["GoodsArea"], kSummer);
                     s["GoodsArea"].move(from, 0);
                     s["GoodsType"].move(recordNamed(s["GoodsType"], kSummer), 0);
                     s["GoodsArea"][1][101] = QStringLiteral("晚到的小类");
                 },
                 [](Form& f) { return dynamic_cast<frm商品分类设置&>(f).txtType.at(0)->text(); },
                 [] { return GoodsArea.value(recordNamed(GoodsArea, kNew)).value(101); },
                 [](const Site& s) { return s.at("GoodsArea").value(0).value(0) == kSummer &&
                                            s.at("GoodsArea").value(1).value(101) == QStringLiteral("晚到的小类"); },
                 [](const Site& s) {
                     const Table& a = s.at("GoodsArea");
                     return a.value(recordNamed(a, kNew)).value(129) == QStringLiteral("小类Z9") &&
                            a.value(recordNamed(a, kSummer)).value(129).isEmpty();
                 }});
    c.push_back({"frm商品设置", [](frm网店官网& b) { b.cmdSetGoods_Click(); },
                 [](Form& f) { dynamic_cast<frm商品设置&>(f).txtName[0]->setText(QStringLiteral("路上的商品")); }, ok,
                 [](Site& s) {
                     QStringList goods = s["AllGoods"].value(0);
                     goods[0] = QStringLiteral("晚到的商品");
                     goods[7] = kNew;
                     insertRecord(s["AllGoods"], 2, goods);
                 },
                 [](Form& f) { return dynamic_cast<frm商品设置&>(f).txtName[2]->text(); },
                 [] { return QStringLiteral("晚到的商品"); },
                 [](const Site& s) { return recordNamed(s.at("AllGoods"), QStringLiteral("晚到的商品")) >= 0 &&
                                            recordNamed(s.at("AllGoods"), kSummer, 7) >= 0; },
                 [](const Site& s) { return recordNamed(s.at("AllGoods"), QStringLiteral("路上的商品")) >= 0; }});
    c.push_back({"frm分店设置", [](frm网店官网& b) { b.cmdSetShops_Click(); },
                 [](Form& f) { dynamic_cast<frm分店设置&>(f).txtIMName[0]->setText(QStringLiteral("路上的店主")); }, ok,
                 [](Site& s) { s["ShopInfo"][1][0] = QStringLiteral("晚到的分店"); },
                 [](Form& f) { return dynamic_cast<frm分店设置&>(f).cobShop[1]->currentText(); },
                 [] { return SiteValue(ShopInfo, 1, 0); },
                 [](const Site& s) { return SiteValue(s.at("ShopInfo"), 1, 0) == QStringLiteral("晚到的分店"); },
                 [](const Site& s) { return SiteValue(s.at("ShopInfo"), 0, 5) == QStringLiteral("路上的店主"); }});
    c.push_back({"frm推荐商品设置", [](frm网店官网& b) { b.cmdSetTJGoods_Click(); },
                 [](Form& f) { dynamic_cast<frm推荐商品设置&>(f).txtName[0]->setText(QStringLiteral("路上的推荐")); }, ok,
                 [](Site& s) { s["GoodsInfo"][1][0] = QStringLiteral("晚到的推荐"); },
                 [](Form& f) { return dynamic_cast<frm推荐商品设置&>(f).txtName[1]->text(); },
                 [] { return SiteValue(GoodsInfo, 1, 0); },
                 [](const Site& s) { return SiteValue(s.at("GoodsInfo"), 1, 0) == QStringLiteral("晚到的推荐"); },
                 [](const Site& s) { return SiteValue(s.at("GoodsInfo"), 0, 0) == QStringLiteral("路上的推荐"); }});
    c.push_back({"frm热点关注设置", [](frm网店官网& b) { b.cmdHot_Click(); },
                 [](Form& f) { Child<QLineEdit>(f, "txtTitle")->setText(QStringLiteral("路上的关注")); }, ok,
                 [](Site& s) {
                     GrowHotTable(s["HotInfo"]);
                     s["HotInfo"][2][1] = QStringLiteral("http://late.example/");
                 },
                 [](Form& f) { return dynamic_cast<SlotWindow&>(f).txtURL[1]->text(); },
                 [] { return HotField(HotInfo, 2, 1); },
                 [](const Site& s) { return HotField(s.at("HotInfo"), 2, 1) == QStringLiteral("http://late.example/"); },
                 [](const Site& s) { return HotField(s.at("HotInfo"), 0, 0) == QStringLiteral("路上的关注"); }});
    c.push_back({"frm导出网站文件", [](frm网店官网& b) { b.cmdSaveMirrorFile_Click(); },
                 [](Form& f) {
                     Child<QLineEdit>(f, "txtDomainName")->setText(QStringLiteral("www.road-shop.com"));
                     Child<QLineEdit>(f, "txtBA")->setText(QStringLiteral("京ICP备12345678号"));
                 },
                 [](Form& f) { Click(Child<QAbstractButton>(f, "cmdShowBAInfo")); },
                 [](Site& s) {
                     setField(s, 37, kLateText);
                     setField(s, 336, QStringLiteral("www.late-shop.com"));
                 },
                 [](Form& f) { return Child<QLineEdit>(f, "txtDomainName")->text(); },
                 [] { return QStringLiteral("www.road-shop.com"); }, lateTextKept,
                 [](const Site& s) { return s.at("SiteInfo").value(0).value(337) == QStringLiteral("京ICP备12345678号"); }});
    c.push_back({"frm背景音乐设置", [](frm网店官网& b) { b.cmdSetMusic_Click(); },
                 [](Form& f) {
                     Child<QLineEdit>(f, "txtMusicURL")->setText(QStringLiteral("http://m.example/road.wma"));
                     pickColour(f);
                 },
                 ok,
                 [](Site& s) {
                     setField(s, 37, kLateText);
                     setField(s, 341, QStringLiteral("http://m.example/late.wma"));
                 },
                 [](Form& f) { return Child<QLineEdit>(f, "txtMusicURL")->text(); },
                 [] { return QStringLiteral("http://m.example/road.wma"); }, lateTextKept,
                 [](const Site& s) {
                     return s.at("SiteInfo").value(0).value(341) == QStringLiteral("http://m.example/road.wma") && holdsPicked(s);
                 }});
    c.push_back({"frm颜色设置", [](frm网店官网& b) { b.cmdSetColor_Click(0); },
                 [](Form& f) { Type(Child<QLineEdit>(f, "txtNewColor"), QStringLiteral("12ab00")); }, ok,
                 [](Site& s) {
                     setField(s, 37, kLateText);
                     setField(s, 333, QStringLiteral("#654321"));
                 },
                 [](Form& f) { return Child<QLineEdit>(f, "txtOldColor")->text(); },
                 [] { return QStringLiteral("#654321"); }, lateTextKept,
                 [](const Site& s) { return s.at("SiteInfo").value(0).value(333).toLower() == QStringLiteral("#12ab00"); }});
    c.push_back({"frm网站模板", [](frm网店官网& b) { b.cmdTemplate_Click(); },
                 [](Form& f) {
                     QStringList row = SiteInfo[PublishVersion];
                     row[37] = QStringLiteral("模板文字");
                     QString wire;
                     for (QString v : row)
                         wire += v.replace("<", "&x_;").replace(">", "&d_;") + "{/F}";
                     QStringList mode(101, QString());
                     mode[100] = QStringLiteral("FF0000");
                     QString modeWire;
                     for (const QString& v : mode)
                         modeWire += v + "{/F}";
                     static_cast<HeadlessWebView*>(dynamic_cast<frm网站模板&>(f).webMB)
                         ->setPageText("模板{{{" + wire + "{//R}SiteInfo{///T}" + modeWire + "{//R}GoodsAreaMode{///T}}}}");
                 },
                 ok, [](Site& s) { addCategory(s, QStringLiteral("晚到的类"), 2); },
                 [](Form&) { return QString(); }, [] { return QString(); },
                 [](const Site& s) { return names(s.at("GoodsType")).contains(QStringLiteral("晚到的类")); },
                 [](const Site& s) { return s.at("GoodsAreaMode").value(0).value(100) == QStringLiteral("#FF0000"); },
                 true, {}, [](Site& s) { s["ShopInfo"][1][0] = kShopElsewhere; }});
    // The area designer: the run's own window publishes what the designer read.
    c.push_back({"frm更新网站", [](frm网店官网& b) { b.cmdEdit_Click(1); },
                 [](Form& f) {
                     auto* text = Child<QWidget>(f, "txtTxt");
                     text->setFocus();
                     if (auto* lines = qobject_cast<QPlainTextEdit*>(text))
                         lines->moveCursor(QTextCursor::End);
                     QTest::keyClicks(text, QStringLiteral("Q"));
                     pickColour(f);
                 },
                 ok,
                 [](Site& s) {
                     setField(s, 37, kLateText);
                     setField(s, 17, QStringLiteral("晚到的区域文字"));
                 },
                 [](Form& f) {
                     // The member's text over the one that landed on it.
                     auto* lines = qobject_cast<QPlainTextEdit*>(Child<QWidget>(f, "txtTxt"));
                     const QString text = lines ? lines->toPlainText() : QString();
                     return text.endsWith(u'Q') && !text.startsWith(QStringLiteral("晚到")) ? QStringLiteral("typed") : text;
                 },
                 [] { return QStringLiteral("typed"); }, lateTextKept,
                 [](const Site& s) {
                     const QString text = s.at("SiteInfo").value(0).value(17);
                     return text.endsWith(u'Q') && !text.startsWith(QStringLiteral("晚到")) && holdsPicked(s);
                 },
                 true, {}, {},
                 [](const Site& s) {
                     const QString text = s.at("SiteInfo").value(0).value(17);
                     return text.endsWith(u'Q') && !text.startsWith(QStringLiteral("晚到的")) && holdsPicked(s);
                 }});
    // The builder's own commands act on the tables as they are when given.
    c.push_back({"frm网店官网", {}, {},
                 [](Form& f) {
                     InputBox::queueAnswer(QStringLiteral("路上的新类"));
                     dynamic_cast<frm网店官网&>(f).cmdAddType_Click();
                 },
                 [](Site& s) { addCategory(s, QStringLiteral("晚到的类"), 2); }, {}, {},
                 [](const Site& s) { return names(s.at("GoodsType")).contains(QStringLiteral("晚到的类")); },
                 [](const Site& s) { return names(s.at("GoodsType")).contains(QStringLiteral("路上的新类")); }, false});
    return c;
}

class ChangesFromAnOlderSiteTest : public WholeProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
        ASSERT_TRUE(LogInDemoMemberOnDomain(*server, QStringLiteral("shop1")));
        // The demo site as the program holds it, with a second category,
        // there before any window opens.
        ASSERT_TRUE(DownloadSite());
        Site s = programSite();
        s["SiteInfo"] = {SiteInfo[WorkingVersion]};
        addCategory(s, kSummer, 1);
        QStringList& area = categoryArea(s, kNew);
        area[kFirstEntry] = kTop;
        area[kFirstEntry + 1] = QStringLiteral("http://a.example/top");
        area[kFirstEntry + 2] = kPants;
        area[kFirstEntry + 3] = QStringLiteral("http://a.example/pants");
        demoSite = siteText(s);
    }
    void modalForm(Form& f) override
    {
        if (f.formName() == QStringLiteral("frm更新网站"))
            dynamic_cast<frm更新网站&>(f).Timer1_Timer();
        else if (onModal && f.formName() == opened)
            onModal(f);
    }
    // The builder open over the demo site with both categories, the first shown.
    frm网店官网* openBuilder()
    {
        auto* b = dynamic_cast<frm网店官网*>(openBuilderOver(demoSite));
        server->requestLog().clear();
        MsgBox::clear();
        return b;
    }
    Site storedSite()
    {
        return parseSite(localservice::ReadStoredSite(server->state(), localservice::kDemoMember).recordText);
    }
    // A change landed on the service and the program took the site in, as
    // a download or the settling of a late publish does.
    void land(const std::function<void(Site&)>& change)
    {
        Site s = storedSite();
        change(s);
        const QString text = siteText(s);
        localservice::SetStoredSite(server->state(), localservice::kDemoMember, text);
        ASSERT_TRUE(AdoptSiteText(text));
    }
    // This desk publishes `change` and loses the answer; the service carries
    // it out after the program gave up on it, so that the program learns of
    // it only when a road next asks whether it may publish.
    void publishLandingLate(const std::function<void(Site&)>& change)
    {
        const QString was = localservice::ReadStoredSite(server->state(), localservice::kDemoMember).recordText;
        Http::setTimeouts({5000, 400});
        SetLateLandingWindow(20000);
        server->faults().add(PublishLandingWhenLetGo());
        SiteChange late(SiteBase::now());
        late.changeTables = [change] {
            Site s = programSite();
            change(s);
            for (int i = 0; i < kSiteTableCount; ++i)
                *SiteTables()[i].table = s[QString::fromLatin1(SiteTables()[i].name)];
        };
        const QString answer = CommitSiteChange(late, nullptr);
        Http::setTimeouts({});
        ASSERT_EQ(answer, QString()) << said().toStdString();
        ASSERT_TRUE(PublishUnsettled()) << said().toStdString();
        server->faults().letGo();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return localservice::ReadStoredSite(server->state(), localservice::kDemoMember).recordText != was; }, 20000));
    }
    qsizetype uploads() { return server->requestLog().subjects().filter(QStringLiteral("UploadWebsite")).size(); }
    static QString said()
    {
        QStringList texts;
        for (const auto& m : MsgBox::shown())
            texts << m.text;
        return texts.join(QStringLiteral(" | "));
    }
    void take(const Case& c);
    // The case's window with a landing elsewhere: taken in before the apply,
    // or published by the other desk right before this desk's door reads.
    void takeElsewhere(const Case& c, bool atTheDoor);
    // The other desk publishes `change` right before this desk's door reads
    // the site the first time; `reads` counts the door's readings.
    void publishAtTheDoor(int& reads, std::function<void(Site&)> change)
    {
        SetBeforeDoorReadHook([this, &reads, change] {
            if (reads++ > 0)
                return;
            Site s = storedSite();
            change(s);
            localservice::SetStoredSite(server->state(), localservice::kDemoMember, siteText(s));
        });
    }
    // `inWindow` run in the case's window, opened from the builder (the
    // builder itself for its own commands).
    void inCaseWindow(const Case& c, frm网店官网& builder, const std::function<void(Form&)>& inWindow)
    {
        if (!c.open) {
            inWindow(builder);
            return;
        }
        opened = c.window == QStringLiteral("frm更新网站") ? QStringLiteral("frm图片设置") : c.window;
        onModal = inWindow;
        c.open(builder);
        onModal = {};
        SetBeforeDoorReadHook({});
    }
    // The case's own landing, published by the other desk right before this
    // desk's door reads: refused once, nothing sent, nothing put back over it.
    void takeAtTheDoor(const Case& c);
    // Opens `window` from the builder and runs `inWindow` in it.
    void inWindow(const QString& window, const std::function<void(frm网店官网&)>& open,
                  const std::function<void(Form&)>& body)
    {
        frm网店官网* builder = openBuilder();
        ASSERT_NE(builder, nullptr);
        bool reached = false;
        opened = window;
        onModal = [&](Form& f) {
            reached = true;
            f.show();
            body(f);
        };
        open(*builder);
        onModal = {};
        EXPECT_TRUE(reached) << "the window did not open: " << said().toStdString();
    }

    QString demoSite;
    QString opened;  // the window the case opens
};

void ChangesFromAnOlderSiteTest::takeElsewhere(const Case& c, bool atTheDoor)
{
    SCOPED_TRACE(c.window.toStdString() + (atTheDoor ? " (at the door)" : " (taken in before)"));
    frm网店官网* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    const std::function<void(Site&)> elsewhere = c.elsewhere ? c.elsewhere : landElsewhere;
    bool reached = false;
    int doorReads = 0;
    const auto inWindow = [&](Form& f) {
        reached = true;
        f.show();
        if (c.change)
            c.change(f);
        if (atTheDoor) {
            // After the road's guard, right before its door reads the site.
            publishAtTheDoor(doorReads, elsewhere);
        } else {
            ASSERT_NO_FATAL_FAILURE(land(elsewhere));
        }
        MsgBox::clear();
        const qsizetype before = uploads();
        c.apply(f);
        SetBeforeDoorReadHook({});
        EXPECT_EQ(uploads(), before + 1) << "not sent at once: " << said().toStdString();
        EXPECT_FALSE(said().contains(QStringLiteral("这里已按网站现在的内容更新"))) << said().toStdString();
        const Site after = storedSite();
        EXPECT_TRUE(keptElsewhere(c, after)) << "the other change is lost: " << said().toStdString();
        const auto changed = c.changedAlone ? c.changedAlone : c.changed;
        EXPECT_TRUE(changed(after)) << "the member's change is not on the site: " << said().toStdString();
        EXPECT_TRUE(keptElsewhere(c, programSite())) << "the tables do not hold the site the service holds";
        EXPECT_TRUE(changed(programSite()));
    };
    inCaseWindow(c, *builder, inWindow);
    EXPECT_TRUE(reached) << "the window did not open: " << said().toStdString();
    if (atTheDoor)
        EXPECT_EQ(doorReads, 2) << "the door did not read the site right before each upload";
}

void ChangesFromAnOlderSiteTest::take(const Case& c)
{
    SCOPED_TRACE(c.window.toStdString());
    frm网店官网* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    bool reached = false;
    const auto inWindow = [&](Form& f) {
        reached = true;
        f.show();
        if (c.change)
            c.change(f);
        ASSERT_NO_FATAL_FAILURE(land(c.land));
        MsgBox::clear();
        const qsizetype before = uploads();
        c.apply(f);
        if (c.refused) {
            EXPECT_EQ(uploads(), before) << "a change made from an older site was sent";
            ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
            EXPECT_TRUE(MsgBox::last().text.startsWith(kChanged)) << said().toStdString();
            if (c.shown)
                EXPECT_EQ(c.shown(f), c.current()) << "the window does not show the site as it is now";
            EXPECT_TRUE(c.landed(storedSite())) << "the landing is lost on the service";
            EXPECT_TRUE(c.landed(programSite())) << "the landing is lost in the tables";
            // The member applies again, typing nothing: his change was kept.
            MsgBox::clear();
            if (c.retype)
                c.retype(f);
            c.apply(f);
        }
        EXPECT_EQ(uploads(), before + 1) << said().toStdString();
        const Site after = storedSite();
        EXPECT_TRUE(c.landed(after)) << "the landing is lost: " << said().toStdString();
        EXPECT_TRUE(c.changed(after)) << "the member's change is not on the site: " << said().toStdString();
        EXPECT_TRUE(c.changed(programSite()));
    };
    if (!c.open) {
        inWindow(*builder);
    } else {
        opened = c.window == QStringLiteral("frm更新网站") ? QStringLiteral("frm图片设置") : c.window;
        onModal = inWindow;
        c.open(*builder);
        onModal = {};
    }
    EXPECT_TRUE(reached) << "the window did not open: " << said().toStdString();
}

TEST_F(ChangesFromAnOlderSiteTest, EveryWindowThatChangesTheSiteIsRefusedOverAnOlderSite)
{
    const std::vector<Case> cases = Cases();
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWindowHasACase(cases, [](const Case& c) { return c.window; }, PublishingWindows(),
                                                      QStringLiteral("frm商品分类管理"),
                                                      " changes the site, but no case here opens it"));
    for (const Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(take(c));
}

// A category added while the service did not answer lands after the
// category manager opened: the manager's apply takes the site in, says so
// once, and shows it; the next apply keeps the landed category and its goods.
TEST_F(ChangesFromAnOlderSiteTest, ALateLandingUnderTheCategoryManagerIsShownAndKept)
{
    frm网店官网* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    // The answer comes after the program gave up on it, and the publish lands then.
    Http::setTimeouts({5000, 400});
    SetLateLandingWindow(20000);
    server->faults().add(PublishLandingWhenLetGo());
    InputBox::queueAnswer(QStringLiteral("晚到的类"));
    builder->cmdAddType_Click();
    Http::setTimeouts({});
    ASSERT_TRUE(PublishUnsettled()) << said().toStdString();
    server->faults().letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(storedSite()["GoodsType"]).contains(QStringLiteral("晚到的类")); }, 20000));
    ASSERT_FALSE(names(GoodsType).contains(QStringLiteral("晚到的类")));

    bool reached = false;
    opened = QStringLiteral("frm商品分类管理");
    onModal = [&](Form& f) {
        reached = true;
        auto& w = dynamic_cast<frm商品分类管理&>(f);
        f.show();
        EXPECT_EQ(w.rowNames().mid(0, 3), (QStringList{kNew, kSummer, QString()}));
        Click(w.imgMoveUp.at(1));
        MsgBox::clear();
        Click(w.cmdOK);
        ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("这里已按网站现在的内容更新"))) << said().toStdString();
        // The landed category shown, the member's move kept on it.
        EXPECT_EQ(w.rowNames().mid(0, 3), (QStringList{kSummer, kNew, QStringLiteral("晚到的类")}));
        MsgBox::clear();
        Click(w.cmdOK);
        ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("商品分类数据提交成功！"));
        // The window's own publish is not a change it did not see.
        MsgBox::clear();
        Click(w.imgMoveUp.at(1));
        Click(w.cmdOK);
        ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("商品分类数据提交成功！"));
        Click(w.imgMoveUp.at(1));
        Click(w.cmdOK);
    };
    builder->cmdManage_Click();
    onModal = {};
    SetLateLandingWindow(0);
    EXPECT_TRUE(reached);
    const Site after = storedSite();
    EXPECT_EQ(names(after.at("GoodsType")), (QStringList{kSummer, kNew, QStringLiteral("晚到的类")}));
    EXPECT_GE(recordNamed(after.at("AllGoods"), kSummer, 7), 0);
    EXPECT_GE(recordNamed(after.at("AllGoods"), kNew, 7), 0);
    EXPECT_EQ(builder->cobGoodsType->count(), 3);
}

// A landing removes the very row the member changed: the refusal names it in
// its one message, and his other typing and the landing are kept whole.
TEST_F(ChangesFromAnOlderSiteTest, ARowRemovedUnderTheMembersChangeIsNamedAndNothingElseIsLost)
{
    struct Removal {
        QString window;
        std::function<void(frm网店官网&)> open;
        std::function<void(Form&)> change;
        std::function<QString(Site&)> remove;  // the member's row gone; its name in the message
        std::function<bool(const Site&)> kept;  // the removal and the member's other typing
        // The removal is this desk's own publish whose answer was lost,
        // landing late: the guard finds it at the apply and tells it.
        bool landsLate = false;
    };
    std::vector<Removal> removals = {
        {"frm商品分类管理", [](frm网店官网& b) { b.cmdManage_Click(); },
         [](Form& f) { Click(dynamic_cast<frm商品分类管理&>(f).imgMoveUp.at(1)); },
         [](Site& s) {
             removeCategory(s, kSummer);
             return QStringLiteral("分类“") + kSummer + QStringLiteral("”");
         },
         [](const Site& s) {
             return names(s.at("GoodsType")) == QStringList{kNew} && recordNamed(s.at("AllGoods"), kNew, 7) >= 0 &&
                    recordNamed(s.at("AllGoods"), kSummer, 7) < 0;
         }},
        {"frm商品分类设置", [](frm网店官网& b) { b.cmdSetGoodsType_Click(); },
         [](Form& f) {
             auto& w = dynamic_cast<frm商品分类设置&>(f);
             w.txtURL.at(0)->setText(QStringLiteral("http://m.example/gone"));
             w.txtType.at(5)->setText(QStringLiteral("留下的小类"));
         },
         [](Site& s) {
             QStringList& area = categoryArea(s, kNew);
             area[kFirstEntry] = area[kFirstEntry + 2];
             area[kFirstEntry + 1] = area[kFirstEntry + 3];
             area[kFirstEntry + 2].clear();
             area[kFirstEntry + 3].clear();
             return QStringLiteral("小类“") + kTop + QStringLiteral("”");
         },
         [](const Site& s) {
             return entryOf(s, kNew, 0) == kPants && entryOf(s, kNew, 0, 1) == QStringLiteral("http://a.example/pants") &&
                    entryOf(s, kNew, 1).isEmpty() && entryOf(s, kNew, 5) == QStringLiteral("留下的小类") &&
                    !siteText(s).contains(QStringLiteral("m.example/gone"));
         }},
        {"frm商品设置", [](frm网店官网& b) { b.cmdSetGoods_Click(); },
         [](Form& f) {
             auto& w = dynamic_cast<frm商品设置&>(f);
             w.txtPrice[0]->setText(QStringLiteral("88"));
             w.txtMoreURL->setText(QStringLiteral("http://more.example/"));
         },
         [](Site& s) {
             const qsizetype r = recordNamed(s["AllGoods"], kNew, 7);
             const QString name = s["AllGoods"][r][0];
             s["AllGoods"].removeAt(r);
             return QStringLiteral("商品“") + name + QStringLiteral("”");
         },
         [](const Site& s) {
             const Table& goods = s.at("AllGoods");
             for (const QStringList& g : goods)
                 if (g.value(7) == kNew && g.value(2) == QStringLiteral("88"))
                     return false;
             return recordNamed(goods, kSummer, 7) >= 0 &&
                    s.at("GoodsArea").value(recordNamed(s.at("GoodsArea"), kNew)).value(66).contains(QStringLiteral("more.example"));
         }},
    };
    // The menu's removal once more, found by the guard as a late landing: its
    // one message carries what the window could not keep as well.
    removals.push_back(removals[1]);
    removals.back().landsLate = true;
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWindowHasACase(removals, [](const Removal& r) { return r.window; },
                                                      WindowsGivingTheirRows(QStringLiteral("key")),
                                                      QStringLiteral("frm商品分类管理"),
                                                      " knows its rows by their records, but no case here removes one"));
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.window.toStdString() + (r.landsLate ? " (landing late)" : ""));
        ASSERT_NO_FATAL_FAILURE(inWindow(r.window, r.open, [&](Form& f) {
            r.change(f);
            QString removed;
            if (r.landsLate)
                ASSERT_NO_FATAL_FAILURE(publishLandingLate([&](Site& s) { removed = r.remove(s); }));
            else
                ASSERT_NO_FATAL_FAILURE(land([&](Site& s) { removed = r.remove(s); }));
            MsgBox::clear();
            const qsizetype before = uploads();
            Click(Child<QAbstractButton>(f, "cmdOK"));
            SetLateLandingWindow(0);
            EXPECT_EQ(uploads(), before);
            ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
            if (r.landsLate)
                EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("现在已确认那次的修改已经发布到网站上"))) << said().toStdString();
            else
                EXPECT_TRUE(MsgBox::last().text.startsWith(kChanged)) << said().toStdString();
            EXPECT_TRUE(MsgBox::last().text.contains(removed + QStringLiteral("已在别处删除"))) << said().toStdString();
            // Applied again as it stands: the removal holds and nothing else is lost.
            MsgBox::clear();
            Click(Child<QAbstractButton>(f, "cmdOK"));
            ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
            EXPECT_FALSE(MsgBox::last().text.contains(QStringLiteral("遇到错误"))) << said().toStdString();
            EXPECT_TRUE(r.kept(storedSite())) << said().toStdString();
            EXPECT_TRUE(r.kept(programSite())) << said().toStdString();
        }));
    }
}

// The category a window edits is deleted on the other desk: the apply says so
// once and the window closes, nothing sent, nothing else of the site lost.
TEST_F(ChangesFromAnOlderSiteTest, AWindowWhoseCategoryIsGoneSaysSoOnceAndCloses)
{
    const std::vector<std::pair<QString, std::function<void(frm网店官网&)>>> windows = {
        {"frm商品分类设置", [](frm网店官网& b) { b.cmdSetGoodsType_Click(); }},
        {"frm商品设置", [](frm网店官网& b) { b.cmdSetGoods_Click(); }},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWindowHasACase(windows, [](const auto& entry) { return entry.first; },
                                                      WindowsGivingTheirRows(QStringLiteral("subjectGone")),
                                                      QStringLiteral("frm商品分类设置"),
                                                      " has a subject that can go, but no case here removes it"));
    for (const auto& entry : windows) {
        const QString window = entry.first;
        const auto& open = entry.second;
        SCOPED_TRACE(window.toStdString());
        ASSERT_NO_FATAL_FAILURE(inWindow(window, open, [&](Form& f) {
            Child<QLineEdit>(f, window == QStringLiteral("frm商品设置") ? "txtName(0)" : "txtType(3)")
                ->setText(QStringLiteral("白打的字"));
            ASSERT_NO_FATAL_FAILURE(land([](Site& s) { removeCategory(s, kNew); }));
            MsgBox::clear();
            const qsizetype before = uploads();
            Click(Child<QAbstractButton>(f, "cmdOK"));
            EXPECT_EQ(uploads(), before);
            ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
            EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("分类“") + kNew + QStringLiteral("”已在别处删除")))
                << said().toStdString();
            EXPECT_EQ(Forms::loaded(window), nullptr) << "the window stays open over a category that is gone";
        }));
        const Site after = storedSite();
        EXPECT_EQ(names(after.at("GoodsType")), QStringList{kSummer});
        EXPECT_GE(recordNamed(after.at("AllGoods"), kSummer, 7), 0);
    }
}

void ChangesFromAnOlderSiteTest::takeAtTheDoor(const Case& c)
{
    SCOPED_TRACE(c.window.toStdString() + " (colliding at the door)");
    frm网店官网* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    bool reached = false;
    int doorReads = 0;
    const auto inWindow = [&](Form& f) {
        reached = true;
        f.show();
        if (c.change)
            c.change(f);
        publishAtTheDoor(doorReads, c.land);
        MsgBox::clear();
        const qsizetype before = uploads();
        c.apply(f);
        SetBeforeDoorReadHook({});
        EXPECT_EQ(uploads(), before) << "sent over the other desk's change";
        ASSERT_EQ(MsgBox::shown().size(), 1) << said().toStdString();
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("这里已按网站现在的内容更新"))) << said().toStdString();
        if (c.shown)
            EXPECT_EQ(c.shown(f), c.current()) << "the window does not show the site as it is now";
        EXPECT_TRUE(c.landed(storedSite())) << "the landing is lost on the service";
        EXPECT_TRUE(c.landed(programSite())) << "the road put its old values back over the landing";
    };
    inCaseWindow(c, *builder, inWindow);
    EXPECT_TRUE(reached) << "the window did not open: " << said().toStdString();
    EXPECT_EQ(doorReads, 1);
}

// Every window, with a change landed elsewhere that touches nothing it
// writes: before the window's apply (taken in), and between the road's
// guard and its door (the other desk publishes right before the door reads).
TEST_F(ChangesFromAnOlderSiteTest, AChangeElsewhereThatTouchesNothingTheWindowWritesTakesNothingAway)
{
    for (const Case& c : Cases())
        for (bool atTheDoor : {false, true})
            ASSERT_NO_FATAL_FAILURE(takeElsewhere(c, atTheDoor));
}

// Every window whose change collides with the other desk's publish, made
// between the road's guard and its door.
TEST_F(ChangesFromAnOlderSiteTest, ACollisionFoundAtTheDoorIsRefusedAndKeepsTheOtherChange)
{
    for (const Case& c : Cases())
        if (c.refused)
            ASSERT_NO_FATAL_FAILURE(takeAtTheDoor(c));
}

}  // namespace older_site
