#include "store/FileReplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool replaceWithoutSync(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo target(path);
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        return fail(QStringLiteral("The file is not a writable file"));
    static std::atomic<unsigned> serial{0};
    const QString temp = path + QStringLiteral(".~%1-%2").arg(QCoreApplication::applicationPid()).arg(serial++);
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
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        return fail(reason);
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const QString& path, const std::function<bool(QIODevice&)>& write,
                         QString* error, ReplaceSync sync)
{
    if (sync == ReplaceSync::Handover)
        return replaceWithoutSync(path, write, error);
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
