#pragma once
// The page files the site's generators write into the member's temp folder.
#include <QString>

// Whether the generators write their page files now: not while a template
// preview is built (PreviewMode) and not during a publish build.
bool SitePageFilesWritten();

// While one lives, the generators write no page file: the build of the page
// to publish, which must not overwrite the previews of the working version.
class PublishBuildScope {
public:
    PublishBuildScope();
    ~PublishBuildScope();
    PublishBuildScope(const PublishBuildScope&) = delete;
    PublishBuildScope& operator=(const PublishBuildScope&) = delete;

private:
    bool m_outer;
};

// The path of "«name».html" in the member's temp folder.
QString SitePagePath(const QString& name);

// Writes "«name».html" in the member's temp folder as GB18030 bytes (GBK's
// bytes wherever GBK has the character), replacing the file whole: the old
// file stays when the write fails. Throws FileError then.
//
// A reader sees the old page or the new one whole, but the bytes are not
// forced to the disk (ReplaceSync::Handover): after a power loss or a system
// crash soon after a write, the page may mix the new page with the one before
// the last (the spare it was written over), or be cut short or empty. None of
// that is shown: the builder opens only through the site's download, which
// writes every page it shows again first (RebuildAreaPages: the areas, the
// footer, the four colour pages), and each preview page is written again
// before its window shows it. A plain area's or the music area's page whose
// rewrite fails then keeps what it holds (and may be shown so); any other
// page that cannot be written keeps the builder closed.
void WriteSitePage(const QString& name, const QString& text);

// A generator that had to leave a block out (and told the member) notes it
// here; a home-page build that counted one is not published.
void NoteSiteBlockSkipped();
int SiteBlocksSkipped();
void ResetSiteBlocksSkipped();
