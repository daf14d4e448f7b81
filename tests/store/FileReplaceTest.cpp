#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "store/FileReplace.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class FileReplaceTest : public ::testing::TestWithParam<ReplaceSync> {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    bool replace(const QString& target, const QByteArray& bytes, bool writeSucceeds = true, QString* error = nullptr)
    {
        return ReplaceFileContents(
            target,
            [&](QIODevice& d) {
                d.write(bytes);
                return writeSucceeds;
            },
            error, GetParam());
    }
    // Nothing but the named files is left in the folder.
    QStringList leftovers() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

TEST_P(FileReplaceTest, TheTargetHoldsTheNewContentsOrStaysAsItWas)
{
    const QString page = path("page.html");
    ASSERT_TRUE(replace(page, "first"));  // a new file
    EXPECT_EQ(readAll(page), "first");
    ASSERT_TRUE(replace(page, "second, longer"));
    EXPECT_EQ(readAll(page), "second, longer");
    ASSERT_TRUE(replace(page, "3"));  // shorter: nothing of the old tail stays
    EXPECT_EQ(readAll(page), "3");

    QString error;
    EXPECT_FALSE(replace(page, "half", false, &error));
    EXPECT_EQ(readAll(page), "3");
    EXPECT_EQ(leftovers(), QStringList{"page.html"});
}

TEST_P(FileReplaceTest, AMissingFolderOrAFolderInTheWayFailsWithAReason)
{
    struct Case {
        const char* what;
        QString target;
    } cases[] = {
        {"missing folder", path("no/such/page.html")},
        {"a folder of that name", path("taken")},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(replace(c.target, "x", true, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(path("taken")).isDir());
    EXPECT_EQ(leftovers(), QStringList{"taken"});
}

// A file written to the disk first: the replaced file's permissions go on,
// a link in the target's place is written through, and nothing is left over.
TEST(FileReplaceToDisk, KeepsPermissionsAndWritesThroughALink)
{
    QTemporaryDir dir;
    auto replace = [](const QString& target, const QByteArray& bytes) {
        return ReplaceFileContents(
            target,
            [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }, nullptr, ReplaceSync::ToDisk);
    };
    const QString page = dir.filePath("page.html");
    ASSERT_TRUE(replace(page, "first"));
    ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), 0640), 0);
    ASSERT_TRUE(replace(page, "second"));
    EXPECT_EQ(readAll(page), "second");
    EXPECT_EQ(QFileInfo(page).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                  QFileDevice::ReadGroup);

    const QString link = dir.filePath("link.html");
    ASSERT_EQ(::symlink("page.html", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(replace(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(page), "through the link");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{"link.html", "page.html"}));
}

INSTANTIATE_TEST_SUITE_P(Sync, FileReplaceTest, ::testing::Values(ReplaceSync::ToDisk, ReplaceSync::Handover),
                         [](const auto& info) {
                             return info.param == ReplaceSync::ToDisk ? std::string("ToDisk") : std::string("Handover");
                         });

}  // namespace

namespace {

// Pages written again and again: the hidden spare beside a page carries each
// new text, so its faults would show as a mixed, stale or shared page.
TEST(FileReplaceHandover, RepeatedReplacesKeepThePageWholeAndItsOwn)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    auto replace = [&](const QByteArray& bytes, bool ok = true) {
        return ReplaceFileContents(
            page,
            [&](QIODevice& d) {
                d.write(bytes);
                return ok;
            },
            nullptr, ReplaceSync::Handover);
    };
    ASSERT_TRUE(replace("first page, the longest of them all"));
    {
        QFile reader(page);
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));  // a view reading the page meanwhile
        ASSERT_TRUE(replace("second"));
        EXPECT_EQ(reader.readAll(), "first page, the longest of them all");
    }
    const QByteArray texts[] = {"third, longer than the second", "4", ""};
    for (const QByteArray& text : texts) {
        ASSERT_TRUE(replace(text));
        EXPECT_EQ(readAll(page), text);
    }
    EXPECT_FALSE(replace("a half-written fifth", false));
    EXPECT_EQ(readAll(page), QByteArray());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"page.html"});

    // A second name of the page (a hard link) keeps the text it had.
    const QString other = dir.filePath("other.html");
    ASSERT_TRUE(replace("linked"));
    ASSERT_EQ(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(replace("after the link"));
    ASSERT_TRUE(replace("and once more"));
    EXPECT_EQ(readAll(page), "and once more");
    EXPECT_EQ(readAll(other), "linked");

    // A spare planted as a link elsewhere is never written through.
    const QString outside = dir.filePath("outside.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("outside");
    }
    const QString spare = dir.filePath(".page.html.spare");
    QFile::remove(spare);
    ASSERT_TRUE(QFile::link(outside, spare));
    ASSERT_TRUE(replace("past the planted spare"));
    EXPECT_EQ(readAll(page), "past the planted spare");
    EXPECT_EQ(readAll(outside), "outside");
}

}  // namespace
