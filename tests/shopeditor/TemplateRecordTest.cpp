#include <gtest/gtest.h>

#include "TemplateFixtures.h"
#include "TestSupport.h"
#include "shopeditor/TemplateRecord.h"
#include "store/DialogExchange.h"

TEST(TemplateRecord, ElementFieldsFollowFieldTwentyNine)
{
    struct Case { const char* counts; qint64 pic1, text0, marquee0, link0, link2, required; };
    const Case cases[] = {
        // pictures at 30 and 35, the text at 40, the marquee at 45, links at 50 to 52
        {"2,1,1,3", 35, 40, 45, 50, 52, 53},
        {"0,0,0,0", 35, 30, 30, 30, 32, 30},
        // counts that are empty, negative or not numbers count as none
        {"x,,-4,", 35, 30, 30, 30, 32, 30},
        {"", 35, 30, 30, 30, 32, 30},
        {"1.5,2.5,0,0", 35, 40, 50, 50, 52, 50},  // rounded half to even: 2 and 2
    };
    for (const Case& c : cases) {
        const QStringList fields = MakeRecord({{TemplateField::Counts, QString::fromUtf8(c.counts)}});
        const TemplateRecord r(fields);
        EXPECT_EQ(r.pictureBlock(1), c.pic1) << c.counts;
        EXPECT_EQ(r.textBlock(0), c.text0) << c.counts;
        EXPECT_EQ(r.marqueeBlock(0), c.marquee0) << c.counts;
        EXPECT_EQ(r.linkField(0), c.link0) << c.counts;
        EXPECT_EQ(r.linkField(2), c.link2) << c.counts;
        EXPECT_EQ(r.requiredFieldCount(), c.required) << c.counts;
    }
}

TEST(TemplateRecord, HugeCountsStayWholeNumbers)
{
    const QStringList fields = MakeRecord({{TemplateField::Counts, "1e300,99999999999999999999,1e15,-1e300"}});
    const TemplateRecord r(fields);
    EXPECT_EQ(r.counts().pictures, 1000000000000000);
    EXPECT_EQ(r.counts().texts, 1000000000000000);
    EXPECT_EQ(r.counts().links, 0);
    EXPECT_EQ(r.requiredFieldCount(), 30 + 5 * 3000000000000000);
}

TEST(TemplateRecord, ReadsNothingPastTheRecordOrAList)
{
    const QStringList fields{QStringLiteral("a"), QStringLiteral("b,c,1")};
    const TemplateRecord r(fields);
    EXPECT_EQ(r.field(1), QStringLiteral("b,c,1"));
    EXPECT_TRUE(r.field(2).isEmpty());
    EXPECT_TRUE(r.field(-1).isEmpty());
    EXPECT_TRUE(r.field(1000).isEmpty());
    EXPECT_EQ(r.values(1), (QStringList{"b", "c", "1", ""}));
    EXPECT_EQ(r.entries(40), (QStringList{"", ""}));
    EXPECT_TRUE(ListItem(r.values(1), 9).isEmpty());
    EXPECT_TRUE(ListItem(r.values(1), -1).isEmpty());
    EXPECT_EQ(r.kind(), TemplateKind::Unknown);  // field 1 has no item 3
}

TEST(TemplateRecord, KindAndOnFlags)
{
    struct Case { const char* header; TemplateKind kind; };
    const Case cases[] = {
        {"10001,a,750,1,", TemplateKind::CustomArea},
        {"20001,b,750,2,", TemplateKind::ItemDescription},
        {"30001,c,190,3", TemplateKind::SideBar},
        {"1,2,3,4,", TemplateKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateRecord(MakeRecord({{TemplateField::Header, QString::fromUtf8(c.header)}})).kind(), c.kind)
            << c.header;

    const QStringList fields = MakeRecord({{9, "1,300"}, {12, "10"}, {16, "0,1"}, {20, " 1"}});
    const TemplateRecord r(fields);
    EXPECT_TRUE(r.isOn(9));
    EXPECT_TRUE(r.isOn(12));  // the first character decides
    EXPECT_FALSE(r.isOn(16));
    EXPECT_FALSE(r.isOn(20));
    EXPECT_FALSE(r.isOn(22));
}

TEST(TemplateRecord, EditTemplateViewsEditDataRowZero)
{
    ResetDialogExchange();
    EXPECT_EQ(EditTemplate().fieldCount(), 0);
    EditData = MakeTable(2, 31);
    EditData[0][TemplateField::Header] = QStringLiteral("1,x,750,3,");
    const TemplateRecord r = EditTemplate();
    EXPECT_EQ(r.fieldCount(), 31);
    EXPECT_EQ(r.kind(), TemplateKind::SideBar);
    EXPECT_EQ(EditTemplate(5).fieldCount(), 0);
    ResetDialogExchange();
}

TEST(TemplateRecord, RegionMarks)
{
    EXPECT_EQ(Region::startMark(Region::picture(12)), QStringLiteral("<!--Pic_Code12_Star-->"));
    EXPECT_EQ(Region::endMark(Region::text(0)), QStringLiteral("<!--Txt_Code0_End-->"));
    EXPECT_EQ(Region::startMark(Region::marquee(3)), QStringLiteral("<!--10SPic_Code3_Star-->"));
    EXPECT_EQ(Region::endMark(Region::link(10)), QStringLiteral("<!--Link_Code10_End-->"));
    EXPECT_EQ(Region::startMark(Region::ItemPictures), QStringLiteral("<!--BBPic_Code_Star-->"));
}

TEST(TemplateRecord, DemoTemplatesHoldEveryFieldTheirCountsAskFor)
{
    const QStringList names = DemoTemplateNames();
    ASSERT_EQ(names.size(), 3);
    QList<TemplateKind> kinds;
    for (const QString& name : names) {
        const QStringList fields = LoadDemoTemplate(name);
        const TemplateRecord r(fields);
        EXPECT_GE(r.fieldCount(), r.requiredFieldCount()) << qPrintable(name);
        EXPECT_TRUE(r.pageText().contains(QStringLiteral("<!--Body_Code_Star-->"))) << qPrintable(name);
        kinds.append(r.kind());
    }
    EXPECT_TRUE(kinds.contains(TemplateKind::CustomArea));
    EXPECT_TRUE(kinds.contains(TemplateKind::ItemDescription));
    EXPECT_TRUE(kinds.contains(TemplateKind::SideBar));
}

TEST(TemplateRecord, ItemViewsCutFieldsAsTheListsDo)
{
    const char* cases[] = {"", "a", "a{,}b", "a{,}b{,}", "{,}", "{,}{,}", "a{,}{,}b", "{,", "a,b,,c,", ",", "中{,}文{,"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const QStringList fields{QString::fromUtf8(text)};
        const TemplateRecord r(fields);
        for (const bool entries : {true, false}) {
            const QStringList lists = entries ? r.entries(0) : r.values(0);
            const FieldItems views = entries ? r.entryItems(0) : r.valueItems(0);
            ASSERT_EQ(views.size(), lists.size());
            for (qsizetype i = 0; i < lists.size(); ++i)
                EXPECT_EQ(views.at(i).toString(), lists.at(i)) << i;
        }
    }
    // A field past the record reads as an empty one.
    const QStringList none;
    EXPECT_EQ(TemplateRecord(none).entryItems(3).size(), TemplateRecord(none).entries(3).size());
}
