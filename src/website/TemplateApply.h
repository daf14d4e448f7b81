#pragma once
// Applying a ready-made site design from the service's template gallery: the
// gallery page's text read into a site record, the member's kept fields laid
// over it as SiteInfo version 3, the goods-area design taken into every
// category, and the whole site published at once. No widgets here: the
// chooser window shows the messages and refreshes the builder.
#include "site/SiteVersion.h"
#include <QString>
#include <QStringList>

#include "store/Table.h"

// What the gallery page's text held.
enum class TemplatePageState {
    Chosen,     // a template's data between "{{{" and "}}}"
    NotChosen,  // the page's empty choice "[[[]]]"
    Failed,     // neither, or data that is not a whole site record
};

struct TemplateData {
    TemplatePageState state = TemplatePageState::Failed;
    QString recordText;     // the restored record text (what mb.dat keeps)
    QStringList siteRow;    // SiteInfo row 0, at least 335 fields
    QStringList goodsMode;  // GoodsAreaMode row 0 padded to 101 fields, "#" on 100; empty fields without the table
};

// Reads the page text: the data between the last "{{{" and the last "}}}" in
// wire form, restored and parsed in memory. A SiteInfo row shorter than 335
// fields (or none) makes the page Failed: publishing it would blank the site;
// so does a damaged table (far more cells than text).
TemplateData ReadTemplatePage(const QString& pageText);

// The member's choices of what to keep.
struct TemplateKeep {
    bool foreground = false;  // the member's own foreground pictures with their size and code
    bool background = false;  // the member's own background pictures
    bool text = true;         // area texts (always kept where the member stored one)
    bool music = true;        // background music settings that are set
};

// Whether a picture address lies in the member's picture-space folder
// ("/" + login field 10 + "/", ignoring case). An unknown folder owns nothing.
bool IsMemberOwnPicture(const QString& address);

// SiteInfo version 3: cleared, then the template row with the member's kept
// fields of version 1 laid over it. Fields past the row take the member's
// values; fields past 371 are dropped. The member's domain, filing number and
// publish state (336, 337, 340) are always kept.
void BuildTemplateVersion(const QStringList& siteRow, const TemplateKeep& keep);

// The goods-area design of a template taken into one GoodsArea record.
// `applying` also gives a code shorter than four characters its leading "1"
// where the template's foreground was taken.
void ApplyGoodsKeepRules(QStringList& record, const QStringList& goodsMode, const TemplateKeep& keep, bool applying);

// The preview's goods section: TemplateGoodsArea becomes GoodsArea with the
// template's goods-area design.
void BuildTemplateGoodsArea(const QStringList& goodsMode, const TemplateKeep& keep);

// The preview's page: version 3 built into "view.html" of the member's temp
// folder with the template's goods design; no area page is touched. The path
// of the page.
QString WriteTemplatePreview(const QStringList& goodsMode, const TemplateKeep& keep);

// How an apply ended.
enum class TemplateApplyResult {
    NoDomain,   // the builder still offers the sub-domain entry, or an earlier
                // publish is not settled; told, nothing changed
    Unchanged,  // the site already is the template; nothing published (the chooser says so)
    Refused,    // the service did not accept it; everything put back
    Told,       // as Refused, and the publish told the member why (TellNotPublished)
    Applied,    // published, versions 0 to 2 equal, area pages rebuilt
};

// Publishes version 3 (built with BuildTemplateVersion) as the member's site
// with the template's goods design. Fields 201-270 and 335 are published as
// the current category's record, as a category switch leaves them. On Applied
// versions 0 to 2 are equal, the area pages have been rebuilt and
// DialogResult is 99.
// Committed made from `base` (site/SiteCommit.h): refused (Told), nothing
// changed, where it collides with a change made since.
TemplateApplyResult ApplyTemplate(const QStringList& goodsMode, const TemplateKeep& keep, const SiteBase& base);

// The messages the chooser shows.
QString TemplateNotChosenMessage(bool preview);
QString TemplateFailedMessage();
