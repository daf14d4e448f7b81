#pragma once
// The goods categories of the hosted site as the builder handles them: a new
// category's tables and title, the current category's copy of areas 20 to 26
// in the site versions, and what the goods and music dialogs receive.
#include <QString>
#include <QStringList>

#include "site/GoodsCategories.h"
#include "site/MusicArea.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"

// The category manager keeps no more than this many; more would be lost the
// next time it is confirmed.
inline constexpr int kMaxGoodsCategories = 20;

// Area 21's title of a new category: its HTML (five lines), text and style.
QString CategoryTitleHtml(const QString& name);
QString CategoryTitleStyle();

// The categories listed in GoodsType (the spare not counted, nor the
// nameless first record of a site without categories).
int GoodsCategoryCount();
// Whether a category of exactly this name exists.
bool GoodsCategoryExists(const QString& name);

// The change that grows GoodsType and GoodsArea by one category, its record
// filled from GoodsAreaMode with the title; `index` receives the category's
// index when the change runs.
SiteChange AddGoodsCategoryChange(const QString& name, int* index);

// Fields 201 to 270 and 335 of versions 0, 1 and 2 from GoodsArea record
// `index` (empty values past the table).
void LoadGoodsCategoryIntoSite(int index);
// Regenerates areas 20 to 26 from version 0 (and the goods background page
// "b3" when asked); a page that cannot be written is skipped.
void RegenerateGoodsAreas(bool withBackground);
// The GoodsArea record of the category `key` names in GoodsType (the spare
// not examined); -1 when none.
int FindGoodsAreaRecord(const CategoryKey& key);


// Empty and repeated names among the categories, for the member: one
// message naming each, what the windows do with them and where to rename
// them; "" when every category has a name of its own.
QString CategoryNamesProblem();

// The categories as the builder lists them (every data record of GoodsType,
// nameless and repeated ones included), and where `remembered`, the one
// chosen before, now stands in that list: -1 when it is gone.
struct ListedCategories {
    QList<CategoryKey> keys;
    QStringList names;  // as shown (CategoryShownName)
    int kept = -1;
};
ListedCategories ListCategoriesKeeping(const std::optional<CategoryKey>& remembered);
