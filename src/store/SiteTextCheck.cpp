#include "store/SiteTextCheck.h"

#include <algorithm>

namespace {

const QStringView kTableMarker = u"<///T>";

}  // namespace

void SiteTextCheck::add(QStringView piece)
{
    m_window += piece;
    m_tail.append(piece.right(kLongestMarker));
    m_tail = m_tail.right(kLongestMarker);
    scan(false);
}

bool SiteTextCheck::finish()
{
    scan(true);
    if (!IsWholeRecordText(m_tail) || m_found[0].width <= 0 || m_found[0].marker)
        return false;
    return std::none_of(std::begin(m_found), std::end(m_found), [](const Found& f) { return f.damaged; });
}

// No site table's name begins with a character a marker ends with, so the
// markers before a name are those before the table marker after it.
void SiteTextCheck::scan(bool last)
{
    const QStringView w(m_window);
    const qsizetype n = w.size();
    qsizetype i = m_pos;
    for (i = w.indexOf(u'<', i); i >= 0; i = w.indexOf(u'<', i)) {
        if (!last && n - i < kLongestMarker)
            break;
        if (HoldsAt(w, i, u"</F>")) {
            // The first cell runs from the table's start; one of four units
            // is still in the window (it keeps more than a name before i).
            if (!m_firstCellRead) {
                m_firstCellRead = true;
                m_firstCellNull = m_windowFrom + i - m_tableFrom == 4 && i >= 4 && w.sliced(i - 4, 4) == u"null";
            }
            m_shape.field();
            i += 4;
        } else if (HoldsAt(w, i, u"<//R>")) {
            m_shape.row();
            i += 5;
        } else if (HoldsAt(w, i, kTableMarker)) {
            for (qsizetype k = 0; k < kSiteTableNameCount; ++k) {
                const QLatin1StringView name(kSiteTableNames[k]);
                if (m_found[k].width < 0 && i >= name.size() && w.sliced(i - name.size(), name.size()) == name) {
                    const qsizetype units = m_windowFrom + i - name.size() - m_tableFrom;
                    const bool marker = m_shape.rows() == 1 && m_shape.width() == 1 && m_firstCellNull;
                    m_found[k] = {m_shape.width(), m_shape.isDamaged(units), marker};
                }
            }
            m_shape = TableShape();
            m_firstCellRead = false;
            m_firstCellNull = false;
            i += kTableMarker.size();
            m_tableFrom = m_windowFrom + i;
        } else {
            ++i;
        }
    }
    if (i < 0)
        i = n;
    // The unread rest, and before it as much as a name can need.
    const qsizetype keep = std::max<qsizetype>(0, i - kLongestName);
    m_window.remove(0, keep);
    m_windowFrom += keep;
    m_pos = i - keep;
}

bool IsReadableSiteText(QStringView recordText)
{
    // In pieces, as an upload is checked: the check never holds a second
    // copy of a large site.
    constexpr qsizetype kPiece = 64 * 1024;
    SiteTextCheck check;
    for (qsizetype at = 0; at < recordText.size(); at += kPiece)
        check.add(recordText.sliced(at, std::min(kPiece, recordText.size() - at)));
    return check.finish();
}
