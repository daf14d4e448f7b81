/*
 * Checks how Paths maps backslash requests to paths under the data root, and which strings it
 * accepts as the name of a single entry.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "TestSupport.h"
#include "platform/system/Paths.h"

using PathsTest = DataRootTest;

TEST_F(PathsTest, CanonicalNamesAndCaseBlindLookup)
{
    EXPECT_EQ(Paths::data("\\Data\\g0.dat"), root() + "/data/g0.dat");
    // Must run before the folder Bob is made below: once it exists, a request for bob would
    // resolve to Bob.
    EXPECT_EQ(Paths::data("\\UserData\\bob\\TEMP"), root() + "/UserData/bob/temp");
    EXPECT_EQ(Paths::data("\\userdata\\bob\\uploadpicture\\x.jpg"), root() + "/UserData/bob/UpLoadPicture/x.jpg");
    // An existing entry is found whatever the letter case of the request.
    QDir().mkpath(root() + "/UserData/Bob/data");
    EXPECT_EQ(Paths::data("\\UserData\\BOB\\data\\F01.dat"), root() + "/UserData/Bob/data/F01.dat");
    // A name with no existing entry keeps its spelling.
    EXPECT_EQ(Paths::data("UserData/new/Site.dat"), root() + "/UserData/new/Site.dat");
}

TEST(PathsNames, PlainNamesAreOneEntryAndNothingMore)
{
    struct Case { const char* name; bool plain; };
    // Dots are refused only when they are the whole name, "." or "..", so "a..b" and "..." pass;
    // an empty name, either separator or a control character is refused.
    const Case cases[] = {
        {"demo", true}, {"会员", true}, {"a.b", true}, {"a..b", true}, {"...", true},
        {"", false}, {".", false}, {"..", false}, {"a/b", false}, {"a\\b", false},
        {"tab\there", false}, {"del\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::isPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
}
