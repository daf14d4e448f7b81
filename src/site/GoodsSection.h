#pragma once
// The goods-category section of the home page: one block per category.
#include <QString>

// Every category's block of the goods areas 20 to 26, built from SiteInfo
// version `version` with each category's fields put in turn into 201 to 270;
// the current category's fields are put back at the end.
QString CreateGoodsTypeHtml(int version);
