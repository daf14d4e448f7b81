/*
 * Checks that numbered settings survive storage in two table files, one global and one per member,
 * by writing through the setting calls and then reading the whole table back. The expected table
 * starts as the fresh shape and gets just the rows a test wrote, so a stray change to another row
 * fails the comparison. Member settings also depend on CurrentUser and on that member's folder
 * being there already, while the global ones need neither. The later tests start from damaged,
 * short or reordered tables, or make the write itself fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FailingReplace.h"
#include "TestSupport.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace {

// The table as a fresh settings file holds it: rows 0 to 499 numbered with
// empty values, row 500 empty.
Table freshSettings()
{
    Table t;
    // Numbers run from 0 to 499 and one blank row follows, so the table has 501 rows and number n
    // stands at index n. The tests rely on this when they write expected[n][1].
    for (int i = 0; i < 500; ++i)
        t.append({QString::number(i), QString()});
    t.append({QString(), QString()});
    return t;
}

}  // namespace

// Both paths lie under the test's data root. The member path is fixed to bob, so it matches what
// the setting calls use only after makeMember has set CurrentUser to the same name.
class SettingsTest : public DataRootTest {
protected:
    QString globalFile() const { return dataPath("data/g0.dat"); }
    QString userFile() const { return dataPath("UserData/bob/u0.dat"); }
    void makeMember()
    {
        CurrentUser = QStringLiteral("bob");
        // A failed ASSERT here returns from this helper only; the calling test would run on
        // without the folder.
        ASSERT_TRUE(QDir().mkpath(dataPath("UserData/bob")));
    }
};

TEST_F(SettingsTest, FirstReadCreatesTheGlobalTable)
{
    ASSERT_FALSE(QFile::exists(dataPath("data")));
    EXPECT_EQ(GetGlobalSetting(1), QString());
    EXPECT_EQ(ReadTable(globalFile(), QStringLiteral("GCS")), freshSettings());
}

TEST_F(SettingsTest, WritingOneSettingKeepsEveryOtherRow)
{
    Table expected = freshSettings();
    ASSERT_TRUE(SetGlobalSetting(0, QStringLiteral("1{12345}")));
    ASSERT_TRUE(SetGlobalSetting(499, QStringLiteral("最后")));
    expected[0][1] = QStringLiteral("1{12345}");
    expected[499][1] = QStringLiteral("最后");
    EXPECT_EQ(ReadTable(globalFile(), QStringLiteral("GCS")), expected);
    EXPECT_EQ(GetGlobalSetting(0), QStringLiteral("1{12345}"));
    EXPECT_EQ(GetGlobalSetting(499), QStringLiteral("最后"));
    EXPECT_EQ(GetGlobalSetting(3), QString());

    makeMember();
    ASSERT_TRUE(SetUserSetting(6, QStringLiteral("1")));
    EXPECT_EQ(GetUserSetting(6), QStringLiteral("1"));
    // Several at once come in the order asked, one number asked twice included.
    EXPECT_EQ(GetUserSettings({6, 3, 6, 500}), QStringList({"1", "", "1", ""}));
    Table member = freshSettings();
    member[6][1] = QStringLiteral("1");
    EXPECT_EQ(ReadTable(userFile(), QStringLiteral("UCS")), member);
    // A completed write leaves no temporary file beside the table.
    EXPECT_FALSE(QFile::exists(userFile() + ".tmp"));
}

TEST_F(SettingsTest, NumbersOutsideTheUsableRangeAreNeitherReadNorWritten)
{
    // Row 500 carries no number: it could be written but never read back.
    for (int n : {-1, 500, 501, 70000}) {
        EXPECT_FALSE(SetGlobalSetting(n, QStringLiteral("x"))) << n;
        EXPECT_EQ(GetGlobalSetting(n), QString()) << n;
    }
    // The refused write to 500 must leave the blank last row blank, which comparing the full table
    // shows.
    EXPECT_EQ(ReadTable(globalFile(), QStringLiteral("GCS")), freshSettings());
}

TEST_F(SettingsTest, NoMemberFolderMeansNoMemberFile)
{
    // None of these has a folder of its own at this point, bob included, since makeMember is not
    // called. The others would lead out of UserData or below a single member folder if joined into
    // a path unchecked.
    for (const char* user : {"bob", "", "..", "../data", "a/b"}) {
        CurrentUser = QString::fromUtf8(user);
        EXPECT_EQ(GetUserSetting(0), QString()) << user;
        EXPECT_EQ(GetUserSettings({0, 1}), QStringList({"", ""})) << user;
        EXPECT_FALSE(SetUserSetting(0, QStringLiteral("www"))) << user;
        EXPECT_FALSE(CreateUserSettings()) << user;
    }
    // A UserData folder alone is not a member's folder.
    ASSERT_TRUE(QDir().mkpath(dataPath("UserData")));
    // With an empty name the member path collapses to UserData itself, which now exists, so
    // testing for the folder alone would let this write through.
    CurrentUser.clear();
    EXPECT_FALSE(SetUserSetting(0, QStringLiteral("www")));
    EXPECT_TRUE(QDir(dataPath("UserData")).isEmpty());
    // This is where the name "../data" would have put the file: UserData/../data/u0.dat.
    EXPECT_FALSE(QFile::exists(dataPath("data/u0.dat")));
}

TEST_F(SettingsTest, AnUnreadableTableIsNeverWrittenBackAsNull)
{
    // A damaged file, and one that holds another table instead of the settings.
    struct Case { const char* what; QByteArray bytes; };
    // Empty bytes mark the case whose file is written through SaveDataFile, as well-formed text
    // ending in another table's name.
    const Case cases[] = {
        {"garbage", QByteArray("\x01\x02\x03\x04\x05\x06", 6)},
        {"other table", QByteArray()},
    };
    for (const auto& c : cases) {
        QDir().mkpath(dataPath("data"));
        if (c.bytes.isEmpty())
            ASSERT_TRUE(SaveDataFile(QStringLiteral("a</F><//R>Other<///T>"), globalFile()));
        else
            writeFileBytes(globalFile(), c.bytes);
        const QByteArray before = readFileBytes(globalFile());

        EXPECT_EQ(GetGlobalSetting(3), QString()) << c.what;
        EXPECT_EQ(readFileBytes(globalFile()), before) << c.what;  // reading changes nothing

        // Unlike a read, a write replaces the unreadable content with a full fresh table plus the
        // new value.
        EXPECT_TRUE(SetGlobalSetting(3, QStringLiteral("www"))) << c.what;
        Table expected = freshSettings();
        expected[3][1] = QStringLiteral("www");
        EXPECT_EQ(ReadTable(globalFile(), QStringLiteral("GCS")), expected) << c.what;
    }
}

TEST_F(SettingsTest, AShortTableGrowsToTheFullShape)
{
    QDir().mkpath(dataPath("data"));
    // The second row has a number but no value field; after the write it must have both, as in the
    // fresh shape.
    ASSERT_TRUE(WriteTable({{QStringLiteral("0"), QStringLiteral("kept")}, {QStringLiteral("1")}}, globalFile(),
                           QStringLiteral("GCS")));
    ASSERT_TRUE(SetGlobalSetting(10, QStringLiteral("v")));
    Table expected = freshSettings();
    expected[0][1] = QStringLiteral("kept");
    expected[10][1] = QStringLiteral("v");
    EXPECT_EQ(ReadTable(globalFile(), QStringLiteral("GCS")), expected);
}

TEST_F(SettingsTest, AWriteGoesToTheRowThatHoldsTheNumber)
{
    // Tables whose rows no longer stand at their own position.
    Table missing = freshSettings();
    // Every later row moves up one: index 3 now holds number 4 and index 4 holds number 5.
    missing.removeAt(3);
    Table swapped = freshSettings();
    std::swap(swapped[4], swapped[5]);
    Table lastNumbered = freshSettings();
    lastNumbered.removeLast();  // row 499 is now the last row, which reads pass over
    struct Case {
        const char* what;
        Table table;
    };
    const Case cases[] = {{"row 3 missing", missing}, {"rows 4 and 5 swapped", swapped}, {"no empty last row", lastNumbered}};
    makeMember();
    for (const Case& c : cases) {
        for (bool member : {false, true}) {
            const QString file = member ? userFile() : globalFile();
            const QString name = member ? QStringLiteral("UCS") : QStringLiteral("GCS");
            auto set = [&](int n, const QString& v) { return member ? SetUserSetting(n, v) : SetGlobalSetting(n, v); };
            auto get = [&](int n) { return member ? GetUserSetting(n) : GetGlobalSetting(n); };
            QDir().mkpath(QFileInfo(file).absolutePath());
            // Each pass starts from the irregular table again, so earlier writes cannot have
            // repaired it.
            ASSERT_TRUE(WriteTable(c.table, file, name));
            // Number 4 is written while 3 is still missing. A write by position would land on
            // number 5 here, which the check that 5 stays empty would catch.
            ASSERT_TRUE(set(4, QStringLiteral("four"))) << c.what;
            ASSERT_TRUE(set(3, QStringLiteral("three"))) << c.what;
            ASSERT_TRUE(set(499, QStringLiteral("last"))) << c.what;
            EXPECT_EQ(get(3), QStringLiteral("three")) << c.what << member;
            EXPECT_EQ(get(4), QStringLiteral("four")) << c.what << member;
            EXPECT_EQ(get(5), QString()) << c.what << member;
            EXPECT_EQ(get(499), QStringLiteral("last")) << c.what << member;
            if (member) {
                EXPECT_EQ(GetUserSettings({5, 4, 499, 3}), QStringList({"", "four", "last", "three"})) << c.what;
            }
            // Every row but the written ones keeps its value.
            int written = 0;
            // value(1) gives an empty string for a row with fewer than two fields, so short rows
            // count as unwritten. Exactly three filled rows also rules out a number stored twice.
            for (const QStringList& row : ReadTable(file, name))
                written += row.value(1).isEmpty() ? 0 : 1;
            EXPECT_EQ(written, 3) << c.what << member;
        }
    }
}

TEST_F(SettingsTest, AValueHoldingARecordMarkerIsRefused)
{
    ASSERT_TRUE(SetGlobalSetting(7, QStringLiteral("before")));
    const QByteArray before = readFileBytes(globalFile());
    // The marker ends a field in the stored text, so this value would come back as two fields, "a"
    // and "b".
    EXPECT_FALSE(SetGlobalSetting(7, QStringLiteral("a</F>b")));
    EXPECT_EQ(readFileBytes(globalFile()), before);
    EXPECT_EQ(GetGlobalSetting(7), QStringLiteral("before"));
}

TEST_F(SettingsTest, AWriteThatCannotReachTheDiskThrowsAndKeepsTheFile)
{
    ASSERT_TRUE(SetGlobalSetting(1, QStringLiteral("old")));
    const QByteArray before = readFileBytes(globalFile());
    // Created after the first write, which has to succeed, and kept in scope to the end, so the
    // reads below run while replacing the file still fails.
    const FailingReplace full(globalFile());
    EXPECT_THROW(SetGlobalSetting(1, QStringLiteral("new")), FileError);
    EXPECT_EQ(readFileBytes(globalFile()), before);
    EXPECT_EQ(GetGlobalSetting(1), QStringLiteral("old"));
}
