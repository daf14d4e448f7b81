#include "site/HomePage.h"

// The page generators arrive with the area pages; until then the home page is
// its head and an empty body, and no preview page is written.
QString CreateSiteHtml(int version, PreviewFiles previews, bool* complete)
{
    Q_UNUSED(version);
    Q_UNUSED(previews);  // the generators ask SitePageFilesWritten(); a publish build holds a PublishBuildScope
    if (complete)
        *complete = true;
    return QStringLiteral("<html>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"
                          "\r</head>\r<body>\r</body>\r</html>");
}

void RebuildAreaPages() {}
