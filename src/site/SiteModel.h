#pragma once
// The member's hosted site in memory: eight process-wide tables, SiteInfo in
// four versions of 372 fields, and the values the generators share while a
// page is built. They are filled from the site download at every opening of
// the builder and changed by the builder's commands and dialogs; nothing here
// writes them back to disk (a change reaches the service by publishing).
#include <QString>

#include "store/Table.h"

// Versions of SiteInfo.
inline constexpr int WorkingVersion = 0;   // what the builder shows and edits
inline constexpr int PublishVersion = 1;   // what is serialised and uploaded
inline constexpr int AcceptedVersion = 2;  // what the service last accepted
inline constexpr int TemplateVersion = 3;  // a template being previewed

inline constexpr int kSiteVersions = 4;
inline constexpr int kSiteFields = 372;   // fields 0 to 371
inline constexpr int kSiteAreas = 33;     // areas 0 to 32; 33 is the footer
inline constexpr int kPublishStateField = 340;

extern Table SiteInfo;       // 4 versions x 372 fields
extern Table HotInfo;        // 16 records: the hot-attention panel
extern Table ShopInfo;       // 5 records: four branch shops and an empty one
extern Table GoodsInfo;      // 6 records: five recommended goods and a spare
extern Table GoodsAreaMode;  // 2 records: the default goods-area fields, and an empty one
extern Table GoodsArea;      // one record per goods category, then a spare
extern Table AllGoods;       // one record per goods item, then a spare
extern Table GoodsType;      // one record per goods category, then a spare

extern int CurrentGoodsType;     // the category whose fields are in SiteInfo 201-270 and 335
extern int PreviewMode;          // non-zero while a template preview is built
extern QString LayerCss;         // layer rules collected while the home page is built
extern Table TemplateGoodsArea;  // GoodsArea with a template's goods-area fields
extern Table GoodsEditBuffer;    // rows 0-12 by the fields of AllGoods, for the goods editor

// The eight tables with their names, in the order the service sends and
// receives them.
struct SiteTableRef {
    const char* name;
    Table* table;
};
const SiteTableRef* SiteTables();  // eight entries
inline constexpr int kSiteTableCount = 8;

// Back to the state before any download (tests call this between cases).
void ResetSiteModel();

// Area n's first SiteInfo field (10n + 1) and default size in pixels; 0 for
// any number outside 0 to 32 (the footer, area 33, included).
qint16 GetAreaFieldBase(int area);
qint16 GetAreaWidth(int area);
qint16 GetAreaHeight(int area);

// Area n's code (field 10n + 5: visibility, Flash mode, two alignment
// digits) as pages and windows read it. A stored code shorter than four
// characters lacks its leading visibility digit and reads with "1" in front;
// it stays stored as it is, so that a site read and written back is the site
// it was. "" for an area outside 0 to 32.
QString AreaCode(int version, int area);
QString CompletedAreaCode(const QString& stored);

// The one reader of site values: "" past the end of a table or of a record,
// so that an index a short table does not have never crashes.
QString SiteValue(const Table& table, qsizetype record, qsizetype field);
// Field f of a SiteInfo version.
inline QString SiteField(int version, int field) { return SiteValue(SiteInfo, version, field); }
// Writes a value, growing the table or the record as far as needed.
void SetSiteValue(Table& table, qsizetype record, qsizetype field, const QString& value);
inline void SetSiteField(int version, int field, const QString& value) { SetSiteValue(SiteInfo, version, field, value); }

// Whether two SiteInfo versions differ in any of the 372 fields (stops at the
// first difference).
bool SiteVersionsDiffer(int a, int b);

// A value as the site keeps it: made fit for the XML that carries it to the
// service before anything is computed from it or stored, so that the text
// stored, sent and checked is one text (Soap::xmlFitText). A word processor's
// line or page break becomes CR LF, the line break of the site's texts; other
// characters XML cannot carry are left out.
QString SiteText(const QString& value);
// Makes every value of the eight tables (SiteInfo in all its versions) a site
// text, in place. True when any value changed.
bool FitSiteTables();

// "#" in front of a colour that is not empty, lacks it and is no colour name.
QString WithColourHash(const QString& colour);

// Fills the eight tables from a site record text (what site.dat holds). The
// set is replaced only when it loaded as a whole; a text without a SiteInfo
// table leaves every table as it was and gives false. Short tables and
// records are padded to their default shapes; longer ones are kept. Every
// value is loaded as a site text (SiteText). A damaged table throws
// FileError naming `source` (ParseTable), every table as it was. A load
// moves the tables' version on (SiteVersion.h): what a window read before
// is older than the tables then.
bool LoadSiteTablesFromText(const QString& recordText, const QString& source = {});
// The same from the member's site.dat (false when it holds no SiteInfo; a
// damaged table throws FileError naming the file).
bool LoadSiteTables();
// The path of the member's site.dat.
QString SiteDataPath();
