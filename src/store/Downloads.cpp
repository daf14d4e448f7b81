#include "store/Downloads.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/core/Numbers.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/TextGrid.h"

namespace {

// The body lands in path + ".part"; only a complete download is renamed over the target.
class PartFile {
public:
    explicit PartFile(const QString& target) : m_target(target), m_file(target + QStringLiteral(".part"))
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileError(m_target, m_file.errorString());
    }
    ~PartFile() { discard(); }

    QString path() const { return m_file.fileName(); }
    qint64 size() const { return m_file.size(); }
    bool write(const char* data, size_t n) { return m_file.write(data, qint64(n)) == qint64(n); }

    // Flushes the body; false when it could not be written whole.
    bool finish()
    {
        const bool ok = m_file.flush() && m_file.error() == QFileDevice::NoError;
        m_file.close();
        return ok;
    }
    void commit()
    {
        if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(m_target).constData()) != 0)
            throw FileError(m_target, QStringLiteral("the downloaded file could not take its place"));
        m_committed = true;
    }
    void discard()
    {
        if (m_committed)
            return;
        m_file.close();
        QFile::remove(path());
        m_committed = true;
    }

private:
    QString m_target;
    QFile m_file;
    bool m_committed = false;
};

std::atomic<qint64> mostBytes{kMostDownloadBytes};

// Fetches the address into the part file; a complete 2xx answer succeeded().
Http::Response fetch(const QString& url, PartFile& part, qint64 bound)
{
    Http::Request request;
    request.url = url;
    request.userAgent = "VB OpenUrl";
    request.noCache = true;
    request.chunkSize = 2048;
    // A redirect may move a picture to another host of the service, never off it.
    request.redirectDomain = ServiceDomain;
    request.maxBodyBytes = bound;
    bool written = true;
    const Http::Response r = Http::perform(request, [&](const char* data, size_t n) {
        written = part.write(data, n);
        return written;
    });
    const bool finished = part.finish();
    if (!written || !finished)
        throw FileError(part.path(), QStringLiteral("the download could not be written"));
    return r;
}

// The bound as the member reads it: whole megabytes, or kilobytes below one.
QString boundText(qint64 bytes)
{
    constexpr qint64 kMB = qint64(1) << 20;
    if (bytes >= kMB)
        return QStringLiteral("%1 MB").arg((bytes + kMB - 1) / kMB);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

// What passed the bound: the file, or the body of a redirect on the way to it.
void tellTooLarge(const QString& url, const Http::Response& r, qint64 bound)
{
    const QString sentence = r.inRedirect
        ? QStringLiteral("服务器转向时送来的数据大于 %1，文件没有下载，原有的文件保持不变。")
        : QStringLiteral("要下载的文件大于 %1，没有保存，原有的文件保持不变。");
    MsgBox::show(Http::withDetail(sentence.arg(boundText(bound)), url), MsgBox::Icon::Information, QStringLiteral("错误提示"));
}

// A queued row's bound: the length its column 2 names, never more than the
// bound in force; the bound in force when it names none.
qint64 rowBound(const QString& named)
{
    bool ok = false;
    const qint64 bytes = named.toLongLong(&ok);
    return ok && bytes > 0 ? std::min(bytes, MostDownloadBytes()) : MostDownloadBytes();
}

}  // namespace

qint64 MostDownloadBytes() { return mostBytes.load(); }

void SetMostDownloadBytes(qint64 bytes) { mostBytes = bytes > 0 ? bytes : kMostDownloadBytes; }

void DownloadQueuedFiles(ProgressSink& bar, qint16 percent)
{
    const int start = bar.value();
    int target = int(Numbers::roundHalfEven(double(bar.maximum()) * percent / 100.0));
    if (target < start)
        target = start + 1;
    bar.setVisible(true);
    bar.repaint();

    TextGrid& queue = DownloadQueue();
    const int last = queue.rows() - 1;
    bool toldTooLarge = false;
    for (int i = 1; i <= last; ++i) {
        const QString file = queue.textMatrix(i, 1);
        std::optional<PartFile> part;
        if (!file.isEmpty())
            part.emplace(file);
        const qint64 bound = rowBound(queue.textMatrix(i, 2));
        const Http::Response r = part ? fetch(queue.textMatrix(i, 0), *part, bound) : Http::Response{};
        if (r.failure == Http::Failure::TooLarge && !toldTooLarge) {
            tellTooLarge(queue.textMatrix(i, 0), r, bound);
            toldTooLarge = true;
        }
        if (part && r.succeeded()) {
            const bool hasBytes = part->size() > 0;
            part->commit();
            queue.setTextMatrix(i, 4, hasBytes ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            queue.setTextMatrix(i, 4, QStringLiteral("0"));
        }
        const int value = int(Numbers::roundHalfEven(start + double(target - start) * i / last));
        if (value <= bar.maximum()) {
            bar.setValue(value);
            bar.repaint();
        }
    }
    if (percent == 100)
        bar.setVisible(false);
}

bool DownloadUrlToFile(const QString& url, const QString& path)
{
    PartFile part(path);
    const Http::Response r = fetch(url, part, MostDownloadBytes());
    if (r.failure == Http::Failure::TooLarge)
        tellTooLarge(url, r, MostDownloadBytes());
    if (!r.succeeded() || part.size() == 0 || !IsValidDownload(part.path()))
        return false;  // the part file goes; an older file stays
    part.commit();
    return true;
}

namespace {

// The member reads Chinese; the file and the system's words follow.
void unreadable(const QFile& f)
{
    MsgBox::show(Http::withDetail(QStringLiteral("下载的文件无法读取。"), f.fileName() + QStringLiteral(": ") + f.errorString()),
                 MsgBox::Icon::Information, QStringLiteral("错误提示"));
}

}  // namespace

bool IsValidDownload(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly)) {
        unreadable(f);
        return false;
    }
    // Read in pieces into one buffer, so that a file of any size costs one
    // piece of memory. "<HTML>" is ASCII and no byte of it can be part of a
    // double-byte character (a trail byte is never "<"), so the bytes are
    // searched directly; each piece follows the tail of the one before, for a
    // mark cut in two.
    constexpr std::string_view mark = "<HTML>";
    constexpr qsizetype kPiece = 64 * 1024;
    constexpr qsizetype kKeep = qsizetype(mark.size()) - 1;
    QByteArray buffer(kKeep + kPiece, Qt::Uninitialized);
    char* const data = buffer.data();
    qsizetype carried = 0;
    for (;;) {
        const qint64 n = f.read(data + carried, kPiece);
        if (n < 0) {
            unreadable(f);
            return false;
        }
        if (n == 0)
            break;
        for (char* p = data + carried; p < data + carried + n; ++p)
            if (*p >= 'a' && *p <= 'z')
                *p = char(*p - 'a' + 'A');
        const qsizetype filled = carried + qsizetype(n);
        if (std::string_view(data, size_t(filled)).find(mark) != std::string_view::npos)
            return false;
        carried = std::min(kKeep, filled);
        std::memmove(data, data + filled - carried, size_t(carried));
    }
    return true;
}
