// The download queue with its progress, one-file downloads and the check
// against HTML error pages, driven against the stand-in service.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include "ScriptedHttpServer.h"
#include "ServiceFixture.h"
#include "platform/forms/MsgBox.h"
#include "store/Downloads.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/TextGrid.h"

using localservice::Fault;

namespace {

// A bar that records every value it is set to.
class RecordingBar : public ProgressSink {
public:
    // The starting value is not added to the recorded list, which holds only what the code under
    // test sets.
    RecordingBar(int value, int maximum) : m_value(value), m_maximum(maximum) {}
    int value() const override { return m_value; }
    int maximum() const override { return m_maximum; }
    void setValue(int v) override
    {
        // value() must follow each change, as a real bar does, so that code reading the bar
        // between rows sees the current position.
        m_value = v;
        values.append(v);
    }
    void setVisible(bool v) override { visible = v; }
    void repaint() override { ++repaints; }

    QList<int> values;
    // Starts hidden, so a true value afterwards shows that the download made the bar visible.
    bool visible = false;
    int repaints = 0;

private:
    int m_value;
    int m_maximum;
};

class DownloadsTest : public ServiceTest {
protected:
    // The base set-up has to run first. The folder is made here because target() only builds a
    // path, and downloading into a folder that does not exist throws.
    void SetUp() override
    {
        ServiceTest::SetUp();
        QDir().mkpath(dataPath("dl"));
    }
    QString target(const QString& name) { return dataPath("dl/" + name); }

    // Fills the queue as the picture space does: row 1 first, a new row for each further entry.
    void queue(const QList<QPair<QString, QString>>& rows)
    {
        // The queue is one shared grid, so rows of an earlier call or test are still in it until
        // they are cleared.
        TextGrid& q = DownloadQueue();
        q.clear();
        // clear() empties the cells but keeps the size, so the grid has to be cut back to the
        // heading row and one entry row.
        q.setRows(2);
        q.setCols(7);
        // Entry 0 goes to row 1, which exists already; entry 2 finds three rows, adds a fourth and
        // fills row 3. Column 0 is the address, 1 the target file, and 5 a value of the caller's
        // own.
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                q.setRows(q.rows() + 1);
            q.setTextMatrix(q.rows() - 1, 0, rows.at(i).first);
            q.setTextMatrix(q.rows() - 1, 1, rows.at(i).second);
            q.setTextMatrix(q.rows() - 1, 5, QString::number(i));
        }
    }
};

TEST_F(DownloadsTest, TheBarMovesRowByRowToItsTarget)
{
    // The way from 40 to 90 is shared by two rows, 25 each, which gives the values 65 and 90.
    queue({{pictureUrl("/test/bytes"), target("a")}, {pictureUrl("/test/bytes"), target("b")}});
    RecordingBar bar(40, 100);
    DownloadQueuedFiles(bar, 90);
    EXPECT_EQ(bar.values, (QList<int>{65, 90}));
    EXPECT_TRUE(bar.visible);  // below 100 per cent the bar stays for the caller
    EXPECT_GE(bar.repaints, 3);
    // Column 4 is where the download writes its result for a row, "1" for success.
    EXPECT_EQ(DownloadQueue().textMatrix(1, 4), "1");
    EXPECT_EQ(DownloadQueue().textMatrix(2, 4), "1");
    EXPECT_EQ(DownloadQueue().textMatrix(2, 5), "1");  // the caller's columns stay
    EXPECT_EQ(readFileBytes(target("b")), kBytes);
}

TEST_F(DownloadsTest, ATargetBelowTheStartBecomesStartPlusOne)
{
    queue({{pictureUrl("/test/bytes"), target("a")}});
    // The bar stands at 95, already past the target of 90, so it moves by one to 96 and never
    // backwards.
    RecordingBar bar(95, 100);
    DownloadQueuedFiles(bar, 90);
    EXPECT_EQ(bar.values, QList<int>{96});

    // The target is a percentage of the maximum, not a bar value: 100 per cent of 300 is 300.
    RecordingBar full(0, 300);
    DownloadQueuedFiles(full, 100);
    EXPECT_EQ(full.values, QList<int>{300});
    EXPECT_FALSE(full.visible);  // hidden at 100 per cent
}

TEST_F(DownloadsTest, FailedRowsGetZeroAndKeepTheirOldFile)
{
    // Old contents are put in place first, so that a file left alone can be told from one that was
    // written. The row "good" has none.
    for (const char* name : {"refused", "missing", "truncated", "status", "empty"})
        writeFileBytes(target(name), "old");
    // The final 1 lets the fault strike once. Rows are fetched in order, so it spoils the third
    // row, and the sixth, with the same address, comes whole.
    addFault({Fault::Kind::TruncatedBody, "/test/bytes", 0, 0, {}, 1});
    addFault({Fault::Kind::HttpStatus, "/test/html", 503, 0, {}, 1});
    queue({{"http://nothing.localhost:1/x.jpg", target("refused")},
           {pictureUrl("/space/none.jpg"), target("missing")},
           {pictureUrl("/test/bytes"), target("truncated")},
           {pictureUrl("/test/html"), target("status")},
           {pictureUrl("/test/empty"), target("empty")},
           {pictureUrl("/test/bytes"), target("good")}});
    RecordingBar bar(0, 100);
    DownloadQueuedFiles(bar, 100);
    // Row 0 is the heading, so the result of row n stands at index n - 1.
    const char* const results[] = {"0", "0", "0", "0", "0", "1"};
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(DownloadQueue().textMatrix(row, 4), results[row - 1]) << row;
    for (const char* name : {"refused", "missing", "truncated", "status"})
        EXPECT_EQ(readFileBytes(target(name)), "old") << name;
    // A complete answer with no body leaves an empty file.
    EXPECT_TRUE(QFile::exists(target("empty")));
    // This row reports "0" and yet its old file is gone, unlike the four above. A caller cannot
    // take "0" to mean that the target is unchanged.
    EXPECT_EQ(QFileInfo(target("empty")).size(), 0);
    EXPECT_EQ(readFileBytes(target("good")), kBytes);
    // The data is collected beside the target under the added ending .part, and a broken transfer
    // must not leave that behind.
    EXPECT_FALSE(QFile::exists(target("truncated.part")));
}

TEST_F(DownloadsTest, OneFileCountsOnlyWhenItCameWholeAndIsNoPage)
{
    struct Case {
        const char* name;
        QString url;
        std::optional<Fault> fault;
        bool ok;
    };
    // The good and the faulty cases share one address, so the fault alone makes the difference. An
    // empty body counts as a failure here and keeps the old file, other than in the queue.
    const Case cases[] = {
        {"good", pictureUrl("/test/bytes"), std::nullopt, true},
        {"html", pictureUrl("/test/html"), std::nullopt, false},
        {"errorpage", pictureUrl("/test/bytes"), Fault{Fault::Kind::HtmlErrorPage, "/test/bytes", 0, 0, {}, 1}, false},
        {"truncated", pictureUrl("/test/bytes"), Fault{Fault::Kind::TruncatedBody, "/test/bytes", 0, 0, {}, 1}, false},
        {"status", pictureUrl("/test/bytes"), Fault{Fault::Kind::HttpStatus, "/test/bytes", 500, 0, {}, 1}, false},
        {"empty", pictureUrl("/test/empty"), std::nullopt, false},
        {"refused", "http://nothing.localhost:1/x", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const QString path = target(c.name);
        writeFileBytes(path, "old");
        // Added just before its own request and good for one only, so it cannot reach the next
        // case.
        if (c.fault)
            addFault(*c.fault);
        EXPECT_EQ(DownloadUrlToFile(c.url, path), c.ok) << c.name;
        EXPECT_EQ(readFileBytes(path), c.ok ? kBytes : QByteArray("old")) << c.name;
        EXPECT_FALSE(QFile::exists(path + ".part")) << c.name;
    }
    // Without an older file a rejected download leaves nothing behind.
    EXPECT_FALSE(DownloadUrlToFile(pictureUrl("/test/html"), target("fresh")));
    EXPECT_FALSE(QFile::exists(target("fresh")));
    // Ordinary failures are told by the return value alone; no message box appears.
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(DownloadsTest, IsValidDownloadRejectsPagesAndMissingFiles)
{
    // The mark counts in any mixture of cases and also beyond the first line.
    writeFileBytes(target("page"), "line one\r\n<p>x</p><hTmL>\r\n");
    // The length is given because the bytes are not plain text: 4 + 15 characters and the closing
    // zero byte make 20. The space inside the tag keeps it from being the mark.
    writeFileBytes(target("picture"), QByteArray("\xff\xd8\xff\xe0 <HTM L> binary", 20));
    EXPECT_FALSE(IsValidDownload(target("page")));
    EXPECT_TRUE(IsValidDownload(target("picture")));
    // A missing file is simply invalid and brings up no message, unlike one that exists but cannot
    // be read.
    EXPECT_FALSE(IsValidDownload(target("missing")));
    EXPECT_TRUE(MsgBox::shown().isEmpty());

    // One that cannot be read is told in Chinese first, the system's words after.
    ASSERT_TRUE(QDir().mkpath(target("folder")));
    // A folder stands in for a file that exists but does not open for reading.
    EXPECT_FALSE(IsValidDownload(target("folder")));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("下载的文件无法读取。（"))) << MsgBox::last().text.toStdString();
}

TEST_F(DownloadsTest, IsValidDownloadFindsTheMarkAnywhereInALargeFileWithoutHoldingIt)
{
    // A sparse file reads as zero bytes without taking disk space.
    auto sparse = [&](const char* name, qint64 size, qint64 markAt, const QByteArray& mark) {
        // The file object is local to the lambda, so its buffered data is flushed and the file
        // closed before the returned path is used.
        QFile f(target(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
        // A negative position means a file without a mark.
        if (markAt >= 0) {
            f.seek(markAt);
            f.write(mark);
        }
        return f.fileName();
    };
    // Where a file is read in pieces, a mark may be cut between two of them.
    for (qint64 at : {qint64(64 * 1024 - 3), qint64(1024 * 1024 - 1), qint64(3 * 1024 * 1024 - 6)})
        EXPECT_FALSE(IsValidDownload(sparse("cut", 3 * 1024 * 1024, at, "<html>"))) << at;

    // ru_maxrss is the highest memory use of the process so far and never falls, so the difference
    // shows how far the checks in between pushed it up.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    // The mark takes 6 bytes and starts 7 before the end, so the file must be searched almost to
    // its last byte.
    const QString big = sparse("big", qint64(96) * 1024 * 1024, qint64(96) * 1024 * 1024 - 7, "<Html>");
    EXPECT_FALSE(IsValidDownload(big));
    EXPECT_TRUE(IsValidDownload(sparse("plain", qint64(96) * 1024 * 1024, -1, {})));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // On Linux the figures are in kB, so the limit is 64 MB, less than one of the 96 MB files.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(DownloadsTest, ARedirectIsFollowedOnlyToAnotherHostOfTheService)
{
    ScriptedHttpServer pictures([](const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c) {
        // The port is taken with its colon, so it can be put straight behind another host name.
        const QByteArray port = r.host.mid(r.host.indexOf(':'));
        if (r.path == "/pic")
            c.reply(200, kBytes);
        else if (r.path == "/to-img2")
            c.reply(302, "moved", "Location: http://img2.velmora.localhost" + port + "/pic\r\n");
        else if (r.path == "/to-other")
            c.reply(302, "moved", "Location: http://other.localhost" + port + "/pic\r\n");
        else
            c.reply(404, "");
    });
    // This makes img1 and img2 hosts of the service, while other.localhost is not one. A single
    // server answers for all three names, so only the name can decide whether a redirect is
    // followed.
    ServiceDomain = QStringLiteral(".velmora.localhost:%1").arg(pictures.port());
    auto at = [&](const char* path) {
        return QStringLiteral("http://img1.velmora.localhost:%1%2").arg(pictures.port()).arg(QLatin1String(path));
    };
    writeFileBytes(target("other"), "old");
    EXPECT_TRUE(DownloadUrlToFile(at("/to-img2"), target("img2")));
    EXPECT_EQ(readFileBytes(target("img2")), kBytes);
    EXPECT_FALSE(DownloadUrlToFile(at("/to-other"), target("other")));
    EXPECT_EQ(readFileBytes(target("other")), "old");

    // The same rule must hold for queued rows, and a refused redirect must not stop the row after
    // it.
    queue({{at("/to-other"), target("queued-other")}, {at("/to-img2"), target("queued-img2")}});
    RecordingBar bar(0, 100);
    DownloadQueuedFiles(bar, 100);
    EXPECT_EQ(DownloadQueue().textMatrix(1, 4), "0");
    EXPECT_EQ(DownloadQueue().textMatrix(2, 4), "1");
    // The refused host was never asked at all; it is not enough that its answer was dropped.
    for (const auto& r : pictures.requests())
        EXPECT_FALSE(r.host.startsWith("other.")) << r.path.constData();
}

// A server that never ends its answer, at twice the rate the transport's
// deadline grows by, is cut off at the download's bound; so is a redirect
// whose body never ends, and the member is told which it was. The bound here
// is 8 KB: two seconds of the stream; a queued row may name a smaller one.
TEST_F(DownloadsTest, AnAnswerThatNeverEndsFailsAtTheBoundAndKeepsTheOldFile)
{
    // The destructor sets the bound back to 0 on every way out, also when an ASSERT leaves the
    // test early, so later tests do not run with 8 KB.
    struct Bound {
        Bound() { SetMostDownloadBytes(8 * 1024); }
        ~Bound() { SetMostDownloadBytes(0); }
    } bound;
    // 4 KiB a second for 20 s, ten times what the bound lets through; the
    // redirect's body is as long, and then leads to a small picture.
    ScriptedHttpServer endless([](const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c) {
        if (r.path == "/small") {
            c.reply(200, kBytes);
            return;
        }
        const bool moved = r.path == "/moved";
        // The added line break ends the head, and the body then follows piece by piece.
        if (!c.send(ScriptedHttpServer::Connection::head(moved ? 302 : 200, moved ? "Location: /small\r\n" : "") + "\r\n"))
            return;
        // 160 pieces of 512 bytes, one every 125 ms, make 80 KB in 20 s. The bound of 8 KB is
        // passed after 16 pieces, about 2 s.
        for (int i = 0; i < 160; ++i)
            if (!c.pause(125) || !c.send(QByteArray(512, 'e')))
                return;
    });
    ServiceDomain = QStringLiteral(".velmora.localhost:%1").arg(endless.port());
    auto at = [&](const char* path) {
        return QStringLiteral("http://img1.velmora.localhost:%1%2").arg(endless.port()).arg(QLatin1String(path));
    };
    const struct {
        const char* path;
        QString told;
    } cases[] = {
        {"/stream", QStringLiteral("要下载的文件大于 8 KB，没有保存，原有的文件保持不变。")},
        {"/moved", QStringLiteral("服务器转向时送来的数据大于 8 KB，文件没有下载，原有的文件保持不变。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Messages pile up over the cases, so they are cleared for the count of one below to be
        // about this case.
        MsgBox::clear();
        writeFileBytes(target("old"), "old");
        EXPECT_FALSE(DownloadUrlToFile(at(c.path), target("old")));
        EXPECT_EQ(readFileBytes(target("old")), "old");
        EXPECT_FALSE(QFile::exists(target("old.part")));
        ASSERT_EQ(MsgBox::shown().size(), 1);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("错误提示"));
        EXPECT_TRUE(MsgBox::last().text.startsWith(c.told)) << MsgBox::last().text.toStdString();
    }

    // In the queue: the row fails at the bound it names, the others come,
    // and one message tells.
    MsgBox::clear();
    writeFileBytes(target("queued"), "old");
    queue({{at("/stream"), target("queued")}, {at("/small"), target("good")}, {at("/stream"), target("again")}});
    // Column 2 holds a row's own bound in bytes. It is set after queue(), which clears the grid.
    // Row 3 has none and falls under the general 8 KB.
    DownloadQueue().setTextMatrix(1, 2, QString::number(2 * 1024));
    RecordingBar bar(0, 100);
    DownloadQueuedFiles(bar, 100);
    EXPECT_EQ(DownloadQueue().textMatrix(1, 4), "0");
    EXPECT_EQ(DownloadQueue().textMatrix(2, 4), "1");
    EXPECT_EQ(DownloadQueue().textMatrix(3, 4), "0");
    EXPECT_EQ(readFileBytes(target("queued")), "old");
    EXPECT_EQ(readFileBytes(target("good")), kBytes);
    EXPECT_FALSE(QFile::exists(target("again")));
    // Rows 1 and 3 both fail at a bound, but only one message is shown, and its 2 KB is the bound
    // of the first.
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.startsWith(QStringLiteral("要下载的文件大于 2 KB"))) << MsgBox::last().text.toStdString();
}

TEST_F(DownloadsTest, AFolderThatCannotBeWrittenReachesTheCaller)
{
    // Trouble with the local folder is thrown, while trouble with the server only returns false,
    // so callers have to handle both.
    EXPECT_THROW(DownloadUrlToFile(pictureUrl("/test/bytes"), dataPath("no/such/folder/x")), FileError);
}

TEST(TextGrid, ResizingKeepsWhatFitsAndClearingKeepsTheSize)
{
    TextGrid g(2, 2);
    g.setTextMatrix(1, 1, "a");
    // Row 5 lies outside the 2 x 2 grid; the write is dropped and does not make the grid grow.
    g.setTextMatrix(5, 0, "ignored");
    g.setRows(3);
    g.setCols(7);
    EXPECT_EQ(g.textMatrix(1, 1), "a");
    EXPECT_EQ(g.textMatrix(2, 6), "");
    // Reading outside the grid gives an empty text, the same as an empty cell.
    EXPECT_EQ(g.textMatrix(9, 9), "");
    // Code that reuses a grid must therefore set the number of rows itself after clearing, as
    // queue() does.
    g.clear();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 7);
    EXPECT_EQ(g.textMatrix(1, 1), "");
}

}  // namespace
