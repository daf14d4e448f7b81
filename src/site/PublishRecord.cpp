#include "site/PublishRecord.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapLimits.h"
#include "platform/system/Paths.h"
#include "site/PublishClock.h"
#include "site/SiteDigest.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/FileReplace.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

// A site as deciding needs it (site/SiteDigest.h). Empty: not known.
using SiteDigest = QByteArray;

// A publish whose answer never came, kept until a reading of the site tells
// what became of it. While one is kept nothing is published: the next publish
// would send tables without it, and if it then landed it would take that
// publish off the site again without a word. A reading that does not find it
// settles it only once it can no longer land (Http::kLateLandingMs after the
// program gave up on it).
//
// Its record in the member's data is written before the request leaves,
// without an end, and given its end when the program gives up; the answer,
// or a reading that settles it, marks it settled. A program that ends while
// it waits (killed, crashed, the power gone) thus leaves the record behind,
// and the next run waits for it too.
//
// The record is one file kept in place: made once (whole, synced, its folder
// synced), then written over, block for block, and synced once per publish.
// Its first line holds a checksum of what follows, so that one torn by a
// power cut while it was written over counts as a publish that may have been
// sent. Settling writes it over without a sync: lost to a power cut, it
// leaves the publish on record, which the next run settles by reading the
// site.
//
// The wait is on the boot clock, which no setting of the wall clock moves
// and which goes on while the machine sleeps. The record names its boot: a
// later run of the same boot waits until the record's end (one window from
// when it was written when it has none); a run of another boot, which cannot
// know how long ago it was written, waits one whole window from when it
// first read it, and writes that end in its own boot's terms so that its own
// restarts go on with the same wait.
struct UnsettledPublish {
    SiteDigest sent;        // the site as the service would keep it had it landed; empty: not known
    SiteDigest before;      // the site as last known on the service before it; empty: not known
    bool gaveUp = false;    // the run that sent it gave up on its answer: the service did not answer in time
    bool endKnown = false;  // the record holds waitEnds (a run gave up on it, or a run of this boot took over its wait)
    qint64 written = 0;     // on the boot clock, when it was put on record
    qint64 waitEnds = 0;    // on the boot clock: when the wait ends
    bool told = false;      // this run has told the member of it
    bool rewrite = false;   // read with a wait the record does not hold in this boot's terms
};

const QString kUnsettledFile = QStringLiteral("unsettled-publish.json");

// The record's first line: this, then the checksum (SHA-256, in hex) of the
// second line, which holds the record. Spaces fill it to whole blocks, so
// that writing it over never changes its size, and a sync writes data only.
const QByteArray kRecordHead = QByteArrayLiteral("publish-record 1 ");
constexpr qsizetype kRecordBlock = 4096;
const QByteArray kSettledBody = QByteArrayLiteral("{\"settled\":true}");

// Two site texts as a JSON file, as the earlier form of the record kept them:
// each text is held to what one answer of the service carries, and JSON
// writes a character in six bytes at the most.
constexpr qint64 kMaxUnsettledFileBytes = 2 * 6 * qint64(Soap::kMaxDocumentBytes) + 4096;

qint64 lateLandingWindow = 0;

qint64 landingWindowMs() { return lateLandingWindow > 0 ? lateLandingWindow : Http::kLateLandingMs; }

qint64 nowMs() { return PublishClock::WallMs(); }

qint64 bootMs() { return PublishClock::BootMs(); }

// What identifies one state of the record's file, so that a record another
// run wrote, replaced or removed is read again. Written over in place, the
// file keeps its size and inode, and two writes may fall in one tick of the
// file system's clock: its first line, which holds the checksum, tells them
// apart.
struct RecordStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;  // ns
    quint64 inode = 0;
    QByteArray head;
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
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char head[128];
            const ssize_t n = ::pread(fd, head, sizeof head, 0);
            if (n > 0)
                stamp.head = QByteArray(head, qsizetype(n));
            ::close(fd);
        }
    }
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

// Resolved once for each member's folder: finding a name case-blind reads
// the folder, and the path is asked for at every step of a publish.
QString unsettledPath()
{
    static QString folder, path;
    if (UserDataPath.isEmpty())
        return QString();
    if (folder != UserDataPath || path.isEmpty()) {
        path = Paths::resolve(UserDataPath, kUnsettledFile);
        folder = UserDataPath;
    }
    return path;
}

// The digest of a site text; none when a table does not read. The last two
// texts are remembered: a publish digests what it sends, and the next one
// what the service then holds, which is the same text.
std::optional<SiteDigest> siteDigest(const QString& text)
{
    struct Remembered {
        bool valid = false;
        QString text;
        std::optional<SiteDigest> digest;
    };
    static Remembered remembered[2];
    static int next = 0;
    for (const Remembered& r : remembered)
        if (r.valid && r.text.size() == text.size() && (r.text.constData() == text.constData() || r.text == text))
            return r.digest;
    Remembered& r = remembered[next];
    next = 1 - next;
    r = Remembered{true, text, SiteDigestOf(text)};
    return r.digest;
}

// The digest as the record keeps it: each table's by its name, in hex; null
// when not known.
QJsonValue digestJson(const SiteDigest& digest)
{
    if (digest.size() != kSiteTableCount * kTableDigestBytes)
        return QJsonValue();
    QJsonObject o;
    for (int i = 0; i < kSiteTableCount; ++i)
        o.insert(QLatin1String(SiteTables()[i].name),
                 QString::fromLatin1(digest.mid(i * kTableDigestBytes, kTableDigestBytes).toHex()));
    return o;
}

// A digest as the record keeps it: an empty one for null (not known), none
// for anything else that is not every table's digest.
std::optional<SiteDigest> digestFromJson(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return SiteDigest();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    SiteDigest out;
    for (int i = 0; i < kSiteTableCount; ++i) {
        const QString hex = o.value(QLatin1String(SiteTables()[i].name)).toString();
        if (hex.size() != 2 * kTableDigestBytes)
            return std::nullopt;
        for (const QChar c : hex)
            if (!c.isDigit() && !(c >= u'a' && c <= u'f'))
                return std::nullopt;
        out += QByteArray::fromHex(hex.toLatin1());
    }
    return out;
}

// A time the record keeps on the boot clock; none when it holds none that a
// clock can reach.
std::optional<qint64> bootTime(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double ms = value.toDouble();
    if (!std::isfinite(ms) || std::abs(ms) > 9.0e15)
        return std::nullopt;
    return qint64(ms);
}

// What the record holds: the publish's sites and how its run left it. None
// when it does not read; its times are then those of no boot.
struct RecordContents {
    UnsettledPublish kept;
    QString boot;
    std::optional<qint64> written, ends;
};

std::optional<RecordContents> parseRecord(const QJsonObject& o)
{
    RecordContents r;
    const QJsonValue sent = o.value(QLatin1String("sent"));
    if (sent.isString()) {
        // The earlier form: both sites whole, and an end on the wall clock,
        // set when the run gave up, which says nothing of this boot.
        const QString before = o.value(QLatin1String("before")).toString();
        const std::optional<SiteDigest> s = siteDigest(sent.toString());
        const std::optional<SiteDigest> b = before.isEmpty() ? SiteDigest() : siteDigest(before);
        if (!s || !b)
            return std::nullopt;
        r.kept.sent = *s;
        r.kept.before = *b;
        r.kept.gaveUp = o.value(QLatin1String("landsUntil")).isDouble();
        return r;
    }
    if (!o.contains(QLatin1String("sent")))
        return std::nullopt;
    const std::optional<SiteDigest> s = digestFromJson(sent);
    const std::optional<SiteDigest> b = digestFromJson(o.value(QLatin1String("before")));
    if (!s || !b)
        return std::nullopt;
    r.kept.sent = *s;
    r.kept.before = *b;
    r.kept.gaveUp = o.value(QLatin1String("gaveUp")).toBool();
    r.boot = o.value(QLatin1String("boot")).toString();
    r.written = bootTime(o.value(QLatin1String("written")));
    r.ends = bootTime(o.value(QLatin1String("ends")));
    return r;
}

// The record's file as written: its head with the checksum, the record, and
// spaces to whole blocks.
QByteArray recordFileBytes(const QByteArray& record)
{
    QByteArray out = kRecordHead + QCryptographicHash::hash(record, QCryptographicHash::Sha256).toHex() + '\n' +
                     record + '\n';
    out.append((out.size() + kRecordBlock - 1) / kRecordBlock * kRecordBlock - out.size(), ' ');
    return out;
}

// What a record's file holds: a record (JSON) to read, or that nothing is
// unsettled. A file in the earlier form, without a head, is its record whole.
// A head whose checksum does not match (torn while written over) gives no
// record, which reads as a publish of unknown contents.
struct RecordFile {
    bool settled = false;
    QByteArray record;
};

RecordFile recordInFile(const QByteArray& bytes)
{
    if (!bytes.startsWith(kRecordHead))
        return RecordFile{false, bytes};
    const qsizetype headEnd = bytes.indexOf('\n');
    const qsizetype end = headEnd < 0 ? -1 : bytes.indexOf('\n', headEnd + 1);
    if (end < 0)
        return {};
    const QByteArray sum = bytes.mid(kRecordHead.size(), headEnd - kRecordHead.size());
    const QByteArray record = bytes.mid(headEnd + 1, end - headEnd - 1);
    if (sum != QCryptographicHash::hash(record, QCryptographicHash::Sha256).toHex())
        return {};
    if (record == kSettledBody)
        return RecordFile{true, {}};
    return RecordFile{false, record};
}

// The record of this or another run. One that cannot be read is never taken
// as none: it stands for a publish of unknown contents. A record whose sites
// read is never taken as damaged for its times: an end past one window from
// now is only brought back to it.
std::optional<UnsettledPublish> readUnsettled(const QString& path)
{
    // Only a file is a record: a folder in its place (made by hand) holds none.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    std::optional<RecordContents> read;
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxUnsettledFileBytes) {
        // Not while another run writes it over (OverwriteInPlace locks it).
        ::flock(file.handle(), LOCK_SH);
        const RecordFile held = recordInFile(file.read(kMaxUnsettledFileBytes));
        ::flock(file.handle(), LOCK_UN);
        if (held.settled)
            return std::nullopt;
        const QJsonObject o = QJsonDocument::fromJson(held.record).object();
        if (!o.isEmpty())
            read = parseRecord(o);
    }
    RecordContents r = read.value_or(RecordContents{});
    const qint64 now = bootMs();
    const qint64 window = landingWindowMs();
    std::optional<qint64> end;
    if (!r.boot.isEmpty() && r.boot == PublishClock::BootId())
        end = r.ends ? r.ends : r.written ? std::optional<qint64>(*r.written + window) : std::nullopt;
    UnsettledPublish kept = r.kept;
    kept.written = r.written.value_or(now);
    if (end && *end <= now + window) {
        kept.endKnown = r.ends.has_value();
        kept.waitEnds = *end;
    } else {
        // Another boot, a record of no boot, or an end further off than any
        // publish can still land: one window from now, kept in this boot's terms.
        kept.endKnown = true;
        kept.waitEnds = now + window;
        kept.rewrite = true;
    }
    return kept;
}

bool waitOver(const UnsettledPublish& kept) { return bootMs() >= kept.waitEnds; }

// Writes `kept` to `path` and syncs it to the disk: over the record's file in
// place, or as a new file (its folder synced too) when there is none of its
// size. "" when it is there; otherwise why it could not be written, for the
// member.
QString writeRecord(const QString& path, const UnsettledPublish& kept)
{
    QJsonObject o;
    o.insert(QLatin1String("boot"), PublishClock::BootId());
    o.insert(QLatin1String("written"), double(kept.written));
    o.insert(QLatin1String("ends"), kept.endKnown ? QJsonValue(double(kept.waitEnds)) : QJsonValue());
    o.insert(QLatin1String("gaveUp"), kept.gaveUp);
    o.insert(QLatin1String("sent"), digestJson(kept.sent));
    o.insert(QLatin1String("before"), digestJson(kept.before));
    const QByteArray bytes = recordFileBytes(QJsonDocument(o).toJson(QJsonDocument::Compact));
    QString error;
    int errorNumber = 0;
    switch (OverwriteInPlace(path, bytes, true, &error, &errorNumber)) {
    case InPlaceWrite::Written: return QString();
    case InPlaceWrite::Failed: return WriteFailureReason(path, errorNumber, error);
    case InPlaceWrite::NotThere: break;
    }
    const bool written = ReplaceFileContents(
        path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); }, &error, ReplaceSync::ToDisk, &errorNumber);
    return written ? QString() : WriteFailureReason(path, errorNumber, error);
}

// The state for the member logged in now, the record as last read: what
// the program knows of the site, which no other run changes.
PublishState& memberState(bool* fresh = nullptr)
{
    PublishState& s = publishState();
    const QString path = unsettledPath();
    const bool isFresh = !s.looked || s.path != path;
    if (isFresh) {
        s = PublishState{};
        s.looked = true;
        s.path = path;
    }
    if (fresh)
        *fresh = isFresh;
    return s;
}

// The state for the member logged in now, with the record read again
// whenever its file is not as this run last saw it: another run on the same
// member's data may have written or removed it meanwhile. A record read with
// a wait it does not hold is written again with it, unless another run has
// changed it since.
PublishState& currentState()
{
    bool fresh = false;
    PublishState& s = memberState(&fresh);
    const QString& path = s.path;
    const RecordStamp stamp = stampOf(path);
    if (!fresh && stamp == s.stamp)
        return s;
    s.stamp = stamp;
    s.unsettled = readUnsettled(path);
    if (s.unsettled && s.unsettled->rewrite) {
        s.unsettled->rewrite = false;
        if (stampOf(path) == stamp && writeRecord(path, *s.unsettled).isEmpty())
            s.stamp = stampOf(path);
    }
    return s;
}

const std::optional<UnsettledPublish>& unsettledPublish() { return currentState().unsettled; }

// Keeps `kept` in memory and in the member's data. "" when it is in both;
// otherwise why it could not be written, for the member: a restart would
// then forget it.
QString keepUnsettled(const UnsettledPublish& kept)
{
    PublishState& s = currentState();
    s.unsettled = kept;
    if (s.path.isEmpty())
        return QString();
    const QString notWritten = writeRecord(s.path, kept);
    s.stamp = stampOf(s.path);
    return notWritten;
}

// Nothing is unsettled any more, here or in the member's data: the record's
// file says so, unsynced (see UnsettledPublish); a file that cannot be
// written over in place (the earlier form) is removed.
void dropUnsettled()
{
    PublishState& s = currentState();
    s.unsettled.reset();
    if (s.path.isEmpty())
        return;
    static const QByteArray settled = recordFileBytes(kSettledBody);
    if (OverwriteInPlace(s.path, settled, false) != InPlaceWrite::Written)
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

// Whether a site text is the site of a digest. A text with a table that does
// not read, or a digest not known, is never the same as another.
bool isSite(const SiteDigest& digest, const QString& text)
{
    if (digest.isEmpty())
        return false;
    const std::optional<SiteDigest> d = siteDigest(text);
    return d && *d == digest;
}

// The site as the service holds it. A text with a table that cannot be read
// (damaged: it would take far more cells than its text) is no site here, so
// that nothing is settled or told on what it seems to hold.
SiteRead readSiteBack()
{
    SiteRead read = ReadSiteFromService();
    if (read.site && !siteDigest(read.text)) {
        read.site = false;
        read.text.clear();
    }
    return read;
}

// The wall-clock time, to the second, by which the wait has surely ended:
// rounded up, so that the member trying again at that time is not refused.
// The wall clock and the boot clock are read one after the other, so their
// difference wavers by a millisecond or so; rounded up to the second, one
// wait could be told at two times, a second apart, in two messages. A wait's
// end is told as it was first told until the two clocks move apart by more
// than that (the wall clock set), when it is worked out anew.
qint64 waitEndsOnWallClock(const UnsettledPublish& kept)
{
    static struct {
        qint64 waitEnds = -1;
        qint64 unrounded = 0;
        qint64 told = 0;
    } first;
    const qint64 left = std::max<qint64>(0, kept.waitEnds - bootMs());
    const qint64 unrounded = nowMs() + left;
    if (kept.waitEnds == first.waitEnds && std::abs(unrounded - first.unrounded) < 500)
        return first.told;
    first = {kept.waitEnds, unrounded, (unrounded + 999) / 1000 * 1000};
    return first.told;
}

QString clockTime(const UnsettledPublish& kept)
{
    return QDateTime::fromMSecsSinceEpoch(waitEndsOnWallClock(kept)).toString(QStringLiteral("HH:mm:ss"));
}

// How the earlier publish ended, in front of what became of it: a run that
// gave up on its answer was not answered in time; a record without that was
// left by a run that ended (killed, crashed, the power gone) or failed while
// it waited, and nothing is known of the service's answer.
QString lateLead(const UnsettledPublish& kept)
{
    return kept.gaveUp ? QStringLiteral("上次发布时服务没有及时回答") : QStringLiteral("上次发布时没有收到服务的回答");
}

QString noAnswerLead(const UnsettledPublish& kept)
{
    return kept.gaveUp ? QStringLiteral("上次发布时服务没有回答") : QStringLiteral("上次发布时没有收到服务的回答");
}

// What the site holds besides the publish, which it does not hold: what it
// held before, something else (changed from another machine or the web
// editor), or "" when what it held before is not known.
QString siteBesides(const QString& site, const UnsettledPublish& kept)
{
    if (kept.before.isEmpty())
        return QString();
    return isSite(kept.before, site) ? QStringLiteral("，网站仍是原来的内容")
                                     : QStringLiteral("，网站上现在的内容也不是原来的，可能在别处修改过网站");
}

// Where the earlier publish stands on a site that does not hold it: not on
// it yet, or, when the record no longer says what it sent, not known.
QString notOnSite(const QString& site, const UnsettledPublish& kept)
{
    if (kept.sent.isEmpty())
        return QStringLiteral("本机的发布记录已损坏，还不知道那次的修改是否已经发布到网站上");
    return QStringLiteral("那次的修改现在还没有在网站上") + siteBesides(site, kept);
}

// Right after a publish that got no answer: reads the site back and makes
// the outcome what the site says: accepted when it holds what was sent;
// otherwise a failure whose account says what the site holds now, or that it
// cannot be read, and that the publish may still land, which keeps every
// publish back until it is found on the site or can no longer land. The
// record is on disk already: when its end cannot be added, a restart of this
// boot still waits one window from the record's time.
void settleNoAnswer(SiteSend& send, const QString& sent, const QString& before)
{
    const UnsettledPublish* onRecord = unsettledPublish() ? &*unsettledPublish() : nullptr;
    UnsettledPublish kept;
    kept.sent = siteDigest(sent).value_or(SiteDigest());
    kept.before = before.isEmpty() ? SiteDigest() : siteDigest(before).value_or(SiteDigest());
    kept.gaveUp = true;
    kept.endKnown = true;
    kept.written = onRecord ? onRecord->written : bootMs();
    kept.waitEnds = bootMs() + landingWindowMs();
    kept.told = true;  // by the account below
    const SiteRead read = readSiteBack();
    if (read.site && isSite(kept.sent, read.text)) {
        settleWith(sent);
        send.outcome = CallOutcome{};
        send.outcome.ok = true;
        send.outcome.answer = kPlainOk;
        return;
    }
    keepUnsettled(kept);
    const QString lead = QStringLiteral("抱歉！这次发布没有收到服务器的回答。");
    if (!read.site) {
        send.outcome.account = CallFailureMessage(
            lead + QStringLiteral("网站也无法读取，还不知道这次的修改是否已经发布到网站上。"
                                  "在 %1 之前它仍可能发布到网站上；在此之前不会再发布网站，下次发布前会先读取网站。")
                       .arg(clockTime(kept)),
            send.outcome);
        return;
    }
    send.outcome.account = CallFailureMessage(
        lead + QStringLiteral("重新读取网站后看到：这次的修改现在还没有在网站上%1。"
                              "服务可能还在处理这次发布，在 %2 之前它仍可能发布到网站上；"
                              "在此之前不会再发布网站，请您在 %2 之后再操作。")
                   .arg(siteBesides(read.text, kept), clockTime(kept)),
        send.outcome);
}

// The tables, site.dat and the area pages take the site as the service holds
// it, so that what the member sees and what the next publish sends hold it;
// the member is told `told` (by `tell` when given). False: it did not load,
// and the next settling tries again.
bool adoptSite(const QString& site, const UnsettledPublish& kept, const QString& told, const QString& notLoaded,
               const SiteTakenInTeller& tell)
{
    bool adopted = false;
    try {
        adopted = AdoptSiteText(site);
    } catch (const std::exception&) {
        adopted = false;
    }
    if (!adopted) {
        // Found again as landed, whatever the clock says then.
        UnsettledPublish again = kept;
        again.sent = siteDigest(site).value_or(SiteDigest());
        keepUnsettled(again);
        MsgBox::info(notLoaded + QStringLiteral("网站的内容无法读入，这次没有发布，请您重新打开网站后再试。"));
        return false;
    }
    settleWith(site);
    PublishRecord::SiteAdopted();
    if (tell)
        tell(told);
    else
        MsgBox::info(told);
    return true;
}

void markTold()
{
    if (std::optional<UnsettledPublish>& kept = currentState().unsettled)
        kept->told = true;
}

}  // namespace

bool SettlePublish(const SiteTakenInTeller& tell)
{
    if (!unsettledPublish())
        return true;
    const UnsettledPublish kept = *unsettledPublish();
    const SiteRead read = readSiteBack();
    const QString notKept = QStringLiteral("所以这次的修改没有发布，也没有保存，请您在 %1 之后再操作一次。");
    if (!read.site) {
        if (!waitOver(kept)) {
            markTold();
            MsgBox::info(CallFailureMessage(
                noAnswerLead(kept) +
                    QStringLiteral("，还不知道那次的修改是否已经发布到网站上，现在仍无法读取网站。"
                                   "在 %1 之前它仍可能发布到网站上，那时会把这次的修改换掉，")
                        .arg(clockTime(kept)) +
                    notKept.arg(clockTime(kept)),
                read.outcome));
            return false;
        }
        // It can no longer land, and what it did cannot be learnt: the site
        // is published over rather than kept from publishing for good.
        settleWith(QString());
        MsgBox::info(noAnswerLead(kept) +
                     QStringLiteral("，那次的修改是否已经发布到网站上已无法知道（现在无法读取网站），"
                                    "但它已不会再发布到网站上。这次的修改现在发布，发布成功后网站上就是这里显示的内容。"));
        return true;
    }
    const QString tryAgain = QStringLiteral("这次的修改还没有发布，请您再操作一次。");
    if (isSite(kept.sent, read.text)) {
        adoptSite(read.text, kept,
                  lateLead(kept) + QStringLiteral("，现在已确认那次的修改已经发布到网站上，这里已按网站现在的内容更新。") +
                      tryAgain,
                  QStringLiteral("上次的修改已经发布到网站上，但"), tell);
        return false;
    }
    if (!waitOver(kept)) {
        markTold();
        MsgBox::info(QStringLiteral("抱歉！") + lateLead(kept) +
                     QStringLiteral("，%1。但在 %2 之前它仍可能发布到网站上，那时会把这次的修改换掉，")
                         .arg(notOnSite(read.text, kept), clockTime(kept)) +
                     notKept.arg(clockTime(kept)));
        return false;
    }
    // It can no longer land.
    if (isSite(kept.before, read.text)) {
        settleWith(read.text);
        MsgBox::info(QStringLiteral("已确认上次的修改没有发布到网站上，网站仍是原来的内容。"));
        return true;
    }
    // The site holds what the program does not know: it is taken as it is
    // rather than published over.
    adoptSite(read.text, kept,
              lateLead(kept) +
                  QStringLiteral("，那次的修改现在不在网站上%1。这里已按网站现在的内容更新。").arg(siteBesides(read.text, kept)) +
                  tryAgain,
              QStringLiteral("网站上的内容不是上次发布的，但"), tell);
    return false;
}

QString SettledByDownload(const QString& site)
{
    const std::optional<UnsettledPublish> kept = unsettledPublish();
    currentState().knownSite = site;
    if (!kept)
        return QString();
    if (isSite(kept->sent, site)) {
        settleWith(site);
        return lateLead(*kept) + QStringLiteral("，现在已确认那次的修改已经发布到网站上。");
    }
    if (!waitOver(*kept)) {
        // Told once in this run: the member who has not heard of it (the run
        // that sent it ended while it waited) learns why nothing is
        // published until when.
        if (kept->told)
            return QString();
        markTold();
        return lateLead(*kept) +
               QStringLiteral("，%1。但在 %2 之前它仍可能发布到网站上，那时会把这里显示的内容换掉；"
                              "在此之前不会再发布网站，请您在 %2 之后再修改网站。")
                   .arg(notOnSite(site, *kept), clockTime(*kept));
    }
    // The tables now hold the site as it is, and the publish can no longer
    // land on it.
    settleWith(site);
    if (isSite(kept->before, site))
        return QStringLiteral("已确认上次的修改没有发布到网站上，网站仍是原来的内容。");
    return lateLead(*kept) +
           QStringLiteral("，已确认那次的修改没有发布到网站上%1。这里显示的是网站现在的内容。")
               .arg(kept->before.isEmpty() ? QString()
                                           : QStringLiteral("，网站上现在的内容也不是原来的，可能在别处修改过网站"));
}

bool PublishUnsettled() { return unsettledPublish().has_value(); }

qint64 UnsettledPublishEnds() { return unsettledPublish() ? waitEndsOnWallClock(*unsettledPublish()) : 0; }

void ForgetUnsettledPublish() { publishState() = PublishState{}; }

void SetLateLandingWindow(qint64 ms) { lateLandingWindow = ms; }

void SetWallClockSkew(qint64 ms) { PublishClock::SetWallSkew(ms); }

bool PublishWaitOver() { return !unsettledPublish() || waitOver(*unsettledPublish()); }

void SetSiteAdoptedHook(std::function<void()> hook) { siteAdoptedHook() = std::move(hook); }

QString PublishRecord::KnownSite() { return memberState().knownSite; }

void PublishRecord::SetKnownSite(const QString& site) { memberState().knownSite = site; }

QString PublishRecord::RecordBeforeSend(const QString& sent, const QString& before)
{
    UnsettledPublish kept;
    kept.sent = siteDigest(sent).value_or(SiteDigest());
    kept.before = before.isEmpty() ? SiteDigest() : siteDigest(before).value_or(SiteDigest());
    kept.written = bootMs();
    kept.waitEnds = kept.written + landingWindowMs();
    const QString notWritten = keepUnsettled(kept);
    if (!notWritten.isEmpty())
        dropUnsettled();
    else
        PrepareCopyOfSentSite(sent);  // while it is sent: named site.dat once the service takes it
    return notWritten;
}

void PublishRecord::Drop() { dropUnsettled(); }

void PublishRecord::EndAfterThrow()
{
    if (const std::optional<UnsettledPublish>& kept = unsettledPublish(); kept && !kept->endKnown) {
        UnsettledPublish ended = *kept;
        ended.endKnown = true;
        ended.waitEnds = bootMs() + landingWindowMs();
        keepUnsettled(ended);
    }
}

void PublishRecord::SettleNoAnswer(SiteSend& send, const QString& sent, const QString& before)
{
    settleNoAnswer(send, sent, before);
}

bool PublishRecord::SameSite(const QString& a, const QString& b)
{
    const std::optional<SiteDigest> d = siteDigest(a);
    return d && isSite(*d, b);
}

void PublishRecord::SiteAdopted()
{
    DialogResult = 99;
    if (siteAdoptedHook())
        siteAdoptedHook()();
}

QString PublishRecord::BootId() { return PublishClock::BootId(); }

qint64 PublishRecord::BootClockMs() { return PublishClock::BootMs(); }

void PublishRecord::SetBootForTests(const QString& bootId, qint64 clockSkewMs) { PublishClock::SetBoot(bootId, clockSkewMs); }
