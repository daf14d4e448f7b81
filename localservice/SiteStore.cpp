#include "localservice/SiteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "localservice/Members.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

namespace localservice {

namespace {

// The file's text: a header line, the flag, then the tables and the page, each
// preceded by its length in UTF-16 code units. Lengths instead of separators,
// because a page may hold any text, record markers included.
const QString kHeader = QStringLiteral("VelmoraSite 1\n");

// The file's bytes: the text scrambled piece by piece into one buffer, since
// each code unit scrambles on its own, so that a large site is not also held
// once more as one joined text.
QByteArray scrambledFrame(const StoredSite& site)
{
    const QString tablesLength = QString::number(site.recordText.size()) + QLatin1Char('\n');
    const QString pageLength = QString::number(site.page.size()) + QLatin1Char('\n');
    const QStringView parts[] = {kHeader, site.flag, u"\n", tablesLength, site.recordText, pageLength, site.page};
    qsizetype units = 0;
    for (QStringView part : parts)
        units += part.size();
    QByteArray out(2 * units, Qt::Uninitialized);
    const ByteScrambler scrambler(DataKey);
    char* at = out.data();
    for (QStringView part : parts) {
        scrambler.encode(part, at);
        at += 2 * part.size();
    }
    return out;
}

// Reads a length line at `pos` and the text of that length after it.
bool takeCounted(const QString& text, qsizetype& pos, QString& out)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
    if (end < 0 || end - pos > 12)
        return false;
    bool ok = false;
    const qlonglong n = QStringView(text).mid(pos, end - pos).toLongLong(&ok);
    if (!ok || n < 0 || n > text.size() - end - 1)
        return false;
    out = text.mid(end + 1, n);
    pos = end + 1 + n;
    return true;
}

std::optional<StoredSite> unframed(const QString& text)
{
    if (!text.startsWith(kHeader))
        return std::nullopt;
    qsizetype pos = kHeader.size();
    const qsizetype flagEnd = text.indexOf(QLatin1Char('\n'), pos);
    if (flagEnd < 0)
        return std::nullopt;
    StoredSite site;
    site.exists = true;
    site.flag = text.mid(pos, flagEnd - pos);
    pos = flagEnd + 1;
    if (!takeCounted(text, pos, site.recordText) || !takeCounted(text, pos, site.page) || pos != text.size())
        return std::nullopt;
    return site;
}

QString sitePath(ServiceState& state, const QStringList& member)
{
    return state.path(QStringLiteral("records/") + member.value(MemberField::PictureFolder) + QStringLiteral("/site.dat"));
}

[[noreturn]] void fail(const QString& path, const char* what, int error)
{
    throw FileError(path, QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// path + ".tmp" written and forced to disk, then renamed over path.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray target = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    ::unlink(tmp.constData());
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path, "cannot create the new file", errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(tmp.constData());
            fail(path, "cannot write the new file", error);
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tmp.constData());
        fail(path, "cannot force the new file to disk", error);
    }
    if (::close(fd) != 0 || ::rename(tmp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(tmp.constData());
        fail(path, "cannot put the new file in place", error);
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

StoredSite LoadMemberSite(ServiceState& state, const QString& member)
{
    const std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        return {};
    const QString path = sitePath(state, *row);
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(path, file.errorString());
    const std::optional<StoredSite> site = unframed(DecodeBytes(file.readAll(), DataKey));
    if (!site)
        throw FileError(path, QStringLiteral("not a stored site"));
    return *site;
}

void StoreMemberSite(ServiceState& state, const QString& member, const StoredSite& site)
{
    const std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        throw std::invalid_argument("no such member: " + member.toStdString());
    replaceFile(sitePath(state, *row), scrambledFrame(site));
}

StoredSite ReadStoredSite(ServiceState& state, const QString& member)
{
    QMutexLocker lock(&state.mutex());
    return LoadMemberSite(state, member);
}

void SetStoredSite(ServiceState& state, const QString& member, const QString& recordText)
{
    QMutexLocker lock(&state.mutex());
    StoredSite site = LoadMemberSite(state, member);
    if (!site.exists)
        site.flag = QStringLiteral("0");
    site.exists = true;
    site.recordText = recordText;
    StoreMemberSite(state, member, site);
}

bool SetMemberDomain(ServiceState& state, const QString& member, const QString& sub)
{
    QMutexLocker lock(&state.mutex());
    std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        return false;
    const QString lower = sub.trimmed().toLower();
    if (!lower.isEmpty())
        for (const QStringList& other : ReadMembers(state))
            if (other.value(MemberField::Domain) == lower && other.value(MemberField::Name) != row->value(MemberField::Name))
                return false;
    while (row->size() < MemberField::Count)
        row->append(QString());
    (*row)[MemberField::Domain] = lower;
    UpdateMember(state, *row);
    return true;
}

}  // namespace localservice
