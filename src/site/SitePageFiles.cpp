/*
 * Writes a site page as encoded bytes through a whole-file replacement, and keeps the process-wide
 * state around a page build: the publish-build flag and the count of blocks left out.
 * WriteSitePage does not ask SitePageFilesWritten() itself, so that test belongs to its callers.
 */
#include "site/SitePageFiles.h"

#include "platform/system/Paths.h"
#include "platform/text/CodePage.h"
#include "site/SiteModel.h"
#include "store/FileReplace.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {
bool publishBuild = false;
int blocksSkipped = 0;
}  // namespace

void NoteSiteBlockSkipped() { ++blocksSkipped; }
int SiteBlocksSkipped() { return blocksSkipped; }
void ResetSiteBlocksSkipped() { blocksSkipped = 0; }

bool SitePageFilesWritten() { return PreviewMode == 0 && !publishBuild; }

PublishBuildScope::PublishBuildScope() : m_outer(publishBuild) { publishBuild = true; }
// Puts back the value found at construction, not false: the end of an inner scope leaves the outer
// build in force.
PublishBuildScope::~PublishBuildScope() { publishBuild = m_outer; }

QString SitePagePath(const QString& name)
{
    return Paths::resolve(UserDataPath, QStringLiteral("temp/") + name + QStringLiteral(".html"));
}

void WriteSitePage(const QString& name, const QString& text)
{
    const QString path = SitePagePath(name);
    const QByteArray bytes = CodePage::encode(text);
    QString error;
    // The callback gives false on a short write, so a page written in part counts as a failure.
    if (!ReplaceFileContents(path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }, &error,
                             ReplaceSync::Handover))
        throw FileError(path, error);
}
