#pragma once
// Whether a site's tables, as one record text, are a site the client reads
// whole: the one decision of the site download and of the stand-in, which
// stores an uploaded site only when it passes, so that a site it accepts
// always comes back as one the builder opens.
#include <QString>
#include <QStringView>

#include <iterator>

#include "store/RecordTable.h"

// The site's tables, in the order the client sends them.
inline constexpr const char* kSiteTableNames[] = {"SiteInfo",      "HotInfo",   "ShopInfo", "GoodsInfo",
                                                  "GoodsAreaMode", "GoodsArea", "AllGoods", "GoodsType"};
inline constexpr qsizetype kSiteTableNameCount = qsizetype(std::size(kSiteTableNames));

// The check of a site text read a piece at a time (add each piece in order,
// then finish), so that a site as large as an upload may carry is never held
// whole. A site reads whole when
// - the text is whole: it ends with a table marker (IsWholeRecordText), so
//   nothing follows its last table;
// - it holds a SiteInfo table with a row of at least one field that is not
//   the empty-table marker (IsNullTable: one record of the one field "null");
// - none of the site's tables it holds is past the cell bound ParseTable
//   refuses as damaged (TableShape).
// Tables other than SiteInfo may be missing or empty: the loader gives them
// their default shapes. As ParseTable cuts them, a table is the text after
// the table marker before its name, and the first table of a name counts.
class SiteTextCheck {
public:
    void add(QStringView piece);
    // The verdict, once every piece was added.
    bool finish();

private:
    static constexpr qsizetype kLongestName = 13;  // "GoodsAreaMode"
    static constexpr qsizetype kLongestMarker = 6;

    void scan(bool last);

    struct Found {
        qsizetype width = -1;  // -1: not yet found; 0: found without a row of fields
        bool damaged = false;
        bool marker = false;   // the empty-table marker, which reads as no table
    };

    QString m_window;
    qsizetype m_windowFrom = 0;  // where the window begins in the whole text
    qsizetype m_pos = 0;
    qsizetype m_tableFrom = 0;   // where the current table begins in the whole text
    TableShape m_shape;          // the current table's markers so far
    bool m_firstCellRead = false;  // the current table's first field marker passed
    bool m_firstCellNull = false;  // and the cell before it is "null"
    Found m_found[kSiteTableNameCount];
    QString m_tail;              // the text's last units, for its end
};

// SiteTextCheck of a whole text.
bool IsReadableSiteText(QStringView recordText);
