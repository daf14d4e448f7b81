/*
 * Reads the wall and boot clocks afresh at each call and adds the skew a test has set, zero
 * otherwise; the boot's id is read from the kernel once, and a test's id takes its place.
 */
#include "site/PublishClock.h"

#include <QDateTime>
#include <QFile>

#include <time.h>

#include <chrono>

namespace {

qint64 wallSkew = 0;
qint64 bootSkew = 0;
QString bootOverride;

QString realBootId()
{
    // Read once a run, as the id stays the same for a whole boot; a failed read is kept as "" too.
    static const QString id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // A UUID: nothing else is taken for one.
        const QString text = QString::fromLatin1(file.read(64)).trimmed();
        for (const QChar c : text)
            if (!c.isDigit() && !(c >= u'a' && c <= u'f') && c != u'-')
                return QString();
        // 32 hex digits and 4 hyphens make 36; an empty or cut text passes the loop and is turned
        // away here.
        return text.size() == 36 ? text : QString();
    }();
    return id;
}

}  // namespace

QString PublishClock::BootId() { return bootOverride.isEmpty() ? realBootId() : bootOverride; }

qint64 PublishClock::BootMs()
{
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + bootSkew;
#endif
    // Also reached when clock_gettime fails.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           bootSkew;
}

qint64 PublishClock::WallMs() { return QDateTime::currentMSecsSinceEpoch() + wallSkew; }

void PublishClock::SetWallSkew(qint64 ms) { wallSkew = ms; }

void PublishClock::SetBoot(const QString& id, qint64 clockSkewMs)
{
    bootOverride = id;
    // An empty id drops the skew too, so the real id is never paired with a shifted clock.
    bootSkew = id.isEmpty() ? 0 : clockSkewMs;
}
