// The record written before a publish is on disk, its folder too when its
// file is new, before the publish leaves: a power cut once the request is
// out never loses it. Written over in place, a record torn by a power cut
// counts as a publish that may have been sent.
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <unistd.h>

#include "DemoServiceTest.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "site/Publish.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/FileReplace.h"
#include "store/MemberContext.h"

namespace {

using localservice::Fault;

class PublishRecordTest : public DemoServiceTest {
protected:
    void TearDown() override
    {
        SetReplaceStepHook({});
        SetLateLandingWindow(0);
        DemoServiceTest::TearDown();
    }
    qsizetype uploads() const { return service->requestLog().of(QStringLiteral("UploadWebsite")).size(); }
    static QString recordPath() { return Paths::resolve(UserDataPath, QStringLiteral("unsettled-publish.json")); }
    static QString publish(int field, const QString& value)
    {
        SetSiteField(WorkingVersion, field, value);
        SetSiteField(PublishVersion, field, value);
        return UpdateWebsite();
    }
};

// The steps of the record's file work that the test hook sees, each with the
// UploadWebsite requests the stand-in had by then: the first publish makes
// the file (written, synced, renamed, folder synced), the second writes it
// over in place (written, synced), each before its request.
TEST_F(PublishRecordTest, TheRecordIsOnDiskBeforeEachPublishLeaves)
{
    ASSERT_TRUE(DownloadSite());
    struct Step {
        ReplaceStep step;
        qsizetype uploads;  // UploadWebsite requests the stand-in had by then
    };
    QMutex mutex;
    QList<Step> recordSteps;
    SetReplaceStepHook([&](ReplaceStep step, const QString& path) {
        if (QFileInfo(path).fileName() == QLatin1String("unsettled-publish.json")) {
            const qsizetype n = uploads();
            QMutexLocker lock(&mutex);
            recordSteps.append({step, n});
        }
        return 0;
    });
    const struct {
        const char* name;
        QList<ReplaceStep> steps;
    } cases[] = {
        {"the record's file made",
         {ReplaceStep::Written, ReplaceStep::FileSynced, ReplaceStep::Renamed, ReplaceStep::FolderSynced}},
        {"the record written over in place", {ReplaceStep::Written, ReplaceStep::FileSynced}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recordSteps.clear();
        const qsizetype before = uploads();
        ASSERT_EQ(publish(37, QStringLiteral("修改 %1").arg(++n)), QStringLiteral("OK_0001"));
        EXPECT_EQ(uploads(), before + 1);
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        QMutexLocker lock(&mutex);
        // Settling after the answer writes it over without a sync: no step.
        ASSERT_EQ(recordSteps.size(), c.steps.size());
        for (qsizetype i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(recordSteps.at(i).step, c.steps.at(i));
            EXPECT_EQ(recordSteps.at(i).uploads, before);
        }
    }
}

// A power cut while the record is written over in place leaves the first
// part of the new file over the rest of the old one: whichever way it is
// torn, a restart takes it as a publish that may have been sent, and
// nothing is published until the site tells what became of it.
TEST_F(PublishRecordTest, ATornRecordCountsAsAPublishThatMayHaveBeenSent)
{
    ASSERT_TRUE(DownloadSite());
    ASSERT_EQ(publish(37, QStringLiteral("第一次")), QStringLiteral("OK_0001"));
    const QByteArray settled = readFileBytes(recordPath());
    // A publish whose connection closes before the service takes it: no
    // answer, and a wait for it to land.
    SetLateLandingWindow(60000);
    service->faults().add(Fault{Fault::Kind::DropCall, "UploadWebsite", 500, 0, "", 1});
    ASSERT_EQ(publish(37, QStringLiteral("第二次")), QString());
    ASSERT_TRUE(PublishUnsettled());
    const QByteArray unsettled = readFileBytes(recordPath());
    ASSERT_EQ(unsettled.size(), settled.size());
    // Where a torn write stops: inside the head, inside the record (either
    // record, the settled one being the shorter).
    const qsizetype cuts[] = {20, unsettled.indexOf('\n') + 8};
    const struct {
        const char* name;
        const QByteArray* first;  // the part written
        const QByteArray* rest;   // the part left as it was
        bool unsettled;           // a restart keeps publishes back
    } cases[] = {
        {"an unsettled record whole", &unsettled, &unsettled, true},
        {"a settled record whole", &settled, &settled, false},
        {"an unsettled record over a settled one", &unsettled, &settled, true},
        {"a settled record over an unsettled one", &settled, &unsettled, true},
    };
    for (const qsizetype cut : cuts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", torn at " << cut);
            writeFileBytes(recordPath(), c.first->left(cut) + c.rest->mid(cut));
            // A restart, the builder opened.
            ForgetUnsettledPublish();
            ResetSiteModel();
            ASSERT_TRUE(DownloadSite());
            MsgBox::clear();
            EXPECT_EQ(PublishUnsettled(), c.unsettled);
            const qsizetype before = uploads();
            const QString answer = publish(48, QStringLiteral("重启后 %1 %2").arg(c.name).arg(cut));
            EXPECT_EQ(answer.isEmpty(), c.unsettled) << MsgBox::last().text.toStdString();
            EXPECT_EQ(uploads(), before + (c.unsettled ? 0 : 1));
            // Torn: what it sent is not known, and the member is told so.
            if (c.first != c.rest && c.unsettled)
                EXPECT_TRUE(MsgBox::last().text.contains(QStringLiteral("本机的发布记录已损坏")))
                    << MsgBox::last().text.toStdString();
        }
    }
}

// Two publishes, marked on the standard error, for the trace below.
TEST_F(PublishRecordTest, DISABLED_TwoPublishesTraced)
{
    ASSERT_TRUE(DownloadSite());
    for (int n = 1; n <= 2; ++n) {
        const QByteArray mark = "publish-mark " + QByteArray::number(n) + "\n";
        ASSERT_EQ(::write(2, mark.constData(), size_t(mark.size())), mark.size());
        ASSERT_EQ(publish(37, QStringLiteral("跟踪 %1").arg(n)), QStringLiteral("OK_0001"));
    }
}

// One system call of a trace: its name, arguments and result, at the line
// where it ended; sends at the line where they began.
struct TracedCall {
    int line = 0;
    QString pid, name, args, result;
};

// The calls of an strace -f log, a call that another thread interrupted
// joined with its end.
QList<TracedCall> readTrace(const QByteArray& log)
{
    static const QRegularExpression whole(QStringLiteral(R"(^(\d+)\s+(\w+)\((.*)\)\s+=\s+(.*)$)"));
    static const QRegularExpression begun(QStringLiteral(R"(^(\d+)\s+(\w+)\((.*) <unfinished \.\.\.>$)"));
    static const QRegularExpression ended(QStringLiteral(R"(^(\d+)\s+<\.\.\. (\w+) resumed>(.*)\)\s+=\s+(.*)$)"));
    QList<TracedCall> calls;
    QHash<QString, TracedCall> open;
    int line = 0;
    for (const QByteArray& raw : log.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        ++line;
        if (const QRegularExpressionMatch m = whole.match(text); m.hasMatch()) {
            calls.append({line, m.captured(1), m.captured(2), m.captured(3), m.captured(4)});
        } else if (const QRegularExpressionMatch b = begun.match(text); b.hasMatch()) {
            open.insert(b.captured(1), {line, b.captured(1), b.captured(2), b.captured(3), QString()});
        } else if (const QRegularExpressionMatch e = ended.match(text); e.hasMatch() && open.contains(e.captured(1))) {
            TracedCall call = open.take(e.captured(1));
            call.args += e.captured(3);
            call.result = e.captured(4);
            // A call stands where it took effect: data sent or written, and a
            // descriptor closed (its number free for another thread's open
            // at once), where it began; anything else where it returned.
            if (!call.name.startsWith(QLatin1String("send")) && !call.name.startsWith(QLatin1String("write")) &&
                call.name != QLatin1String("close"))
                call.line = line;
            calls.append(call);
        }
    }
    std::sort(calls.begin(), calls.end(), [](const TracedCall& a, const TracedCall& b) { return a.line < b.line; });
    return calls;
}

// The system calls of two publishes, as strace sees them: the first makes
// the record's file (written, synced, named, renamed into place, its folder
// synced), the second writes it over in place and syncs it, each before the
// publish request leaves; settling after the answer syncs nothing.
TEST_F(PublishRecordTest, TheSystemCallsPutTheRecordOnDiskBeforeTheRequest)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("trace"));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-s"), QStringLiteral("400"),
                       QStringLiteral("-o"), log, QStringLiteral("-e"),
                       QStringLiteral("trace=openat,write,pwrite64,writev,sendto,sendmsg,fdatasync,fsync,linkat,"
                                      "rename,renameat,renameat2,close"),
                       QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=PublishRecordTest.DISABLED_TwoPublishesTraced")});
    ASSERT_TRUE(run.waitForFinished(300000));
    const QByteArray said = run.readAll();
    if (said.contains("ptrace") && said.contains("Operation not permitted"))
        GTEST_SKIP() << "strace may not trace here: " << said.left(300).toStdString();
    ASSERT_EQ(run.exitCode(), 0) << said.right(2000).toStdString();
    const QList<TracedCall> calls = readTrace(readFileBytes(log));
    ASSERT_FALSE(calls.isEmpty());

    const auto fdOf = [](const TracedCall& c) { return c.args.section(QLatin1Char(','), 0, 0).trimmed(); };
    const auto isRecord = [](const QString& args) { return args.contains(QLatin1String("/unsettled-publish.json\"")); };
    // The calls from publish `n`'s mark to the next mark.
    const auto publishCalls = [&](int n) {
        QList<TracedCall> out;
        bool in = false;
        for (const TracedCall& c : calls) {
            if (c.name == QLatin1String("write") && fdOf(c) == QLatin1String("2") &&
                c.args.contains(QLatin1String("publish-mark ")))
                in = c.args.contains(QStringLiteral("publish-mark %1").arg(n));
            else if (in)
                out.append(c);
        }
        return out;
    };
    // One step: whether a call is it, given what earlier steps took (fds);
    // one on a file taken earlier (`on`) is looked for only while it is open.
    struct Step {
        const char* what;
        std::function<bool(const TracedCall&, QHash<QString, QString>&)> is;
        const char* on = nullptr;
    };
    const auto ok = [](const TracedCall& c) { return !c.result.startsWith(QLatin1Char('-')); };
    const auto opened = [&](const char* key, std::function<bool(const TracedCall&)> which) {
        return [=](const TracedCall& c, QHash<QString, QString>& fds) {
            if (c.name != QLatin1String("openat") || !ok(c) || !which(c))
                return false;
            fds.insert(QLatin1String(key), c.result.section(QLatin1Char(' '), 0, 0));
            return true;
        };
    };
    const auto onFd = [&](const char* key, QStringList names, std::function<bool(const TracedCall&)> also) {
        return [=](const TracedCall& c, QHash<QString, QString>& fds) {
            return names.contains(c.name) && ok(c) && fds.contains(QLatin1String(key)) &&
                   fdOf(c) == fds.value(QLatin1String(key)) && also(c);
        };
    };
    const auto any = [](const TracedCall&) { return true; };
    const auto recordText = [](const TracedCall& c) { return c.args.contains(QLatin1String("\"publish-record 1 ")); };
    const Step request{"the publish request", [](const TracedCall& c, QHash<QString, QString>&) {
                           return c.args.contains(QLatin1String("SOAPAction")) &&
                                  c.args.contains(QLatin1String("UploadWebsite"));
                       }};
    const QList<Step> made = {
        {"an unnamed file in the member's folder", opened("file", [](const TracedCall& c) {
             return c.args.contains(QLatin1String("O_TMPFILE"));
         })},
        {"the record written into it", onFd("file", {"write", "pwrite64", "writev"}, recordText), "file"},
        {"the file synced", onFd("file", {"fdatasync", "fsync"}, any), "file"},
        {"the file named beside the record", [&](const TracedCall& c, QHash<QString, QString>& fds) {
             return c.name == QLatin1String("linkat") && ok(c) &&
                    c.args.contains(QStringLiteral("/proc/self/fd/%1\"").arg(fds.value(QStringLiteral("file")))) &&
                    c.args.contains(QLatin1String("/unsettled-publish.json.~"));
         }},
        {"renamed over the record", [&](const TracedCall& c, QHash<QString, QString>&) {
             return c.name.startsWith(QLatin1String("rename")) && ok(c) && isRecord(c.args);
         }},
        {"the folder opened", opened("folder", [](const TracedCall& c) {
             return c.args.contains(QLatin1String("O_DIRECTORY"));
         })},
        {"the folder synced", onFd("folder", {"fsync"}, any), "folder"},
        request,
    };
    const QList<Step> overwritten = {
        {"the record's file opened", opened("file", [&](const TracedCall& c) {
             return isRecord(c.args) && c.args.contains(QLatin1String("O_WRONLY"));
         })},
        {"the record written over it", onFd("file", {"pwrite64"}, recordText), "file"},
        {"the file synced", onFd("file", {"fdatasync", "fsync"}, any), "file"},
        request,
    };
    // The copy of the site sent, as site.dat: written into site.dat's spare
    // and synced while the request is out, exchanged with site.dat only once
    // the service took it.
    const QList<Step> copied = {
        {"the copy's spare opened", opened("copy", [](const TracedCall& c) {
             return c.args.contains(QLatin1String("/.site.dat.spare\"")) && c.args.contains(QLatin1String("O_RDWR"));
         })},
        {"the copy written into it", onFd("copy", {"write", "pwrite64", "writev"}, any), "copy"},
        {"the copy synced", onFd("copy", {"fdatasync", "fsync"}, any), "copy"},
        {"exchanged with site.dat", [&](const TracedCall& c, QHash<QString, QString>&) {
             return c.name == QLatin1String("renameat2") && ok(c) && c.args.contains(QLatin1String("RENAME_EXCHANGE")) &&
                    c.args.contains(QLatin1String("/.site.dat.spare\"")) && c.args.contains(QLatin1String("/site.dat\""));
         }},
        {"the folder opened", opened("folder", [](const TracedCall& c) {
             return c.args.contains(QLatin1String("O_DIRECTORY"));
         })},
        {"the folder synced", onFd("folder", {"fsync"}, any), "folder"},
    };
    // Where each of `steps` is, in order from `from`; none when one is not.
    const auto findInOrder = [&](const QList<TracedCall>& in, const QList<Step>& steps,
                                 qsizetype from) -> std::optional<QList<qsizetype>> {
        QHash<QString, QString> fds;
        QList<qsizetype> found;
        qsizetype at = from;
        for (const Step& step : steps) {
            const auto closed = [&](const TracedCall& call) {
                return step.on && onFd(step.on, {"close"}, any)(call, fds);
            };
            while (at < in.size() && !step.is(in.at(at), fds) && !closed(in.at(at)))
                ++at;
            if (at >= in.size()) {
                ADD_FAILURE() << "not found in order: " << step.what;
                return std::nullopt;
            }
            if (closed(in.at(at))) {
                ADD_FAILURE() << "closed before " << step.what;
                return std::nullopt;
            }
            found.append(at++);
        }
        return found;
    };
    const struct {
        int publish;
        const QList<Step>* steps;
    } cases[] = {{1, &made}, {2, &overwritten}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publish);
        const QList<TracedCall> inPublish = publishCalls(c.publish);
        ASSERT_FALSE(inPublish.isEmpty());
        const std::optional<QList<qsizetype>> record = findInOrder(inPublish, *c.steps, 0);
        ASSERT_TRUE(record);
        const qsizetype requestAt = record->last();
        const std::optional<QList<qsizetype>> copy = findInOrder(inPublish, copied, record->at(record->size() - 2) + 1);
        ASSERT_TRUE(copy);
        EXPECT_GT(copy->at(3), requestAt) << "site.dat replaced before the service took the site";
        qsizetype at = requestAt + 1;
        // After the answer: settled in place, and no sync of the record's file.
        QHash<QString, QString> settling;
        bool settled = false;
        for (; at < inPublish.size(); ++at) {
            const TracedCall& call = inPublish.at(at);
            if (opened("file", [&](const TracedCall& o) { return isRecord(o.args); })(call, settling))
                continue;
            if (onFd("file", {"pwrite64"}, [](const TracedCall& w) {
                    return w.args.contains(QLatin1String("{\\\"settled\\\":true}"));
                })(call, settling))
                settled = true;
            EXPECT_FALSE(onFd("file", {"fdatasync", "fsync"}, any)(call, settling)) << "the settled record was synced";
            if (onFd("file", {"close"}, any)(call, settling))
                settling.remove(QStringLiteral("file"));
        }
        EXPECT_TRUE(settled);
    }
}

}  // namespace
