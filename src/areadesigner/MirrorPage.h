#pragma once
// The mirror page for the member's own top-level domain, and the own domain
// with its filing number that the site's footer shows: the rules of the mirror
// dialog without its widgets.
#include "site/SiteVersion.h"
#include <QString>
#include <QStringList>

class WaitPanel;

// The text as stored: in this order, every blank, the service's domain name,
// that name with "_" and with "。" for its dots, the digits of the service's
// filing number, the first label of the domain name in full-width letters and
// the filing digits in full-width digits taken out (case-sensitive).
QString FilingFilter(QString text);

// The one-frame page that shows the member's hosted site
// ("http://www." + sub-domain + ServiceDomain), lines joined by CR.
QString MirrorPageHtml(const QString& subDomain);

// The names offered by the option array, in index order; the last option
// takes the name box instead of its caption.
QStringList MirrorFileOptions();
inline constexpr int kOtherMirrorName = 4;
// The name the save box proposes: the caption of the selected option 0 to 3,
// or the trimmed name box for option 4 (possibly empty).
QString ProposedMirrorName(int selected, const QString& otherName);

// Writes the page in the GBK code page without a byte-order mark: into a
// scratch file beside the target that replaces it only when whole, so a
// failure leaves an existing file as it was. False on any failure.
bool WriteMirrorPage(const QString& path, const QString& page);

// Stores the own domain (field 336) and filing number (337) into versions 0
// and 1 and publishes the site by the one commit (site/SiteCommit.h), made
// from `base`, with `panel` shown (when given). On exactly "OK_0001"
// DialogResult becomes 99 and the publish state is taken as accepted;
// version 2 keeps its domain and filing number. Otherwise versions 0 and 1
// of both fields hold what version 1 held before (but over a site the
// window was shown anew, which stays). Returns the answer ("" when nothing was published, the member
// told why, or when the publish threw); the caller tells the member.
QString PublishFilingInfo(const QString& domain, const QString& filing, WaitPanel* panel, const SiteBase& base);
