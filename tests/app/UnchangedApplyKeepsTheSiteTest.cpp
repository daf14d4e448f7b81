// Every window that writes the goods tables, as the program's sources name
// them, applied with nothing changed over a stored site whose categories
// include a nameless one and two of one name: the service's site is the site
// it was, every category and goods item kept; and the site opens with one
// message naming those categories.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <map>

#include "DemoMember.h"
#include "InProcessService.h"
#include "PublishRoadScan.h"
#include "SiteTablesByName.h"
#include "TestSupport.h"
#include "WholeProgramFixture.h"
#include "areadesigner/frm更新网站.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "site/GoodsCategories.h"
#include "site/SiteDownload.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "sitecontent/frm商品分类管理.h"
#include "sitecontent/frm商品分类设置.h"
#include "sitecontent/frm商品设置.h"
#include "store/RecordTable.h"
#include "website/frm网店官网.h"

// Named: the test program is built in one unit with the other road tests.
namespace unchanged_apply {

const QRegularExpression kGoodsWrite(
    QStringLiteral(R"(&(GoodsType|GoodsArea|AllGoods)\b|SetSiteValue\(\s*(GoodsType|GoodsArea|AllGoods)\b|)"
                   R"(\b(GoodsType|GoodsArea|AllGoods)\s*=[^=]|\b(GoodsType|GoodsArea|AllGoods)\[[^\]]*\](\[[^\]]*\])?\s*=[^=]|)"
                   R"(&\s*\w+\s*=\s*(GoodsType|GoodsArea|AllGoods)\[)"));

// The windows' functions that publish a change of the goods tables: the
// publishing roads that write one of them, or call (through the program's
// own functions, or others of the same window) one that does.
QSet<QString> GoodsRoads()
{
    const QList<Definition> defs = Definitions();
    QSet<QString> writers;  // free functions, and "frmX::f" members
    for (const Definition& d : defs)
        if (kGoodsWrite.match(d.body).hasMatch())
            writers.insert(d.owner.isEmpty() ? d.name : d.owner + QStringLiteral("::") + d.name);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Definition& d : defs) {
            const QString key = d.owner.isEmpty() ? d.name : d.owner + QStringLiteral("::") + d.name;
            if (writers.contains(key) || d.name.isEmpty())
                continue;
            for (const QString& w : QSet<QString>(writers)) {
                const bool member = w.contains(QStringLiteral("::"));
                if ((!member && w.front().isUpper() && Calls(d.body, w)) ||
                    (member && !d.owner.isEmpty() && w.startsWith(d.owner + QStringLiteral("::")) &&
                     Calls(d.body, w.section(QStringLiteral("::"), 1)))) {
                    writers.insert(key);
                    grew = true;
                    break;
                }
            }
        }
    }
    QSet<QString> roads;
    for (const QString& road : PublishingRoads())
        if (writers.contains(road))
            roads.insert(road);
    return roads;
}

using Site = SiteByName;
inline Site parseSite(const QString& text) { return SiteTablesOf(text); }
inline QString siteText(const Site& site) { return SiteRecordText(site); }

// The first cell where two sites differ, or "".
QString firstDifference(const Site& a, const Site& b)
{
    for (const auto& [name, x] : a) {
        const Table& y = b.at(name);
        for (qsizetype r = 0; r < std::max(x.size(), y.size()); ++r)
            for (qsizetype f = 0; f < std::max(x.value(r).size(), y.value(r).size()); ++f)
                if (SiteValue(x, r, f) != SiteValue(y, r, f) || x.size() != y.size())
                    return QStringLiteral("%1(%2, %3): \"%4\", then \"%5\"")
                        .arg(name).arg(r).arg(f).arg(SiteValue(x, r, f).left(60), SiteValue(y, r, f).left(60));
    }
    return {};
}

// Categories as another client or an older file may store them: one of no
// name, two of one name and one longer than a line box holds by default,
// each with records of its own and goods.
const QString kLongName = QString(33000, u'长');
const QStringList kCategories = {QStringLiteral("夏装"), QString(), QStringLiteral("冬装"), QStringLiteral("夏装"), kLongName};

void addCategories(Site& s)
{
    Table& types = s["GoodsType"];
    Table& areas = s["GoodsArea"];
    Table& goods = s["AllGoods"];
    const QStringList typeSpare = types.last(), areaSpare = areas.last(), goodsSpare = goods.last();
    const QStringList areaModel = areas.value(0);
    types.clear();
    areas.clear();
    goods.clear();
    for (qsizetype k = 0; k < kCategories.size(); ++k) {
        QStringList type = typeSpare;
        type[0] = kCategories[k];
        types.append(type);
        QStringList area = areaModel;
        area[0] = kCategories[k];
        area[17] = kCategories[k];
        area[100] = QStringLiteral("#0000%1%1").arg(k);
        area[101] = QStringLiteral("小类%1").arg(k);
        // The menu page as the menu window makes it of the rows.
        QList<MenuRow> menu(kMenuRows);
        for (int j = 0; j < kMenuRows; ++j)
            menu[j] = {area.value(kMenuFirstField + 2 * j), area.value(kMenuFirstField + 2 * j + 1)};
        area[kMenuHtmlField] = CategoryMenuHtml(menu);
        areas.append(area);
        for (int g = 0; g < 2; ++g) {
            QStringList item = goodsSpare;
            item[0] = QStringLiteral("商品%1-%2").arg(k).arg(g);
            item[7] = kCategories[k];
            goods.append(item);
        }
    }
    types.append(typeSpare);
    areas.append(areaSpare);
    goods.append(goodsSpare);
    // The site versions hold the first category's goods areas, as a publish
    // from the builder leaves them.
    for (int k = 1; k <= 70; ++k)
        s["SiteInfo"][0][200 + k] = areas[0][k];
    s["SiteInfo"][0][335] = areas[0][100];
}

template <class T>
T* Child(Form& f, const char* name)
{
    return f.findChild<T*>(QString::fromUtf8(name));
}

// Chinese text as an input method commits it, over the box's text.
void TypeOver(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
}

// How the member takes a road with nothing changed: the command in the
// builder, and what he does in the window it shows.
struct Road {
    std::function<void(frm网店官网&)> open;
    QString window;
    std::function<void(Form&)> apply;
    bool perCategory = false;  // taken once for every category the builder lists
    // What the window shows of category k's own records, and that text.
    std::function<QString(Form&)> shown;
    std::function<QString(int)> own;
};

std::map<QString, Road> Roads()
{
    const auto ok = [](Form& f) { QTest::mouseClick(Child<QAbstractButton>(f, "cmdOK"), Qt::LeftButton); };
    std::map<QString, Road> r;
    r["frm商品分类管理::cmdOK_Click"] = {[](frm网店官网& b) { b.cmdManage_Click(); }, "frm商品分类管理", ok};
    r["frm商品分类设置::cmdOK_Click"] = {
        [](frm网店官网& b) { b.cmdSetGoodsType_Click(); }, "frm商品分类设置", ok, true,
        [](Form& f) { return dynamic_cast<frm商品分类设置&>(f).txtType.at(0)->text(); },
        [](int k) { return QStringLiteral("小类%1").arg(k); }};
    r["frm商品设置::cmdOK_Click"] = {
        [](frm网店官网& b) { b.cmdSetGoods_Click(); }, "frm商品设置", ok, true,
        [](Form& f) { return dynamic_cast<frm商品设置&>(f).txtName[0]->text(); },
        // Goods belong to a category by its name: two of one name show the same goods.
        [](int k) { return QStringLiteral("商品%1-0").arg(kCategories.indexOf(kCategories[k])); }};
    return r;
}

// Roads that change the goods tables by what they are, never unchanged: a
// category added, a template's goods areas, a colour or a design chosen.
const QStringList kChangesByNature = {
    "frm网店官网::cmdAddType_Click", "frm网站模板::cmdOK_Click", "frm颜色设置::cmdOK_Click",
    "frm颜色设置::UpdateWebsiteColor", "frm颜色设置::cmdDel_Click", "frm更新网站::Timer1_Timer",
};

class UnchangedApplyTest : public WholeProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WholeProgramTest::SetUp());
        ASSERT_TRUE(LogInDemoMemberOnDomain(*server, QStringLiteral("shop1")));
        ASSERT_TRUE(DownloadSite());
        Site s;
        for (int i = 0; i < kSiteTableCount; ++i)
            s[QString::fromLatin1(SiteTables()[i].name)] = *SiteTables()[i].table;
        s["SiteInfo"] = {SiteInfo[WorkingVersion]};
        s["SiteInfo"][0][kPublishStateField] = QStringLiteral("2");
        s["GoodsAreaMode"] = {s["GoodsAreaMode"].value(0)};
        addCategories(s);
        stored = siteText(s);
    }
    void modalForm(Form& f) override
    {
        if (f.formName() == road.window && road.apply) {
            f.show();
            if (road.shown)
                shown = road.shown(f);
            MsgBox::clear();
            road.apply(f);
            said += MsgBox::shown().size();
            if (!MsgBox::shown().isEmpty())
                told = MsgBox::last().text;
            f.Unload();
        }
    }
    frm网店官网* openBuilder()
    {
        MsgBox::clear();
        return dynamic_cast<frm网店官网*>(openBuilderOver(stored));
    }
    Site service() { return parseSite(localservice::ReadStoredSite(server->state(), localservice::kDemoMember).recordText); }

    QString stored;
    Road road;
    int said = 0;
    QString told;  // the apply's message
    QString shown;
};

TEST_F(UnchangedApplyTest, EveryRoadThatWritesTheGoodsTablesIsTakenHere)
{
    const QSet<QString> found = GoodsRoads();
    // The scan finds what it must: a scan that finds none passes nothing.
    for (const char* known : {"frm商品分类管理::cmdOK_Click", "frm商品设置::cmdOK_Click"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(known))) << known;
    const std::map<QString, Road> roads = Roads();
    for (const QString& f : found)
        EXPECT_TRUE(roads.count(f) || kChangesByNature.contains(f)) << f.toStdString() << " writes the goods tables, but no case here takes it";
    for (const auto& [name, r] : roads)
        EXPECT_TRUE(found.contains(name)) << name.toStdString() << " is taken here but writes the goods tables no longer";
}

TEST_F(UnchangedApplyTest, AnUnchangedApplyLeavesTheServicesSiteAsItWas)
{
    for (const auto& [name, r] : Roads()) {
        SCOPED_TRACE(name.toStdString());
        frm网店官网* builder = openBuilder();
        ASSERT_NE(builder, nullptr);
        const Site before = service();
        // The site opens with one message naming the nameless and the repeated category.
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("第2个分类没有名称"))) << MsgBox::last().text.toStdString();
        EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("“夏装”有不止一个")));
        ASSERT_EQ(builder->cobGoodsType->count(), kCategories.size());
        road = r;
        const int rounds = r.perCategory ? builder->cobGoodsType->count() : 1;
        for (int k = 0; k < rounds; ++k) {
            SCOPED_TRACE(k);
            if (r.perCategory)
                builder->selectCategory(k);
            said = 0;
            const qsizetype sent = server->requestLog().subjects().filter(QStringLiteral("UploadWebsite")).size();
            r.open(*builder);
            EXPECT_EQ(said, 1) << "one message for the apply";
            EXPECT_EQ(told, SiteUnchangedMessage()) << told.toStdString();
            EXPECT_EQ(server->requestLog().subjects().filter(QStringLiteral("UploadWebsite")).size(), sent) << "sent";
            if (r.own)
                EXPECT_EQ(shown, r.own(k)) << "the window shows another category's records";
            const QString difference = firstDifference(before, service());
            EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
        }
        road = {};
        Forms::resetForTests();
    }
}

// The manager shows every category, lets the member name the nameless one
// and the second of one name, and the names reach the service with each
// category's records and goods.
TEST_F(UnchangedApplyTest, TheManagerNamesTheNamelessAndTheRepeatedCategory)
{
    frm网店官网* builder = openBuilder();
    ASSERT_NE(builder, nullptr);
    road.window = QStringLiteral("frm商品分类管理");
    road.apply = [](Form& f) {
        auto& w = dynamic_cast<frm商品分类管理&>(f);
        EXPECT_EQ(w.rowNames().mid(0, 4), (QStringList{"夏装", "", "冬装", "夏装"}));
        EXPECT_EQ(w.rowNames().value(4), kLongName) << "the long name is shown cut";
        EXPECT_EQ(w.rowNames().value(5), "");
        EXPECT_FALSE(w.txtType.at(1)->isReadOnly());
        EXPECT_FALSE(w.txtType.at(3)->isReadOnly());
        EXPECT_TRUE(w.txtType.at(2)->isReadOnly());
        // A name of another category is refused with the rule's message.
        TypeOver(w.txtType.at(1), QStringLiteral("冬装"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("商品分类“冬装”已经存在，请您换一个名称。"));
        TypeOver(w.txtType.at(1), QStringLiteral("秋装"));
        TypeOver(w.txtType.at(3), QStringLiteral("初夏"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, QStringLiteral("商品分类数据提交成功！"));
    };
    builder->cmdManage_Click();
    const Site after = service();
    const Table& types = after.at("GoodsType");
    const Table& areas = after.at("GoodsArea");
    const QStringList names = {"夏装", "秋装", "冬装", "初夏", kLongName};
    ASSERT_EQ(types.size(), 6);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(types[k][0], names[k]);
        EXPECT_EQ(areas[k][0], names[k]);
        EXPECT_EQ(areas[k][100], QStringLiteral("#0000%1%1").arg(k)) << k;
        EXPECT_EQ(areas[k][101], QStringLiteral("小类%1").arg(k)) << k;
    }
    // Goods follow the nameless category to its name; those of the repeated
    // name stay with the category that keeps it.
    QMap<QString, int> goodsOf;
    for (const QStringList& item : after.at("AllGoods"))
        if (!item.value(0).isEmpty())
            goodsOf[item.value(7)] += 1;
    EXPECT_EQ(goodsOf.value("秋装"), 2);
    EXPECT_EQ(goodsOf.value("夏装"), 4);
    EXPECT_EQ(goodsOf.value("冬装"), 2);
    EXPECT_EQ(goodsOf.value(kLongName), 2);
    EXPECT_EQ(goodsOf.value(""), 0);
}

}  // namespace unchanged_apply
