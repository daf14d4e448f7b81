// The download queue with its progress, one-file downloads and the check
// against HTML error pages, driven against the stand-in service.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ServiceFixture.h"
#include "platform/forms/MsgBox.h"
#include "store/Downloads.h"
#include "store/RecordTable.h"
#include "store/TextGrid.h"

using localservice::Fault;

namespace {

// A bar that records every value it is set to.
class RecordingBar : public ProgressSink {
public:
    RecordingBar(int value, int maximum) : m_value(value), m_maximum(maximum) {}
    int value() const override { return m_value; }
    int maximum() const override { return m_maximum; }
    void setValue(int v) override
    {
        m_value = v;
        values.append(v);
    }
    void setVisible(bool v) override { visible = v; }
    void repaint() override { ++repaints; }

    QList<int> values;
    bool visible = false;
    int repaints = 0;

private:
    int m_value;
    int m_maximum;
};

class DownloadsTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        QDir().mkpath(dataPath("dl"));
    }
    QString target(const QString& name) { return dataPath("dl/" + name); }

    // Fills the queue as the picture space does: row 1 first, a new row for each further entry.
    void queue(const QList<QPair<QString, QString>>& rows)
    {
        TextGrid& q = DownloadQueue();
        q.clear();
        q.setRows(2);
        q.setCols(7);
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
    queue({{pictureUrl("/test/bytes"), target("a")}, {pictureUrl("/test/bytes"), target("b")}});
    RecordingBar bar(40, 100);
    DownloadQueuedFiles(bar, 90);
    EXPECT_EQ(bar.values, (QList<int>{65, 90}));
    EXPECT_TRUE(bar.visible);  // below 100 per cent the bar stays for the caller
    EXPECT_GE(bar.repaints, 3);
    EXPECT_EQ(DownloadQueue().textMatrix(1, 4), "1");
    EXPECT_EQ(DownloadQueue().textMatrix(2, 4), "1");
    EXPECT_EQ(DownloadQueue().textMatrix(2, 5), "1");  // the caller's columns stay
    EXPECT_EQ(readFileBytes(target("b")), kBytes);
}

TEST_F(DownloadsTest, ATargetBelowTheStartBecomesStartPlusOne)
{
    queue({{pictureUrl("/test/bytes"), target("a")}});
    RecordingBar bar(95, 100);
    DownloadQueuedFiles(bar, 90);
    EXPECT_EQ(bar.values, QList<int>{96});

    RecordingBar full(0, 300);
    DownloadQueuedFiles(full, 100);
    EXPECT_EQ(full.values, QList<int>{300});
    EXPECT_FALSE(full.visible);  // hidden at 100 per cent
}

TEST_F(DownloadsTest, FailedRowsGetZeroAndKeepTheirOldFile)
{
    for (const char* name : {"refused", "missing", "truncated", "status", "empty"})
        writeFileBytes(target(name), "old");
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
    const char* const results[] = {"0", "0", "0", "0", "0", "1"};
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ(DownloadQueue().textMatrix(row, 4), results[row - 1]) << row;
    for (const char* name : {"refused", "missing", "truncated", "status"})
        EXPECT_EQ(readFileBytes(target(name)), "old") << name;
    // A complete answer with no body leaves an empty file.
    EXPECT_TRUE(QFile::exists(target("empty")));
    EXPECT_EQ(QFileInfo(target("empty")).size(), 0);
    EXPECT_EQ(readFileBytes(target("good")), kBytes);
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
        if (c.fault)
            addFault(*c.fault);
        EXPECT_EQ(DownloadUrlToFile(c.url, path), c.ok) << c.name;
        EXPECT_EQ(readFileBytes(path), c.ok ? kBytes : QByteArray("old")) << c.name;
        EXPECT_FALSE(QFile::exists(path + ".part")) << c.name;
    }
    // Without an older file a rejected download leaves nothing behind.
    EXPECT_FALSE(DownloadUrlToFile(pictureUrl("/test/html"), target("fresh")));
    EXPECT_FALSE(QFile::exists(target("fresh")));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(DownloadsTest, IsValidDownloadRejectsPagesAndMissingFiles)
{
    writeFileBytes(target("page"), "line one\r\n<p>x</p><hTmL>\r\n");
    writeFileBytes(target("picture"), QByteArray("\xff\xd8\xff\xe0 <HTM L> binary", 20));
    EXPECT_FALSE(IsValidDownload(target("page")));
    EXPECT_TRUE(IsValidDownload(target("picture")));
    EXPECT_FALSE(IsValidDownload(target("missing")));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(DownloadsTest, AFolderThatCannotBeWrittenReachesTheCaller)
{
    EXPECT_THROW(DownloadUrlToFile(pictureUrl("/test/bytes"), dataPath("no/such/folder/x")), FileError);
}

TEST(TextGrid, ResizingKeepsWhatFitsAndClearingKeepsTheSize)
{
    TextGrid g(2, 2);
    g.setTextMatrix(1, 1, "a");
    g.setTextMatrix(5, 0, "ignored");
    g.setRows(3);
    g.setCols(7);
    EXPECT_EQ(g.textMatrix(1, 1), "a");
    EXPECT_EQ(g.textMatrix(2, 6), "");
    EXPECT_EQ(g.textMatrix(9, 9), "");
    g.clear();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 7);
    EXPECT_EQ(g.textMatrix(1, 1), "");
}

}  // namespace
