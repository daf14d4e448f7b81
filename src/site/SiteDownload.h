#pragma once
// Fetching the member's site when the builder opens: GetSiteInfo, a copy in
// site.dat, the eight tables loaded and the area pages rebuilt.
#include <QString>

#include "store/ServiceCall.h"

class WaitPanel;

// The site download's message for an error that is neither a busy network nor
// a refused answer: "错误:" + number + description, then "遇到错误，请您稍后再试...".
QString SiteErrorMessage(int number, const QString& description);

// What the service holds as the member's site, read with GetSiteInfo and
// nothing loaded: `site` true when the answer is a site the client reads
// whole (IsReadableSiteText), which `text` then holds as a local record text.
struct SiteRead {
    CallOutcome outcome;
    bool site = false;
    QString text;
};
SiteRead ReadSiteFromService();

// The same reading in two steps: the call as the member logged in now makes
// it, taken on the thread that holds the member's data, and the call made,
// which touches nothing of the program's and may run on any thread.
struct SiteReadCall {
    QString wsdlUrl;
    QList<QVariant> args;
};
SiteReadCall SiteReadCallNow();
SiteRead ReadSite(const SiteReadCall& call);

// The service holds `site` (a local record text, as SiteRead::text holds
// one), taken from this computer or read from it: site.dat becomes that
// copy, whole and on disk, and it is the base the next publish is checked
// against. So the builder, when the service's site cannot be read, opens on
// what the member was last told is on the site. A copy that cannot be
// written is told by the store; the service keeps the site all the same.
void KeepCopyOfServiceSite(const QString& site);

// The copy `site` would be, were the service to take it, written and synced
// beside site.dat on another thread while its publish is on its way; it
// takes site.dat's name (KeepCopyOfServiceSite) only once the service took
// it, and goes unnamed otherwise.
void PrepareCopyOfSentSite(const QString& site);

// The publish ended without the service taking it: the prepared copy goes
// (KeepCopyOfServiceSite takes it when it did), and with it the hold on
// site.dat's spare.
void DiscardCopyOfSentSite();

// Loads a site the service holds (SiteRead::text) as the tables, site.dat and
// the area pages. False, every table as it was, when it does not load (a
// damaged table included); the page rebuild's exceptions go to the caller.
bool AdoptSiteText(const QString& text);

// Downloads and loads the site. Every failure is told to the member here; the
// tables and site.dat are left as they were unless the answer was a site.
// When the service answers with a site that cannot be read (not whole, or a
// table that does not load), the builder opens all the same, from the site
// last kept on this computer (site.dat) or a new one, the member told once
// that the site on the service cannot be read and that publishing will
// replace it; a service that cannot be reached, or answers with no site at
// all, keeps it closed. The caller's wait panel, when given, is hidden
// before any message, so it never stands behind a box that waits for an
// answer. True when the builder may open.
bool DownloadSite(WaitPanel* panel = nullptr);
