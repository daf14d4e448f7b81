#pragma once
// A messenger button's code as the member pasted it from the messenger's site,
// made fit to publish inside a page of the member's website.
#include <QString>

// The code with everything that would run in a visitor's browser taken out and
// the rest kept as written: script, style and embedded-content elements
// (iframe, object, embed, applet, frames, svg, math, ...) are removed whole
// with their content; "on…" handler attributes and attributes whose value is
// a "javascript:" or "vbscript:" address (blanks, control characters and
// character references inside the scheme read as a browser reads them) are
// dropped; comments go, and every element the code opens is closed, so that
// the code cannot swallow or break the page around it. Tags and attribute
// names come out in lower case, attribute values in double quotes, elements
// without content closed by " />".
QString FilterImCode(const QString& code);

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
// the address itself, or nothing when following it would run script. The
// site's data comes from the service and may hold what no window here would
// have let the member type; each page writes such an address as it writes no
// address at all.
QString ScriptFreeAddress(const QString& address);
