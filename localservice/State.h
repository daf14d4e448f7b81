#pragma once
// The stand-in's state: its data folder of record files, the lock every
// handler runs under, and the source of album stamps.
#include <QMutex>
#include <QString>

namespace localservice {

class ServiceState {
public:
    explicit ServiceState(const QString& dataDir);

    const QString& dataDir() const { return m_dataDir; }
    // A path below the data folder, written with "/".
    QString path(const QString& relative) const { return m_dataDir + QLatin1Char('/') + relative; }

    // A stamp no earlier stamp of this run equals: the time to the millisecond,
    // moved on by a millisecond when two changes fall into the same one.
    QString newStamp();

    QMutex& mutex() { return m_mutex; }

private:
    QString m_dataDir;
    QMutex m_mutex;
    qint64 m_lastStampMs = 0;
};

}  // namespace localservice
