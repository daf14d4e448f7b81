#include "store/FileReplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

QMutex g_stepHookMutex;
ReplaceStepHook g_stepHook;

// The error number a test's hook gives a step that was taken; 0 mostly.
int stepTaken(ReplaceStep step, const QString& path)
{
    ReplaceStepHook hook;
    {
        QMutexLocker lock(&g_stepHookMutex);
        hook = g_stepHook;
    }
    return hook ? hook(step, path) : 0;
}

// After the new contents are written to `fd`: forces them to disk, the
// steps told around it. 0, or the error number of the call that failed.
int syncWritten(int fd, const QString& path)
{
    if (const int hooked = stepTaken(ReplaceStep::Written, path))
        return hooked;
    if (::fdatasync(fd) != 0)
        return errno;
    return stepTaken(ReplaceStep::FileSynced, path);
}

// Forces the target's folder to disk after the rename, so that the name's
// new file is what the folder holds after a power cut. 0, or the error
// number of the call that failed.
int syncFolder(const QString& path)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    const int code = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return code ? code : stepTaken(ReplaceStep::FolderSynced, path);
}

// What a failed replace hands back: the reason in the system's words and
// the error number of the call that failed (0 when no call said).
struct Failure {
    QString* reason = nullptr;
    int* code = nullptr;
};

bool failWith(const Failure& out, int code, const QString& reason)
{
    if (out.reason)
        *out.reason = reason;
    if (out.code)
        *out.code = code;
    return false;
}

bool failWith(const Failure& out, int code) { return failWith(out, code, systemReason(code)); }

// A name beside the target that no other write of this process takes.
QString siblingName(const QString& path)
{
    static std::atomic<unsigned> serial{0};
    return path + QStringLiteral(".~%1-%2").arg(QCoreApplication::applicationPid()).arg(serial++);
}

// Hands the open file `fd` to `write` through a QFile that leaves it open.
// On failure *code is the error number of the system call that failed, 0
// when `write` gave up by itself.
bool writeThroughDescriptor(int fd, const std::function<bool(QIODevice&)>& write, QString* reason, int* code)
{
    QFile file;
    errno = 0;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        *code = errno;
        *reason = file.errorString();
        return false;
    }
    errno = 0;
    if (!write(file) || file.error() != QFileDevice::NoError || !file.flush()) {
        *code = file.error() == QFileDevice::NoError ? 0 : errno;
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
// Its first half: the spare opened, locked (held in `spareFile` until it
// closes), written and, `toDisk`, synced; its name in `spareName`.
bool writeSpare(const QString& path, const std::function<bool(QIODevice&)>& write, const Failure& error, bool* tried,
                bool toDisk, OpenFile& spareFile, QByteArray& spareName)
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
    spareName = spare;

    // Another writer of the same page may hold the spare; once it has
    // exchanged it, the spare's name holds another file, so the lock is
    // taken again on that one.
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
    int code = 0;
    if (QString reason; !writeThroughDescriptor(fd, write, &reason, &code))
        return failWith(error, code, reason);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0)
        return failWith(error, errno);
    if (toDisk)
        if (const int synced = syncWritten(fd, path))
            return failWith(error, synced);
    return true;
}

// Its second half: the written spare and the target exchanged and,
// `toDisk`, the folder synced. False with *tried clear when the file system
// has no exchange (the spare is gone then): the caller goes the usual way.
bool exchangeSpare(const QString& path, const QByteArray& spare, const Failure& error, bool* tried, bool toDisk)
{
    *tried = true;
    const QByteArray target = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0) {
        const int code = errno;
        if (code == EINVAL || code == ENOSYS || code == EOPNOTSUPP) {
            g_exchangeRefused = true;
            ::unlink(spare.constData());
            *tried = false;
            return false;
        }
        return failWith(error, code);
    }
    if (!toDisk)
        return true;
    if (const int code = stepTaken(ReplaceStep::Renamed, path))
        return failWith(error, code);
    if (const int code = syncFolder(path))
        return failWith(error, code);
    return true;
}

bool replaceByExchange(const QString& path, const std::function<bool(QIODevice&)>& write, const Failure& error,
                       bool* tried, bool toDisk)
{
    OpenFile spareFile;
    QByteArray spare;
    return writeSpare(path, write, error, tried, toDisk, spareFile, spare) &&
           exchangeSpare(path, spare, error, tried, toDisk);
}

// Why an existing target may not be replaced, as an error number: a folder
// in its place, or a file that may not be written; 0 when it may.
int refusedTarget(const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return ::access(target.constData(), W_OK) == 0 ? 0 : errno;
}

bool replaceWithoutSync(const QString& path, const std::function<bool(QIODevice&)>& write, const Failure& error)
{
    if (const int refused = refusedTarget(path))
        return failWith(error, refused, QStringLiteral("The file is not a writable file"));
    const QString temp = siblingName(path);
    QFile file(temp);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failWith(error, errno, file.errorString());
    errno = 0;
    const bool written = write(file) && file.error() == QFileDevice::NoError && file.flush();
    int code = written || file.error() == QFileDevice::NoError ? 0 : errno;
    const QString writeError = file.errorString();
    errno = 0;
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        if (written)
            code = errno;
        QFile::remove(temp);
        return failWith(error, code, written ? file.errorString() : writeError);
    }
    // rename() takes the target's place in one step, over an existing file.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        const int renameCode = errno;
        QFile::remove(temp);
        return failWith(error, renameCode);
    }
    return true;
}

// The new contents go into an unnamed file of the target's folder, onto the
// disk, and only then get a name that takes the target's place: QSaveFile's
// way, without the dozen name checks it makes around each step. False with
// *tried clear where it does not apply (a link or anything but a regular
// file in the way, a target that may not be written, no unnamed files on
// this file system or no /proc to name one by): QSaveFile then goes its way.
// Its first half: the unnamed file written and synced into `unnamed`.
bool writeUnnamed(const QString& path, const std::function<bool(QIODevice&)>& write, const Failure& error,
                  bool* tried, OpenFile& unnamed)
{
    *tried = false;
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.constData(), W_OK) != 0))
        return false;
    unnamed.fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    const int fd = unnamed.fd;
    if (fd < 0) {
        // A folder that is missing, not a folder, or may not be written in
        // refuses every other way too: its reason is the one to give.
        const int code = errno;
        if (code == EOPNOTSUPP || code == EISDIR || code == EINVAL)
            return false;
        *tried = true;
        return failWith(error, code);
    }
    *tried = true;
    // The replaced file's permissions go on, as QSaveFile hands them on.
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return failWith(error, errno);
    int code = 0;
    if (QString reason; !writeThroughDescriptor(fd, write, &reason, &code))
        return failWith(error, code, reason);
    if (const int synced = syncWritten(fd, path))
        return failWith(error, synced);
    return true;
}

// Its second half: the written file named beside the target, renamed over
// it, and the folder synced.
bool nameUnnamed(int fd, const QString& path, const Failure& error, bool* tried)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = QFile::encodeName(siblingName(path));
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
        const int code = errno;
        if (code == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
            *tried = false;
            return false;
        }
        return failWith(error, code);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        return failWith(error, code);
    }
    if (const int code = stepTaken(ReplaceStep::Renamed, path))
        return failWith(error, code);
    if (const int code = syncFolder(path))
        return failWith(error, code);
    return true;
}

bool replaceThroughUnnamed(const QString& path, const std::function<bool(QIODevice&)>& write, const Failure& error,
                           bool* tried)
{
    OpenFile unnamed;
    return writeUnnamed(path, write, error, tried, unnamed) && nameUnnamed(unnamed.fd, path, error, tried);
}

}  // namespace

PreparedReplace::PreparedReplace(QString path, std::function<bool(QIODevice&)> write, bool throughSpare)
    : m_path(std::move(path)), m_write(std::move(write)), m_throughSpare(throughSpare)
{
}

PreparedReplace::~PreparedReplace()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PreparedReplace::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    OpenFile file;
    const Failure failure{&m_error, &m_errorNumber};
    if (m_throughSpare) {
        m_written = writeSpare(m_path, m_write, failure, &m_tried, true, file, m_spare);
        if (!m_tried)
            m_spare.clear();
    }
    if (!m_tried)
        m_written = writeUnnamed(m_path, m_write, failure, &m_tried, file);
    if (m_written)
        std::swap(m_fd, file.fd);
}

bool PreparedReplace::Commit(QString* error, int* errorNumber)
{
    Prepare();
    const Failure failure{error, errorNumber};
    if (m_tried && !m_written)
        return failWith(failure, m_errorNumber, m_error);
    if (m_written) {
        bool tried = true;
        const bool named = m_spare.isEmpty() ? nameUnnamed(m_fd, m_path, failure, &tried)
                                             : exchangeSpare(m_path, m_spare, failure, &tried, true);
        if (tried)
            return named;
    }
    // Nothing written here (or no exchange after all): the usual way, with
    // the spare's lock given back first.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return ReplaceFileContents(m_path, m_write, error, ReplaceSync::ToDisk, errorNumber);
}

bool ReplaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error, ReplaceSync sync, int* errorNumber)
{
    const Failure failure{error, errorNumber};
    if (sync != ReplaceSync::ToDisk) {
        bool tried = false;
        const bool replaced = replaceByExchange(path, write, failure, &tried, sync == ReplaceSync::ToDiskThroughSpare);
        if (tried)
            return replaced;
        if (sync == ReplaceSync::Handover)
            return replaceWithoutSync(path, write, failure);
    }
    bool tried = false;
    const bool replaced = replaceThroughUnnamed(path, write, failure, &tried);
    if (tried)
        return replaced;
    // QSaveFile names no error number for a target it refuses to replace.
    if (const int refused = refusedTarget(path))
        return failWith(failure, refused);
    QSaveFile file(path);
    // Never fall back to writing the target in place.
    file.setDirectWriteFallback(false);
    auto fail = [&](int code) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failWith(failure, code, reason);
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(errno);
    errno = 0;
    if (!write(file) || file.error() != QFileDevice::NoError)
        return fail(file.error() == QFileDevice::NoError ? 0 : errno);
    if (const int hooked = stepTaken(ReplaceStep::Written, path))
        return fail(hooked);
    // The commit forces the file to disk and renames it over the target.
    errno = 0;
    if (!file.commit())
        return failWith(failure, errno, file.errorString());
    for (const ReplaceStep step : {ReplaceStep::FileSynced, ReplaceStep::Renamed})
        if (const int hooked = stepTaken(step, path))
            return failWith(failure, hooked);
    if (const int code = syncFolder(path))
        return failWith(failure, code);
    return true;
}

InPlaceWrite OverwriteInPlace(const QString& path, const QByteArray& bytes, bool sync, QString* error,
                              int* errorNumber)
{
    const Failure failure{error, errorNumber};
    const OpenFile file{::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != off_t(bytes.size()))
        return InPlaceWrite::NotThere;
    if (::flock(file.fd, LOCK_EX) != 0) {
        failWith(failure, errno);
        return InPlaceWrite::Failed;
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(file.fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failWith(failure, n < 0 ? errno : EIO);
            return InPlaceWrite::Failed;
        }
        done += n;
    }
    if (const int code = sync ? syncWritten(file.fd, path) : 0) {
        failWith(failure, code);
        return InPlaceWrite::Failed;
    }
    return InPlaceWrite::Written;
}

void SetReplaceStepHook(ReplaceStepHook hook)
{
    QMutexLocker lock(&g_stepHookMutex);
    g_stepHook = std::move(hook);
}

QString WriteFailureReason(const QString& path, int errorNumber, const QString& systemReason)
{
    auto quoted = [](const QString& p) { return QStringLiteral("“") + p + QStringLiteral("”"); };
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    const auto general = [&] {
        QString reason = QStringLiteral("写入文件时出错");
        const QString words =
            !systemReason.isEmpty() ? systemReason : errorNumber != 0 ? ::systemReason(errorNumber) : QString();
        if (!words.isEmpty())
            reason += QStringLiteral("（") + words + QStringLiteral("）");
        return reason;
    };
    // The nearest part of the path that exists tells a missing folder from a
    // file standing where a folder should be.
    const auto missingPart = [&]() -> QString {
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
        return {};
    };
    const auto readOnlyDisk = [&] { return QStringLiteral("文件夹") + quoted(folder) + QStringLiteral("所在的磁盘是只读的"); };
    const auto folderRefused = [&] {
        return QStringLiteral("没有在文件夹") + quoted(folder) + QStringLiteral("中写入文件的权限");
    };
    const auto fileRefused = [&] { return QStringLiteral("文件") + quoted(path) + QStringLiteral("是只读的"); };
    // Refused: the file itself when it is there and may not be written, else
    // the folder.
    const auto refused = [&] {
        if (target.exists() && !target.isDir() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
            return fileRefused();
        return folderRefused();
    };
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间已满");
    case EROFS:
        return readOnlyDisk();
    case EACCES:
    case EPERM:
        return refused();
    case ENOENT:
    case ENOTDIR:
        if (const QString missing = missingPart(); !missing.isEmpty())
            return missing;
        // The folder is there, but its file system makes no files in it.
        return QStringLiteral("不能在文件夹") + quoted(folder) + QStringLiteral("中新建文件");
    case EISDIR:
        return quoted(path) + QStringLiteral("是一个文件夹");
    case 0:
        break;
    default:
        return general();
    }
    // No call named its error: what the file system shows now.
    if (const QString missing = missingPart(); !missing.isEmpty())
        return missing;
    if (target.isDir())
        return quoted(path) + QStringLiteral("是一个文件夹");
    if (::access(folderName.constData(), W_OK | X_OK) != 0)
        return errno == EROFS ? readOnlyDisk() : folderRefused();
    if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return fileRefused();
    return general();
}
