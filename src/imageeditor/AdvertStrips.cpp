/*
 * Moves a strip's page by whole steps and builds the address of the page it shows. Ticks and
 * arrows change the offset first and then derive the tile number from it, so offset and number
 * agree.
 */
#include "imageeditor/AdvertStrips.h"

#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

#include <cmath>

// With a step of 1500, an offset of -1530 gives floor(1.02) + 1 = 2; the step must exceed the 30
// twips of rest.
void AdvertStrip::recount() { m_page = int(std::floor(std::abs(m_position) / m_step)) + 1; }

void AdvertStrip::Tick()
{
    m_position -= m_step;
    recount();
    if (m_page == kTiles + 1) {
        m_page = 1;
        m_position = kRest;
    }
}

void AdvertStrip::Click(bool next)
{
    if (next && m_page < kTiles)
        m_position -= m_step;
    else if (!next && m_page > 1)
        m_position += m_step;
    recount();
}

QString AdvertPages::Address(const QString& page, const QDate& today)
{
    return Address(QStringLiteral("/qrlx/"), page, today);
}

QString AdvertPages::Address(const QString& folder, const QString& page, const QDate& today)
{
    auto login = [](int i) { return i < LoginInfo.size() ? LoginInfo.at(i) : QString(); };
    return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + folder + YearWeek(today) +
           QLatin1Char('/') + page + QStringLiteral("?k1=") + login(11) + QStringLiteral("&k2=") + login(6) +
           QStringLiteral("&k3=") + AppVersion;
}
