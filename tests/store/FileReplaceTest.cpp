#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "store/FileReplace.h"
#include "store/RecordTable.h"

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

INSTANTIATE_TEST_SUITE_P(Sync, FileReplaceTest,
                         ::testing::Values(ReplaceSync::ToDisk, ReplaceSync::Handover, ReplaceSync::ToDiskThroughSpare),
                         [](const auto& info) {
                             return info.param == ReplaceSync::ToDisk     ? std::string("ToDisk")
                                    : info.param == ReplaceSync::Handover ? std::string("Handover")
                                                                          : std::string("ToDiskThroughSpare");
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

namespace {

QString quoted(const QString& p) { return QStringLiteral("“") + p + QStringLiteral("”"); }

// The reason follows the error number of the call that failed, whatever the
// folder's file system says about its free space.
TEST(WriteFailureReason, TheReasonIsTheOneTheFailedCallGave)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString target = dir.filePath("out.jpg");
    const QString plain = dir.filePath("plain.txt");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a file, not a folder");
    }
    const QString full = QStringLiteral("磁盘空间已满");
    const QString noPermission = QStringLiteral("没有在文件夹") + quoted(folder) + QStringLiteral("中写入文件的权限");
    struct Case {
        const char* what;
        int errorNumber;
        QString path;
        QString reason;
    } cases[] = {
        {"no space", ENOSPC, target, full},
        {"over quota", EDQUOT, target, full},
        {"no permission", EACCES, target, noPermission},
        {"not permitted", EPERM, target, noPermission},
        {"read-only disk", EROFS, target, QStringLiteral("文件夹") + quoted(folder) + QStringLiteral("所在的磁盘是只读的")},
        {"missing folder", ENOENT, dir.filePath("missing/deeper/out.jpg"),
         QStringLiteral("文件夹") + quoted(dir.filePath("missing/deeper")) + QStringLiteral("不存在")},
        {"a file in the folder's place", ENOTDIR, plain + "/out.jpg", quoted(plain) + QStringLiteral("是一个文件，不是文件夹")},
        {"no new files in an existing folder", ENOENT, target,
         QStringLiteral("不能在文件夹") + quoted(folder) + QStringLiteral("中新建文件")},
        {"a folder of that name", EISDIR, folder, quoted(folder) + QStringLiteral("是一个文件夹")},
        {"anything else", EIO, target, QStringLiteral("写入文件时出错（the system's words）")},
        {"nothing named, nothing found", 0, target, QStringLiteral("写入文件时出错（the system's words）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WriteFailureReason(c.path, c.errorNumber, QStringLiteral("the system's words")), c.reason);
    }
    // Without the system's words, its words for the number.
    EXPECT_EQ(WriteFailureReason(target, EIO), QStringLiteral("写入文件时出错（") +
                                                    QString::fromLocal8Bit(std::strerror(EIO)) + QStringLiteral("）"));
}

// Real failures hand back the error number of the call that failed: a
// virtual file system that reports no free blocks makes no files, which is
// no full disk.
TEST(WriteFailureReason, RealFailuresNameTheirErrorNumber)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.txt");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    struct Case {
        const char* what;
        QString target;
        int errorNumber;
        QString reason;
    } cases[] = {
        {"a virtual file system", QStringLiteral("/proc/test.jpg"), ENOENT,
         QStringLiteral("不能在文件夹“/proc”中新建文件")},
        {"a missing folder", dir.filePath("missing/out.jpg"), ENOENT,
         QStringLiteral("文件夹") + quoted(dir.filePath("missing")) + QStringLiteral("不存在")},
        {"a file in the folder's place", plain + "/out.jpg", ENOTDIR,
         quoted(plain) + QStringLiteral("是一个文件，不是文件夹")},
        {"a folder of that name", dir.path(), EISDIR, quoted(dir.path()) + QStringLiteral("是一个文件夹")},
    };
    for (ReplaceSync sync : {ReplaceSync::ToDisk, ReplaceSync::Handover}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (sync == ReplaceSync::ToDisk ? " to disk" : " handed over"));
            QString error;
            int errorNumber = -1;
            EXPECT_FALSE(ReplaceFileContents(
                c.target, [](QIODevice& d) { return d.write("x") == 1; }, &error, sync, &errorNumber));
            EXPECT_EQ(errorNumber, c.errorNumber);
            EXPECT_EQ(WriteFailureReason(c.target, errorNumber, error), c.reason);
        }
    }
}

// Every writer of a durable file, each by its own entry.
struct DurableWriter {
    const char* what;
    // Writes `text` as the file's contents; false (or FileError) on failure.
    std::function<bool(const QString& path, const QString& text)> write;
    bool spare = false;  // through the hidden spare beside the file, once it is there
};
const DurableWriter kDurableWriters[] = {
    {"ReplaceFileContents",
     [](const QString& path, const QString& text) {
         const QByteArray bytes = text.toUtf8();
         return ReplaceFileContents(path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); });
     }},
    {"WriteTable", [](const QString& path, const QString& text) { return WriteTable({{text}}, path, QStringLiteral("T")); }},
    {"SaveDataFile",
     [](const QString& path, const QString& text) {
         return SaveDataFile(text + QStringLiteral("</F><//R>T<///T>"), path);
     }},
    {"WriteScrambledText",
     [](const QString& path, const QString& text) {
         WriteScrambledText(path, [&](const TextWriter& out) { out(text); });
         return true;
     }},
    {"SaveDataFile through its spare",
     [](const QString& path, const QString& text) {
         return SaveDataFile(text + QStringLiteral("</F><//R>T<///T>"), path, true);
     },
     true},
    {"PrepareDataFile, prepared on another thread",
     [](const QString& path, const QString& text) {
         const std::unique_ptr<PreparedReplace> file = PrepareDataFile(text + QStringLiteral("</F><//R>T<///T>"), path);
         std::thread([&] { file->Prepare(); }).join();
         return file->Commit();
     }},
    {"PrepareDataFile through its spare, prepared on another thread",
     [](const QString& path, const QString& text) {
         const std::unique_ptr<PreparedReplace> file =
             PrepareDataFile(text + QStringLiteral("</F><//R>T<///T>"), path, true);
         std::thread([&] { file->Prepare(); }).join();
         return file->Commit();
     },
     true},
};

// The steps of every replace while it lives; the one step named fails with
// its error number.
class RecordedSteps {
public:
    explicit RecordedSteps(std::optional<ReplaceStep> failing = std::nullopt, int code = EIO)
    {
        SetReplaceStepHook([this, failing, code](ReplaceStep step, const QString& path) {
            steps.append({step, path});
            return step == failing ? code : 0;
        });
    }
    ~RecordedSteps() { SetReplaceStepHook({}); }
    QList<std::pair<ReplaceStep, QString>> steps;
};

bool written(const DurableWriter& w, const QString& path, const QString& text)
{
    try {
        return w.write(path, text);
    } catch (const FileError&) {
        return false;
    }
}

TEST(DurableWrites, EveryWriterWritesSyncsRenamesAndThenSyncsTheFolder)
{
    const QList<ReplaceStep> inOrder = {ReplaceStep::Written, ReplaceStep::FileSynced, ReplaceStep::Renamed,
                                        ReplaceStep::FolderSynced};
    for (const DurableWriter& w : kDurableWriters) {
        SCOPED_TRACE(w.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.dat"));
        // A new file, then one replaced.
        for (const char* text : {"first", "second"}) {
            RecordedSteps recorded;
            ASSERT_TRUE(written(w, path, QString::fromLatin1(text)));
            QList<ReplaceStep> steps;
            for (const auto& [step, where] : recorded.steps) {
                EXPECT_EQ(QFileInfo(where).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
                steps.append(step);
            }
            EXPECT_EQ(steps, inOrder);
        }
        const QByteArray kept = readAll(path);

        // A step that fails fails the write. Before the rename the file
        // stays as it was; a folder that cannot be synced after it is a
        // failure too, though the new contents are in place.
        for (const ReplaceStep failing : inOrder) {
            SCOPED_TRACE(int(failing));
            {
                const RecordedSteps recorded(failing);
                EXPECT_FALSE(written(w, path, QStringLiteral("third")));
                EXPECT_EQ(recorded.steps.last().first, failing);
            }
            if (failing == ReplaceStep::Written || failing == ReplaceStep::FileSynced)
                EXPECT_EQ(readAll(path), kept);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                      w.spare ? (QStringList{".record.dat.spare", "record.dat"}) : QStringList{"record.dat"});
            ASSERT_TRUE(written(w, path, QStringLiteral("second")));
        }
    }
}

// A replace prepared in two halves and never committed (its publish was not
// taken): the target stays as it was and nothing is left beside it but the
// spare of a replace through it, which the next write through it takes.
TEST(DurableWrites, APreparedReplaceNotCommittedLeavesNothing)
{
    for (const bool spare : {false, true}) {
        SCOPED_TRACE(spare ? "through the spare" : "unnamed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("record.dat"));
        ASSERT_TRUE(SaveDataFile(QStringLiteral("old</F><//R>T<///T>"), path));
        const QByteArray kept = readAll(path);
        {
            const std::unique_ptr<PreparedReplace> file =
                PrepareDataFile(QStringLiteral("new</F><//R>T<///T>"), path, spare);
            ASSERT_TRUE(file);
            file->Prepare();
            EXPECT_EQ(readAll(path), kept);
        }
        EXPECT_EQ(readAll(path), kept);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  spare ? (QStringList{".record.dat.spare", "record.dat"}) : QStringList{"record.dat"});
        // Nothing of it is held: the next write through the spare goes through.
        ASSERT_TRUE(SaveDataFile(QStringLiteral("next</F><//R>T<///T>"), path, true));
        EXPECT_NE(readAll(path), kept);
        // A text that is no whole record text is not prepared at all.
        EXPECT_FALSE(PrepareDataFile(QStringLiteral("a table cut sh"), path, spare));
    }
}

TEST(DurableWrites, AFolderThatCannotBeSyncedNamesItsErrorNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.dat"));
    const RecordedSteps recorded(ReplaceStep::FolderSynced, ENOSPC);
    int code = 0;
    QString reason;
    EXPECT_FALSE(ReplaceFileContents(path, [](QIODevice& d) { return d.write("x") == 1; }, &reason, ReplaceSync::ToDisk,
                                     &code));
    EXPECT_EQ(code, ENOSPC);
    EXPECT_EQ(WriteFailureReason(path, code, reason), QStringLiteral("磁盘空间已满"));
}

}  // namespace
