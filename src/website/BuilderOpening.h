#pragma once
// What the builder shows when it opens, read from the member's site and
// login: its title, the goods categories in their list, which areas are
// hidden (and which of those get a show button), whether the site has a goods
// section, and whether the member has an address of their own (then the
// address is shown whole and the template tip is given). Plain values; the
// window applies them. Its closing empties the temp folder its pages were
// written to (EmptyBuilderTempFolder).
#include <QString>
#include <QStringList>

#include <array>

#include "site/SiteModel.h"
#include "website/BuilderLayout.h"

struct BuilderOpening {
    QString title;
    QStringList categories;   // in the order of the site's category records, as listed
    QString namesProblem;     // empty or repeated category names, told once (CategoryNamesProblem)
    std::array<AreaOpening, kSiteAreas> areas{};
    bool goodsSection = false;  // a category exists
    QString subDomain;          // "" before one is registered
    bool templateTip = false;   // the tip that points at the template library
};

// The goods categories' names, for the list, in the order of their records
// (a nameless one shown by CategoryShownName).
QStringList BuilderCategoryNames();
// From the working version of the site, the goods categories and the login.
// Read once the list's first category is loaded into the site: the goods
// areas are then that category's.
BuilderOpening ReadBuilderOpening();
