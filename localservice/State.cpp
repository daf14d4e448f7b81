/*
 * Keeps the data folder as an absolute path and makes stamps from a millisecond count that rises
 * with each call.
 */
#include "localservice/State.h"

#include <QDateTime>
#include <QDir>

namespace localservice {

ServiceState::ServiceState(const QString& dataDir) : m_dataDir(QDir(dataDir).absolutePath()) {}

QString ServiceState::newStamp()
{
    // Rises even when the clock is set back: last 1000 and now 990 give 1001.
    m_lastStampMs = qMax(QDateTime::currentMSecsSinceEpoch(), m_lastStampMs + 1);
    return QDateTime::fromMSecsSinceEpoch(m_lastStampMs).toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

}  // namespace localservice
