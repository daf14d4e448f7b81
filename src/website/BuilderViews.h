#pragma once
// The builder's views' bookkeeping without any widget: the page file each
// view shows, what those files hold, which views a change left showing an
// old page, and the temp folder the pages are written to, emptied when the
// builder closes. A view is only a key here.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

class WebView;

// A view and the page file it shows, or what that file holds ("" when it
// cannot be read).
using ViewPageFile = std::pair<WebView*, QString>;
using ViewPage = std::pair<WebView*, QByteArray>;

// The page files the builder's views show, in the order the builder reloads
// them: area box n shows "n", then the page's background "b", the middle's
// "b2", the goods section's "b3" and the shop border "b1".
std::vector<ViewPageFile> ShownPageFiles(const std::vector<WebView*>& areaViews,
                                         const std::array<WebView*, 4>& backgrounds);
// What each file holds now.
std::vector<ViewPage> ReadShownPages(const std::vector<ViewPageFile>& files);
// The views whose page file no longer holds what `before` recorded, or holds
// nothing: those need a reload.
std::vector<WebView*> ChangedViews(const std::vector<ViewPage>& before, const std::vector<ViewPage>& now);

// The previews a dialog opens on (page names such as "setpic") start from a
// copy of page `page`; none is left when that page is missing.
void StartPreviewsFrom(const QString& page, const QStringList& previews);

// The member's temp folder, where the builder's pages are written.
QString BuilderTempFolder();
// Removes every file in the temp folder; a file in use stays until the next time.
void EmptyBuilderTempFolder();
