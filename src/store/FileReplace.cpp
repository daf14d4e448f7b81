#include "store/FileReplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Whether the file system refused to exchange two names: then every later
// replace goes by a new file and a rename.
std::atomic<bool> g_exchangeRefused{false};

// Closes the file it holds however a replace ends.
struct OpenFile {
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool failWith(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// A name beside the target that no other write of this process takes.
QString siblingName(const QString& path)
{
    static std::atomic<unsigned> serial{0};
    return path + QStringLiteral(".~%1-%2").arg(QCoreApplication::applicationPid()).arg(serial++);
}

// Hands the open file `fd` to `write` through a QFile that leaves it open.
bool writeThroughDescriptor(int fd, const std::function<bool(QIODevice&)>& write, QString* reason)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        *reason = file.errorString();
        return false;
    }
    if (!write(file) || file.error() != QFileDevice::NoError || !file.flush()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

// Replaces an existing regular file by writing its spare, a hidden file
// beside it that holds the page before the last, and exchanging the two
// names in one step. No file is made or deleted per write, which on a
// journalling file system costs more than the write itself. False with
// *tried clear when this way does not apply (no target yet, not a regular
// file, no exchange on this file system): the caller goes the usual way.
bool replaceByExchange(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error, bool* tried)
{
    *tried = false;
    if (g_exchangeRefused.load(std::memory_order_relaxed))
        return false;
    const QByteArray target = QFile::encodeName(path);
    struct stat targetStat {};
    if (::lstat(target.constData(), &targetStat) != 0 || !S_ISREG(targetStat.st_mode) || targetStat.st_nlink != 1 ||
        ::access(target.constData(), W_OK) != 0)
        return false;
    const QFileInfo info(path);
    const QByteArray spare = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".spare"));

    // Another writer of the same page may hold the spare; once it has
    // exchanged it, the spare's name holds another file, so the lock is
    // taken again on that one.
    OpenFile spareFile;
    int& fd = spareFile.fd;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        fd = ::open(spare.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_nlink != 1 ||
            ::stat(spare.constData(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return false;
    *tried = true;
    // The new text is written over the spare's old one and only the tail
    // left past its end is cut off. Emptying the spare first would make the
    // file system free its blocks, allocate new ones, and (its guard for
    // files replaced by emptying them) push them to the disk on closing:
    // many times the cost of the write itself.
    if (QString reason; !writeThroughDescriptor(fd, write, &reason))
        return failWith(error, reason);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0)
        return failWith(error, systemReason(errno));
    if (::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0) {
        const int code = errno;
        if (code == EINVAL || code == ENOSYS || code == EOPNOTSUPP) {
            g_exchangeRefused = true;
            ::unlink(spare.constData());
            *tried = false;
            return false;
        }
        return failWith(error, systemReason(code));
    }
    return true;
}

bool replaceWithoutSync(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    auto fail = [&](const QString& reason) { return failWith(error, reason); };
    const QFileInfo target(path);
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        return fail(QStringLiteral("The file is not a writable file"));
    const QString temp = siblingName(path);
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(file.errorString());
    const bool written = write(file) && file.error() == QFileDevice::NoError && file.flush();
    const QString writeError = file.errorString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(temp);
        return fail(written ? file.errorString() : writeError);
    }
    // rename() takes the target's place in one step, over an existing file.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = systemReason(errno);
        QFile::remove(temp);
        return fail(reason);
    }
    return true;
}

// The new contents go into an unnamed file of the target's folder, onto the
// disk, and only then get a name that takes the target's place: QSaveFile's
// way, without the dozen name checks it makes around each step. False with
// *tried clear where it does not apply (a link or anything but a regular
// file in the way, a target that may not be written, no unnamed files in
// this folder or no /proc to name one by): QSaveFile then goes its way and
// gives its reasons.
bool replaceThroughUnnamed(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error,
                           bool* tried)
{
    *tried = false;
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.constData(), W_OK) != 0))
        return false;
    const OpenFile unnamed{
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666)};
    const int fd = unnamed.fd;
    if (fd < 0)
        return false;
    *tried = true;
    // The replaced file's permissions go on, as QSaveFile hands them on.
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return failWith(error, systemReason(errno));
    if (QString reason; !writeThroughDescriptor(fd, write, &reason))
        return failWith(error, reason);
    if (::fdatasync(fd) != 0)
        return failWith(error, systemReason(errno));
    const QByteArray temp = QFile::encodeName(siblingName(path));
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
        const int code = errno;
        if (code == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
            *tried = false;
            return false;
        }
        return failWith(error, systemReason(code));
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return failWith(error, systemReason(code));
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error, ReplaceSync sync)
{
    if (sync == ReplaceSync::Handover) {
        bool tried = false;
        const bool replaced = replaceByExchange(path, write, error, &tried);
        return tried ? replaced : replaceWithoutSync(path, write, error);
    }
    bool tried = false;
    const bool replaced = replaceThroughUnnamed(path, write, error, &tried);
    if (tried)
        return replaced;
    QSaveFile file(path);
    // Never fall back to writing the target in place.
    file.setDirectWriteFallback(false);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file) || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString WriteFailureReason(const QString& path, const QString& systemReason)
{
    auto quoted = [](const QString& p) { return QStringLiteral("“") + p + QStringLiteral("”"); };
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // The nearest part of the path that exists tells a missing folder from a
    // file standing where a folder should be.
    QString existing = folder;
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    const QFileInfo there(existing);
    if (there.exists() && !there.isDir())
        return quoted(existing) + QStringLiteral("是一个文件，不是文件夹");
    if (existing != folder)
        return QStringLiteral("文件夹") + quoted(folder) + QStringLiteral("不存在");
    if (target.isDir())
        return quoted(path) + QStringLiteral("是一个文件夹");
    const QByteArray folderName = QFile::encodeName(folder);
    if (::access(folderName.constData(), W_OK | X_OK) != 0) {
        if (errno == EROFS)
            return QStringLiteral("文件夹") + quoted(folder) + QStringLiteral("所在的磁盘是只读的");
        return QStringLiteral("没有在文件夹") + quoted(folder) + QStringLiteral("中写入文件的权限");
    }
    if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return QStringLiteral("文件") + quoted(path) + QStringLiteral("是只读的");
    struct statvfs disk {};
    if (::statvfs(folderName.constData(), &disk) == 0 && disk.f_bavail == 0)
        return QStringLiteral("磁盘空间已满");
    QString reason = QStringLiteral("写入文件时出错");
    if (!systemReason.isEmpty())
        reason += QStringLiteral("（") + systemReason + QStringLiteral("）");
    return reason;
}
