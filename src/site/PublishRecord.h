#pragma once
// The record of a publish whose answer may still come (unsettled-publish.json
// in the member's data) and what the program knows of the site on the
// service: the publish road's memory, kept apart from how a site is sent.
// Only the publish road (site/Publish.cpp) calls these; windows go through
// site/Publish.h.
#include <QString>

#include "site/Publish.h"

namespace PublishRecord {

// What the service last held to the program's knowledge; "" when not known.
QString KnownSite();
void SetKnownSite(const QString& site);

// Puts the publish of `sent` (the site as the service would keep it) on
// record, without an end, before its request leaves; `before` is what the
// service held before it. "" when the record is on disk; otherwise why it
// could not be written, for the member, and nothing is on record.
QString RecordBeforeSend(const QString& sent, const QString& before);

// The request was answered, or never left: it will not land later.
void Drop();

// The send ended by an exception after the record was written: whether the
// request left is not known, so the record stays and gets its end.
void EndAfterThrow();

// Right after a publish that got no answer: reads the site back and makes
// the outcome what the site says (see SettlePublish in site/Publish.h).
void SettleNoAnswer(SiteSend& send, const QString& sent, const QString& before);

// Whether two site texts hold the same tables, whatever their order; a text
// with a table that does not read is never the same as another.
bool SameSite(const QString& a, const QString& b);

// The tables took the site from the service: DialogResult becomes 99 and
// what shows the site is shown again (SetSiteAdoptedHook).
void SiteAdopted();

// The boot the record's waits are measured in and the clock they are on
// (site/PublishClock.h). Tests write records with them; SetBootForTests makes
// this run one of another boot ("" puts the real one back) whose boot clock
// is `clockSkewMs` off.
QString BootId();
qint64 BootClockMs();
void SetBootForTests(const QString& bootId, qint64 clockSkewMs = 0);

}  // namespace PublishRecord
