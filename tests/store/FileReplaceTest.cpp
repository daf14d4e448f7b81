#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

INSTANTIATE_TEST_SUITE_P(Sync, FileReplaceTest, ::testing::Values(ReplaceSync::ToDisk, ReplaceSync::Handover),
                         [](const auto& info) {
                             return info.param == ReplaceSync::ToDisk ? std::string("ToDisk") : std::string("Handover");
                         });

}  // namespace
