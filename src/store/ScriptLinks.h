#pragma once
// Addresses in generated pages that would run script in a visitor's browser.
// Every page generator writes an address from the site's data through these:
// the data comes from the service and may hold what no window here would have
// let the member type.
#include <QString>

// An attribute value as a browser follows it as an address: its character
// references read, blanks and control characters dropped, in lower case (for
// telling its scheme).
QString FollowedAddress(const QString& value);

// Whether an attribute value is an address that runs script when followed
// ("javascript:", "vbscript:").
bool IsScriptAddress(const QString& value);

// Whether a link would run script in the visitor's browser ("javascript:",
// "vbscript:", "data:", read as the browser reads the attribute: character
// references read, blanks and control characters inside the scheme ignored).
bool IsScriptLink(const QString& link);

// An address from the site's data as a page writes it into an href or src:
// the address itself, or nothing when following it would run script; each
// page writes such an address as it writes no address at all.
QString ScriptFreeAddress(const QString& address);
