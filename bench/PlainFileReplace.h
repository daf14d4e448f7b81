#pragma once
// The write road of the program's JPEG saves, made with system calls alone,
// for the references that hand libjpeg-turbo's bytes to the disk as SaveJPG
// does: into an unnamed file in the target's folder, synced, given a
// temporary name and renamed over the target. (A folder without unnamed files
// gets a named one.)
#include <QByteArray>

#include <cstddef>
#include <fcntl.h>
#include <unistd.h>

inline bool replaceFile(const QByteArray& folder, const QByteArray& path, const unsigned char* data, size_t size)
{
    const QByteArray tmp = path + ".new";
    int fd = ::open(folder.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, data, size) == ssize_t(size) && ::fdatasync(fd) == 0;
    if (ok && unnamed) {
        ::unlink(tmp.constData());
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        ok = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tmp.constData(), AT_SYMLINK_FOLLOW) == 0;
    }
    ok = ok && ::rename(tmp.constData(), path.constData()) == 0;
    ::close(fd);
    return ok;
}
