/*
 * Pairs each view with its page file, records what those files hold, and compares two such records
 * to name the views to reload. ReadShownPages is meant to run once before a change and once after
 * it, and ChangedViews takes both results. It compares them by position, so both must come from
 * file lists built in the same order. Separately, dialog previews are refreshed from a page, and
 * the temp folder is cleared of its files.
 */
#include "website/BuilderViews.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/system/Paths.h"
#include "site/SitePageFiles.h"
#include "store/MemberContext.h"

std::vector<ViewPageFile> ShownPageFiles(const std::vector<WebView*>& areaViews,
                                         const std::array<WebView*, 4>& backgrounds)
{
    std::vector<ViewPageFile> files;
    // The file name is the view's index, so areaViews must be in area order without gaps.
    for (size_t n = 0; n < areaViews.size(); ++n)
        files.emplace_back(areaViews[n], SitePagePath(QString::number(n)));
    files.emplace_back(backgrounds[0], SitePagePath(QStringLiteral("b")));
    files.emplace_back(backgrounds[1], SitePagePath(QStringLiteral("b2")));
    files.emplace_back(backgrounds[2], SitePagePath(QStringLiteral("b3")));
    files.emplace_back(backgrounds[3], SitePagePath(QStringLiteral("b1")));
    return files;
}

std::vector<ViewPage> ReadShownPages(const std::vector<ViewPageFile>& files)
{
    std::vector<ViewPage> pages;
    for (const auto& [view, path] : files) {
        QFile f(path);
        // An unreadable file is recorded as empty bytes, which ChangedViews always reports.
        pages.emplace_back(view, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return pages;
}

std::vector<WebView*> ChangedViews(const std::vector<ViewPage>& before, const std::vector<ViewPage>& now)
{
    std::vector<WebView*> changed;
    // With 3 entries before and 5 now, the last two views are returned whatever they hold. Entries
    // that only `before` has are ignored.
    for (size_t i = 0; i < now.size(); ++i)
        if (i >= before.size() || before[i].first != now[i].first || before[i].second != now[i].second ||
            now[i].second.isEmpty())
            changed.push_back(now[i].first);
    return changed;
}

void StartPreviewsFrom(const QString& page, const QStringList& previews)
{
    const QString source = SitePagePath(page);
    const bool exists = QFile::exists(source);
    for (const QString& preview : previews) {
        const QString target = SitePagePath(preview);
        // QFile::copy does not overwrite, so the old preview has to go first. Removing it even
        // without a source keeps a dialog from opening on an outdated page.
        QFile::remove(target);
        if (exists)
            QFile::copy(source, target);
    }
}

QString BuilderTempFolder() { return Paths::resolve(UserDataPath, QStringLiteral("temp")); }

void EmptyBuilderTempFolder()
{
    // Errors are ignored: a file in use stays until the next time.
    if (UserDataPath.isEmpty())
        return;
    QDir temp(BuilderTempFolder());
    // Without the Hidden and System flags entryList would leave such files out. Subfolders are not
    // listed and stay.
    const QStringList files = temp.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        QFile::remove(temp.filePath(f));
}
