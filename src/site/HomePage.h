#pragma once
// The home page of the hosted site built from one SiteInfo version, and the
// builder's preview pages of every area.
#include <QString>

// Whether a home-page build also writes the area preview pages of the member's
// temp folder. A publish writes none: the previews show the working version,
// which a refused publish must not overwrite.
enum class PreviewFiles { Write, None };

// The whole home page of SiteInfo version `version`. `complete` (when given)
// is set to false when a block of the page could not be built; the member has
// then been told, and the page must not be published. Under PreviewMode the
// page is also written to "view.html" and no area page is touched. Puts the
// "#" in front of the version's page colour (field 331).
QString CreateSiteHtml(int version, PreviewFiles previews = PreviewFiles::Write, bool* complete = nullptr);

// Writes the builder's page of one area (0 to 32) from SiteInfo version
// `version`, as RebuildAreaPages writes it: the album areas (2, 5, 15, 23, 24)
// with their widget, area 4 with its music, every other area plain.
void WriteBuilderAreaPage(int area, int version);

// Regenerates the preview page of every area, the footer and the four colour
// pages from version 0. The first page that cannot be written stops it with
// FileError (an area page's own failure leaves the old page and goes on).
void RebuildAreaPages();
