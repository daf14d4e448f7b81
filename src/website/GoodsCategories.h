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

// The categories listed in GoodsType (the spare and an empty first record not
// counted).
int GoodsCategoryCount();
// Whether a category of exactly this name exists.
bool GoodsCategoryExists(const QString& name);
// Why a (trimmed) name cannot be a category, for the member; "" when it can.
// Quotes and angle brackets would break the title, the widget frames and the
// upload labels; record markers and control characters the tables.
QString GoodsCategoryNameProblem(const QString& name);

// The change that grows GoodsType and GoodsArea by one category, its record
// filled from GoodsAreaMode with the title; `index` receives the category's
// index when the change runs.
SiteChange AddGoodsCategoryChange(const QString& name, int* index);

// Fields 201 to 270 and 335 of versions 0, 1 and 2 from GoodsArea record
// `index` (empty values past the table).
void LoadGoodsCategoryIntoSite(int index);
// A goods area's code of at most three characters gets its leading "1" in
// versions 0, 1 and 2, so that the area shows.
void CompleteGoodsAreaCodes();
// Regenerates areas 20 to 26 from version 0 (and the goods background page
// "b3" when asked); a page that cannot be written is skipped.
void RegenerateGoodsAreas(bool withBackground);
// The first GoodsArea record named `name` (the spare not examined); -1 when none.
int FindGoodsAreaRecord(const QString& name);

// The categories' names as the builder lists them after the category
// manager changed them (the spare not listed), and where `remembered`, the
// one chosen before, now stands in that list: -1 when it is gone.
struct ListedCategories {
    QStringList names;
    int kept = -1;
};
ListedCategories ListCategoriesKeeping(const QString& remembered);

