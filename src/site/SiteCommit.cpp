#include "site/SiteCommit.h"

#include <algorithm>

#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "site/Publish.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "site/SitePlaces.h"
#include "store/DialogExchange.h"
#include "store/ServiceCall.h"

namespace {

// How often a change is written again onto a site the door took in before
// the member is asked to try again: another desk publishing without pause
// must not hold the window for ever.
constexpr int kTakeInsPerCommit = 3;

const QString kUnchanged = QStringLiteral("网站内容没有改动，这次没有发布。");

// A refusal with the place that changed elsewhere named.
QString naming(const QString& message, const QString& what)
{
    return what.isEmpty() ? message : message + QStringLiteral("（别处改动的是：%1）").arg(what);
}

// The window was shown the site as it is (its reload ran and said `told`):
// the one message of the refusal, naming what changed elsewhere and what of
// the member's typing could not be kept.
QString refusal(const QString& message, const QString& what, const SiteReload& told)
{
    if (!told.subjectGone.isEmpty())
        return SiteChangedSinceOpenedMessage(told);
    return naming(message, what) + told.lost;
}

void writeChange(const SiteChange& change)
{
    for (const auto& [field, value] : change.fields) {
        SetSiteField(WorkingVersion, field, value);
        SetSiteField(PublishVersion, field, value);
    }
    if (change.changeTables)
        change.changeTables();
}

QString recordPlace(const char* table, qsizetype record, const QStringList& then, const QStringList& now)
{
    qsizetype field = 0;
    const qsizetype n = std::max(then.size(), now.size());
    while (field < n && then.value(field) == now.value(field))
        ++field;
    return SiteValuePlace(table, record, field < n ? field : 0);
}

// Where the change collides with what changed since its base, in the
// member's words; "" when nowhere. The change collides where it writes a
// SiteInfo field whose published value (version 1) is no longer the one the
// base read, or a record of another table that is no longer the record the
// base read at that place (a record moved by an insertion or a removal
// counts as changed: the change wrote by the place it read). `then` is the
// tables the base read.
QString collision(const SiteSnapshot& then, const SiteSnapshot& before, const SiteSnapshot& written)
{
    const Table& info = before[0];
    const Table& infoWritten = written[0];
    const Table& infoThen = then.value(0);
    qsizetype fields = 0;
    for (const Table* t : {&info, &infoWritten})
        for (int v : {WorkingVersion, PublishVersion})
            fields = std::max(fields, t->value(v).size());
    for (qsizetype f = 0; f < fields; ++f) {
        const bool writes = SiteValue(infoWritten, PublishVersion, f) != SiteValue(info, PublishVersion, f) ||
                            SiteValue(infoWritten, WorkingVersion, f) != SiteValue(info, WorkingVersion, f);
        if (writes && SiteValue(infoThen, PublishVersion, f) != SiteValue(info, PublishVersion, f))
            return SiteValuePlace("SiteInfo", PublishVersion, f);
    }
    for (int t = 1; t < kSiteTableCount; ++t) {
        const Table& now = before[t];
        const Table& mine = written[t];
        const Table& old = then.value(t);
        if (mine == now)
            continue;
        const qsizetype records = std::max(mine.size(), now.size());
        for (qsizetype r = 0; r < records; ++r)
            if (mine.value(r) != now.value(r) && old.value(r) != now.value(r))
                return recordPlace(SiteTables()[t].name, r, old.value(r), now.value(r));
    }
    return QString();
}

// The change leaves the site as the service took it last: it writes
// nothing new, onto tables whose version 1 is what the service took (version
// 2 says so, or the row as taken where a road keeps fields out of version 2).
// Anything else is sent: a site sent alike is no loss, a change kept back is.
bool leavesSiteAsAccepted(const SiteSnapshot& before, const SiteSnapshot& written)
{
    for (int t = 1; t < kSiteTableCount; ++t)
        if (written[t] != before[t])
            return false;
    const QStringList row = written[0].value(PublishVersion);
    if (row != before[0].value(PublishVersion))
        return false;
    return !SiteVersionsDiffer(PublishVersion, AcceptedVersion) || row == SiteInfoAsTaken();
}

// The guard's word of a site it took in, told the way a refusal is: the
// window shown the site first, one message with what its reload said.
// `reloaded` records that the window was shown the site anew.
SiteTakenInTeller tellingWith(const SiteBase& base, bool* reloaded)
{
    return [&base, reloaded](const QString& told) {
        if (base.current()) {
            MsgBox::info(told);
            return;
        }
        const SiteReload words = base.reload();
        if (reloaded)
            *reloaded = true;
        MsgBox::info(refusal(told, QString(), words));
    };
}

void accept(const SiteChange& change)
{
    DialogResult = 99;
    QList<int> fields;
    if (change.everyField) {
        for (int f = 0; f < kSiteFields; ++f)
            fields.append(f);
    } else if (change.acceptFields) {
        for (const auto& [field, value] : change.fields)
            fields.append(field);
    }
    AcceptPublishedFields(fields);
}

}  // namespace

bool SiteCommitResult::published() const { return IsPlainSuccess(answer); }

bool SiteChangeMayBegin(const SiteBase& base) { return PublishGuard(tellingWith(base, nullptr)); }

QString SiteUnchangedMessage() { return kUnchanged; }

void TellChangedSince(const SiteBase& base, const QString& what)
{
    // The window shows the current tables before the member reads that it does.
    const SiteReload told = base.reload();
    MsgBox::info(refusal(SiteChangedSinceOpenedMessage(), what, told));
}

SiteCommitResult CommitSite(const SiteChange& change, WaitPanel* panel)
{
    SiteCommitResult result;
    const bool baseWasCurrent = change.base.current();
    // First: a publish found to have landed late puts the site into the
    // tables, and tells the member so; the window then shows it.
    if (!PublishGuard(tellingWith(change.base, &result.reloaded))) {
        result.guarded = true;
        return result;
    }
    bool tookIn = false;
    QString doorRefusal;  // what the door said of the site it took in
    // A command that acts on the tables as they are made its change from
    // them as they are now: a site the door takes in is held against these.
    const SiteSnapshot start = change.base.followsTables() ? SnapshotSiteTables() : SiteSnapshot();
    for (int takeIns = 0;; ++takeIns) {
        const SiteSnapshot before = SnapshotSiteTables();
        // Asked of the tables as they are, before the change renames or
        // moves anything of its own.
        const QString gone = change.missing ? change.missing() : QString();
        try {
            writeChange(change);
        } catch (...) {
            RestoreSiteTables(before);
            throw;
        }
        const SiteSnapshot written = SnapshotSiteTables();
        QString what;
        if (!change.base.isRead())
            what = QStringLiteral("网站");
        else if (change.base.followsTables() ? tookIn : !change.base.current())
            what = collision(change.base.followsTables() ? start : change.base.tables(), before, written);
        if (what.isNull() && !gone.isEmpty())
            what = gone;
        if (!what.isNull()) {
            RestoreSiteTables(before);
            const SiteReload told = change.base.reload();
            MsgBox::info(refusal(tookIn ? doorRefusal : SiteChangedSinceOpenedMessage(), what, told));
            result.reloaded = true;
            return result;
        }
        if (SiteOnServiceKnown() && leavesSiteAsAccepted(before, written)) {
            // Every road: a change that changes nothing is not published and
            // not told as published. A window whose base was older shows the
            // site as it is, as after a publish.
            result.unchanged = true;
            const SiteReload told = !baseWasCurrent || tookIn ? change.base.reload() : SiteReload{};
            const QString said = told.subjectGone.isEmpty() ? kUnchanged + told.lost : SiteChangedSinceOpenedMessage(told);
            MsgBox::info(change.toldFirst.isEmpty() ? said : change.toldFirst + CR + CR + said);
            return result;
        }
        if (panel)
            panel->ShowNow();
        SiteSend send;
        try {
            send = SendSite();
        } catch (...) {
            if (panel)
                panel->HideNow();
            RestoreSiteTables(before);
            throw;
        }
        if (panel)
            panel->HideNow();
        if (send.siteTakenIn) {
            // The tables hold the site the service holds now, without the
            // change: it goes onto that site, unless it collides there.
            tookIn = true;
            doorRefusal = send.refusal;
            if (takeIns + 1 < kTakeInsPerCommit)
                continue;
            const SiteReload told = change.base.reload();
            MsgBox::info(refusal(send.refusal, QString(), told));
            result.reloaded = true;
            return result;
        }
        if (!send.sent || !send.outcome.ok) {
            RestoreSiteTables(before);
            if (send.sent)
                ReportCallFailure(send.outcome);
            else if (!send.refusal.isEmpty())
                MsgBox::info(send.refusal);
            if (tookIn) {
                change.base.reload();
                result.reloaded = true;
            }
            return result;
        }
        result.answer = send.outcome.answer;
        if (result.published()) {
            accept(change);
            change.base.standOnCurrentTables();
            if (!baseWasCurrent || tookIn)
                change.base.reload();
        } else if (!change.keptOnAnswers.contains(result.answer)) {
            RestoreSiteTables(before);
            if (tookIn) {
                change.base.reload();
                result.reloaded = true;
            }
        }
        return result;
    }
}

QString CommitSiteChange(const SiteChange& change, WaitPanel* panel) { return CommitSite(change, panel).answer; }
