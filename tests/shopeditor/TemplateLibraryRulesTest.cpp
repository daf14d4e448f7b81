// The template library's decisions that need no window: the record address
// built from what a page says, and the checks of a downloaded record.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "shopeditor/TemplateLibrary.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

class TemplateLibraryRulesTest : public DataRootTest {};

TEST_F(TemplateLibraryRulesTest, TheIdentifierStaysOneRecordPath)
{
    ServiceDomain = QStringLiteral(".velmora.localhost:8710");
    const struct {
        const char* id;
        const char* url;
    } cases[] = {
        {"10001", "http://home.velmora.localhost:8710/shop/10001.gif"},
        {"mb-1_a.b~", "http://home.velmora.localhost:8710/shop/mb-1_a.b~.gif"},
        {"1?x=2#y", "http://home.velmora.localhost:8710/shop/1%3Fx%3D2%23y.gif"},
        {"../../wsdl", "http://home.velmora.localhost:8710/shop/..%2F..%2Fwsdl.gif"},
        {"a b", "http://home.velmora.localhost:8710/shop/a%20b.gif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateRecordUrl(QString::fromUtf8(c.id)), QString::fromUtf8(c.url)) << c.id;
}

TEST_F(TemplateLibraryRulesTest, GalleryChoiceFollowsTheMarks)
{
    const struct {
        const char* text;
        GalleryChoice choice;
    } cases[] = {
        {"[[[]]]", GalleryChoice::NothingYet},
        {"标题\n[[[]]]\n春季新品", GalleryChoice::NothingYet},
        {"{{{10001}}}", GalleryChoice::Chosen},
        {"[[[]]] }}}", GalleryChoice::Chosen},  // an end mark wins over the empty marker
        {"{{{10001}}}[[[300,200,1,2,]]]", GalleryChoice::Chosen},
        {"", GalleryChoice::NotLoaded},
        {"{{{10001", GalleryChoice::NotLoaded},
        {"[[[ ]]]", GalleryChoice::NotLoaded},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadGalleryChoice(QString::fromUtf8(c.text)), c.choice) << c.text;
}

TEST_F(TemplateLibraryRulesTest, ARecordNeedsItsKindAndTheFieldsItsCountsCallFor)
{
    auto record = [](const char* header, const char* counts, int fields) {
        QStringList f(fields, QString());
        if (fields > 1)
            f[1] = QString::fromUtf8(header);
        if (fields > 8)
            f[8] = QString::fromUtf8(counts);
        return Table{f};
    };
    const struct {
        const char* name;
        Table table;
        bool usable;
    } cases[] = {
        {"kind 1, no elements", record("1,0,0,1,", "0,0,0,0", 30), true},
        {"kind 2", record("1,0,0,2", "", 30), true},
        {"kind 3", record("1,0,0,3,", "0,0,0,0", 30), true},
        {"kind 4", record("1,0,0,4,", "0,0,0,0", 30), false},
        {"kind empty", record("1,0,0,,", "0,0,0,0", 30), false},
        {"header too short", record("1,0,0", "0,0,0,0", 30), false},
        {"29 fields", record("1,0,0,1,", "0,0,0,0", 29), false},
        {"counts 2,1,1,3: 53 fields", record("1,0,0,1,", "2,1,1,3", 53), true},
        {"counts 2,1,1,3: 52 fields", record("1,0,0,1,", "2,1,1,3", 52), false},
        {"counts far beyond the record", record("1,0,0,1,", "999999999999,0,0,0", 60), false},
        {"the null table", NullTable(), false},
        {"an empty table", Table{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableTemplateTable(c.table), c.usable) << c.name;
}

}  // namespace
