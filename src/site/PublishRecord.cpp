#include "site/PublishRecord.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapLimits.h"
#include "platform/system/Paths.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/FileReplace.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// A publish whose answer never came, kept until a reading of the site tells
// what became of it. While one is kept nothing is published: the next publish
// would send tables without it, and if it then landed it would take that
// publish off the site again without a word. A reading that does not find it
// settles it only once it can no longer land (Http::kLateLandingMs after the
// program gave up on it).
//
// Its record in the member's data is written before the request leaves,
// without an end, and given its end when the program gives up; the answer,
// or a reading that settles it, removes it. A program that ends while it
// waits (killed, crashed, the power gone) thus leaves the record behind, and
// the next run waits for it too.
struct UnsettledPublish {
    QString sent;          // the site as the service would keep it had it landed
    QString before;        // the site as last known on the service before it; "" when not known
    qint64 landsUntil = 0; // ms since the epoch, as the record keeps it; 0: the end is not known yet
    // When the wait ends, on the steady clock of this run: a wall clock set
    // back or forward meanwhile neither stretches nor shortens it.
    qint64 waitEnds = 0;
};

const QString kUnsettledFile = QStringLiteral("unsettled-publish.json");

// Two site texts as a JSON file: each text is held to what one answer of the
// service carries, and JSON writes a character in six bytes at the most.
constexpr qint64 kMaxUnsettledFileBytes = 2 * 6 * qint64(Soap::kMaxDocumentBytes) + 4096;

qint64 lateLandingWindow = 0;
qint64 wallClockSkew = 0;

qint64 landingWindowMs() { return lateLandingWindow > 0 ? lateLandingWindow : Http::kLateLandingMs; }

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch() + wallClockSkew; }

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What identifies one state of the record's file, so that a record another
// run wrote, replaced or removed is read again.
struct RecordStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;  // ns
    quint64 inode = 0;
    bool operator==(const RecordStamp&) const = default;
};

RecordStamp stampOf(const QString& path)
{
    RecordStamp stamp;
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

// What the program knows of the member's site on the service, for the member
// logged in now (`path`, the record of the unsettled publish, names them).
struct PublishState {
    bool looked = false;
    QString path;
    RecordStamp stamp;  // the record's file as last read or written here
    std::optional<UnsettledPublish> unsettled;
    QString knownSite;  // what the service last held to the program's knowledge
};

PublishState& publishState()
{
    static PublishState s;
    return s;
}

QString unsettledPath()
{
    return UserDataPath.isEmpty() ? QString() : Paths::resolve(UserDataPath, kUnsettledFile);
}

// Whether a site text holds every site table and each of them reads (a
// table past the cell bound does not).
bool siteReads(const QString& text)
{
    if (!IsWholeRecordText(text))
        return false;
    try {
        for (int i = 0; i < kSiteTableCount; ++i)
            ParseTable(QString::fromLatin1(SiteTables()[i].name), text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The wait for a publish that may land until `landsUntil` (wall clock), on
// the steady clock: never longer than one window from now, whatever the
// wall clock said when the end was written.
qint64 waitEndsFor(qint64 landsUntil)
{
    const qint64 left = std::clamp<qint64>(landsUntil - nowMs(), 0, landingWindowMs());
    return steadyMs() + left;
}

// The record of this or another run. One that cannot be read, or whose site
// texts do not read, is never taken as none: it stands for a publish of
// unknown contents, which may land until a window from when the record was
// written has passed. So does a record without an end: its publish was on
// its way when the record was written, and its run has not given up on it
// (or ended without a word).
std::optional<UnsettledPublish> readUnsettled(const QString& path)
{
    // Only a file is a record: a folder in its place (made by hand) holds none.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    const qint64 now = nowMs();
    QFile file(path);
    UnsettledPublish kept;
    bool whole = false;
    bool endKnown = false;
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxUnsettledFileBytes) {
        const QJsonObject o = QJsonDocument::fromJson(file.read(kMaxUnsettledFileBytes)).object();
        const QJsonValue until = o.value(QLatin1String("landsUntil"));
        kept.sent = o.value(QLatin1String("sent")).toString();
        kept.before = o.value(QLatin1String("before")).toString();
        // A time past any clock's reach is no time: the cast would not hold it.
        const double ms = until.toDouble();
        const bool timeReads = until.isNull() || (until.isDouble() && ms >= 0 && ms <= double(now) + double(landingWindowMs()) * 2);
        whole = !o.isEmpty() && timeReads && siteReads(kept.sent) && (kept.before.isEmpty() || siteReads(kept.before));
        endKnown = whole && until.isDouble();
        if (endKnown)
            kept.landsUntil = qint64(ms);
    }
    if (!whole)
        kept = UnsettledPublish{};
    if (!endKnown) {
        const QDateTime written = QFileInfo(path).lastModified();
        kept.landsUntil = (written.isValid() ? written.toMSecsSinceEpoch() + wallClockSkew : now) + landingWindowMs();
    }
    // A clock put back since, or a record from elsewhere, never holds the
    // publishes back for longer than one window from now.
    kept.landsUntil = std::min(kept.landsUntil, now + landingWindowMs());
    kept.waitEnds = waitEndsFor(kept.landsUntil);
    return kept;
}

// The state for the member logged in now, with the record read again
// whenever its file is not as this run last saw it: another run on the same
// member's data may have written or removed it meanwhile.
PublishState& currentState()
{
    PublishState& s = publishState();
    const QString path = unsettledPath();
    if (!s.looked || s.path != path) {
        s = PublishState{};
        s.looked = true;
        s.path = path;
        s.stamp = stampOf(path);
        s.unsettled = readUnsettled(path);
        return s;
    }
    const RecordStamp stamp = stampOf(path);
    if (!(stamp == s.stamp)) {
        s.stamp = stamp;
        s.unsettled = readUnsettled(path);
    }
    return s;
}

const std::optional<UnsettledPublish>& unsettledPublish() { return currentState().unsettled; }

bool waitOver(const UnsettledPublish& kept) { return steadyMs() >= kept.waitEnds; }

// Keeps `kept` in memory and in the member's data, written whole and synced
// to the disk. "" when it is in both; otherwise why it could not be written,
// for the member: a restart would then forget it.
QString keepUnsettled(const UnsettledPublish& kept)
{
    PublishState& s = currentState();
    s.unsettled = kept;
    if (s.path.isEmpty())
        return QString();
    QJsonObject o;
    o.insert(QLatin1String("landsUntil"), kept.landsUntil > 0 ? QJsonValue(double(kept.landsUntil)) : QJsonValue());
    o.insert(QLatin1String("sent"), kept.sent);
    o.insert(QLatin1String("before"), kept.before);
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    QString error;
    int errorNumber = 0;
    const bool written = ReplaceFileContents(
        s.path, [&](QIODevice& d) { return d.write(json) == json.size(); }, &error, ReplaceSync::ToDisk, &errorNumber);
    s.stamp = stampOf(s.path);
    return written ? QString() : WriteFailureReason(s.path, errorNumber, error);
}

// Nothing is unsettled any more, here or in the member's data.
void dropUnsettled()
{
    PublishState& s = currentState();
    s.unsettled.reset();
    if (!s.path.isEmpty())
        QFile::remove(s.path);
    s.stamp = stampOf(s.path);
}

// The publish is settled and the service holds `site` ("": not known).
void settleWith(const QString& site)
{
    dropUnsettled();
    currentState().knownSite = site;
}

std::function<void()>& siteAdoptedHook()
{
    static std::function<void()> hook;
    return hook;
}

// Whether two site texts hold the same tables, whatever their order. A text
// with a table that does not read holds no site: never the same as another.
bool sameSite(const QString& a, const QString& b)
{
    try {
        for (int i = 0; i < kSiteTableCount; ++i) {
            const QString name = QString::fromLatin1(SiteTables()[i].name);
            if (ParseTable(name, a) != ParseTable(name, b))
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The site as the service holds it. A text with a table that cannot be read
// (damaged: it would take far more cells than its text) is no site here, so
// that nothing is settled or told on what it seems to hold.
SiteRead readSiteBack()
{
    SiteRead read = ReadSiteFromService();
    if (read.site && !siteReads(read.text)) {
        read.site = false;
        read.text.clear();
    }
    return read;
}

// The wall-clock time, to the second, by which the wait has surely ended:
// rounded up, so that the member trying again at that time is not refused.
QString clockTime(const UnsettledPublish& kept)
{
    const qint64 left = std::max<qint64>(0, kept.waitEnds - steadyMs());
    const qint64 at = (nowMs() + left + 999) / 1000 * 1000;
    return QDateTime::fromMSecsSinceEpoch(at).toString(QStringLiteral("HH:mm:ss"));
}

// What the site holds besides the publish, which it does not hold: what it
// held before, something else (changed from another machine or the web
// editor), or "" when what it held before is not known.
QString siteBesides(const QString& site, const UnsettledPublish& kept)
{
    if (kept.before.isEmpty())
        return QString();
    return sameSite(site, kept.before) ? QStringLiteral("，网站仍是原来的内容")
                                       : QStringLiteral("，网站上现在的内容也不是原来的，可能在别处修改过网站");
}

// The outcome's description with another sentence in front of its detail,
// which the member reads as the cause of the failure (CallFailureCause).
void tellCause(CallOutcome& outcome, const QString& sentence)
{
    const qsizetype detail = outcome.error.indexOf(u'（');
    outcome.error = sentence + (detail >= 0 ? outcome.error.mid(detail) : QString());
}

QString noAnswerCause(const CallOutcome& outcome)
{
    const QString cause = CallFailureCause(outcome);
    return cause.isEmpty() ? QStringLiteral("服务没有回答。") : cause;
}

// Right after a publish that got no answer: reads the site back and makes
// the outcome what the site says: accepted when it holds what was sent;
// otherwise a failure that says what the site holds now, or that it cannot
// be read, and that the publish may still land, which keeps every publish
// back until it is found on the site or can no longer land. The record is
// on disk already: when its end cannot be added, a restart still waits one
// window from the record's time.
void settleNoAnswer(SiteSend& send, const QString& sent, const QString& before)
{
    const qint64 waitEnds = steadyMs() + landingWindowMs();
    const qint64 until = nowMs() + landingWindowMs();
    const SiteRead read = readSiteBack();
    const QString cause = noAnswerCause(send.outcome);
    if (read.site && sameSite(read.text, sent)) {
        settleWith(sent);
        send.outcome = CallOutcome{};
        send.outcome.ok = true;
        send.outcome.answer = kPlainOk;
        return;
    }
    const UnsettledPublish kept{sent, before, until, waitEnds};
    keepUnsettled(kept);
    if (!read.site) {
        tellCause(send.outcome, cause + QStringLiteral("网站也无法读取，还不知道这次的修改是否已经发布到网站上。"
                                                        "在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，"
                                                        "下次发布前会先读取网站。")
                                            .arg(clockTime(kept)));
        return;
    }
    tellCause(send.outcome, cause +
                                QStringLiteral("重新读取网站后看到：这次的修改现在还没有在网站上%1。"
                                               "服务可能还在处理这次发布，在 %2 之前它仍可能发布到网站上；"
                                               "在此之前不会再发布网站，请您在 %2 之后再操作。")
                                    .arg(siteBesides(read.text, kept), clockTime(kept)));
}

// The tables, site.dat and the area pages take the site as the service holds
// it, so that what the member sees and what the next publish sends hold it;
// the member is told `told`. False: it did not load, and the next settling
// tries again.
bool adoptSite(const QString& site, const UnsettledPublish& kept, const QString& told, const QString& notLoaded)
{
    bool adopted = false;
    try {
        adopted = AdoptSiteText(site);
    } catch (const std::exception&) {
        adopted = false;
    }
    if (!adopted) {
        // Found again as landed, whatever the clock says then.
        keepUnsettled(UnsettledPublish{site, kept.before, kept.landsUntil, kept.waitEnds});
        MsgBox::info(notLoaded + QStringLiteral("网站的内容无法读入，这次没有发布，请您重新打开网站后再试。"));
        return false;
    }
    settleWith(site);
    PublishRecord::SiteAdopted();
    MsgBox::info(told);
    return true;
}

}  // namespace

bool SettlePublish()
{
    if (!unsettledPublish())
        return true;
    const UnsettledPublish kept = *unsettledPublish();
    const SiteRead read = readSiteBack();
    const QString notKept = QStringLiteral("所以这次的修改没有发布，也没有保存，请您在 %1 之后再操作一次。");
    if (!read.site) {
        if (!waitOver(kept)) {
            MsgBox::info(CallFailureMessage(
                QStringLiteral("上次发布时服务没有回答，还不知道那次的修改是否已经发布到网站上，现在仍无法读取网站。"
                               "在 %1 之前它仍可能发布到网站上，那时会把这次的修改换掉，")
                        .arg(clockTime(kept)) +
                    notKept.arg(clockTime(kept)),
                read.outcome));
            return false;
        }
        // It can no longer land, and what it did cannot be learnt: the site
        // is published over rather than kept from publishing for good.
        settleWith(QString());
        MsgBox::info(QStringLiteral("上次发布时服务没有回答，那次的修改是否已经发布到网站上已无法知道（现在无法读取网站），"
                                    "但它已不会再发布到网站上。这次的修改现在发布，发布成功后网站上就是这里显示的内容。"));
        return true;
    }
    const QString tryAgain = QStringLiteral("这次的修改还没有发布，请您再操作一次。");
    if (sameSite(read.text, kept.sent)) {
        adoptSite(read.text, kept,
                  QStringLiteral("上次发布时服务没有及时回答，现在已确认那次的修改已经发布到网站上，"
                                 "这里已按网站现在的内容更新。") +
                      tryAgain,
                  QStringLiteral("上次的修改已经发布到网站上，但"));
        return false;
    }
    const QString besides = siteBesides(read.text, kept);
    if (!waitOver(kept)) {
        MsgBox::info(QStringLiteral("抱歉！上次发布时服务没有及时回答，那次的修改现在还没有在网站上%1。"
                                    "但在 %2 之前它仍可能发布到网站上，那时会把这次的修改换掉，")
                         .arg(besides, clockTime(kept)) +
                     notKept.arg(clockTime(kept)));
        return false;
    }
    // It can no longer land.
    if (!kept.before.isEmpty() && sameSite(read.text, kept.before)) {
        settleWith(read.text);
        MsgBox::info(QStringLiteral("已确认上次的修改没有发布到网站上，网站仍是原来的内容。"));
        return true;
    }
    // The site holds what the program does not know: it is taken as it is
    // rather than published over.
    adoptSite(read.text, kept,
              QStringLiteral("上次发布时服务没有及时回答，那次的修改现在不在网站上%1。这里已按网站现在的内容更新。")
                      .arg(besides) +
                  tryAgain,
              QStringLiteral("网站上的内容不是上次发布的，但"));
    return false;
}

QString SettledByDownload(const QString& site)
{
    const std::optional<UnsettledPublish> kept = unsettledPublish();
    currentState().knownSite = site;
    if (!kept)
        return QString();
    if (sameSite(site, kept->sent)) {
        settleWith(site);
        return QStringLiteral("上次发布时服务没有及时回答，现在已确认那次的修改已经发布到网站上。");
    }
    // Inside the window nothing has happened that the member was not told.
    if (!waitOver(*kept))
        return QString();
    // The tables now hold the site as it is, and the publish can no longer
    // land on it.
    settleWith(site);
    if (!kept->before.isEmpty() && sameSite(site, kept->before))
        return QStringLiteral("已确认上次的修改没有发布到网站上，网站仍是原来的内容。");
    return QStringLiteral("上次发布时服务没有及时回答，已确认那次的修改没有发布到网站上%1。这里显示的是网站现在的内容。")
        .arg(kept->before.isEmpty() ? QString() : QStringLiteral("，网站上现在的内容也不是原来的，可能在别处修改过网站"));
}

bool PublishUnsettled() { return unsettledPublish().has_value(); }

qint64 UnsettledPublishEnds()
{
    if (!unsettledPublish())
        return 0;
    const qint64 left = std::max<qint64>(0, unsettledPublish()->waitEnds - steadyMs());
    return (nowMs() + left + 999) / 1000 * 1000;
}

void ForgetUnsettledPublish() { publishState() = PublishState{}; }

void SetLateLandingWindow(qint64 ms) { lateLandingWindow = ms; }

void SetWallClockSkew(qint64 ms) { wallClockSkew = ms; }

bool PublishWaitOver() { return !unsettledPublish() || waitOver(*unsettledPublish()); }

void SetSiteAdoptedHook(std::function<void()> hook) { siteAdoptedHook() = std::move(hook); }

QString PublishRecord::KnownSite() { return currentState().knownSite; }

void PublishRecord::SetKnownSite(const QString& site) { currentState().knownSite = site; }

QString PublishRecord::RecordBeforeSend(const QString& sent, const QString& before)
{
    const QString notWritten = keepUnsettled(UnsettledPublish{sent, before, 0, steadyMs() + landingWindowMs()});
    if (!notWritten.isEmpty())
        dropUnsettled();
    return notWritten;
}

void PublishRecord::Drop() { dropUnsettled(); }

void PublishRecord::EndAfterThrow()
{
    if (const std::optional<UnsettledPublish>& kept = unsettledPublish(); kept && kept->landsUntil == 0)
        keepUnsettled(UnsettledPublish{kept->sent, kept->before, nowMs() + landingWindowMs(),
                                       steadyMs() + landingWindowMs()});
}

void PublishRecord::SettleNoAnswer(SiteSend& send, const QString& sent, const QString& before)
{
    settleNoAnswer(send, sent, before);
}

bool PublishRecord::SameSite(const QString& a, const QString& b) { return sameSite(a, b); }

void PublishRecord::SiteAdopted()
{
    DialogResult = 99;
    if (siteAdoptedHook())
        siteAdoptedHook()();
}
