#include "site/Publish.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QWidget>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/http/Http.h"
#include "platform/soap/SoapLimits.h"
#include "platform/system/Paths.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/HomePage.h"
#include "site/SitePlaces.h"
#include "store/DialogExchange.h"
#include "store/FileReplace.h"
#include "store/MD5.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"

namespace {

const QString kBuilder = QStringLiteral("frm网店官网");
const QString kNoSiteDomain =
    QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。");
const QString kNoPublishDomain = QStringLiteral("抱歉！您尚未注册Velmora网站域名，请您先注册域名后再设置您的网站。");

const QString kField = QStringLiteral("{/F}");
const QString kRecord = QStringLiteral("{//R}");
const QString kTable = QStringLiteral("{///T}");
const QString kUnsettled = QStringLiteral("抱歉！还不知道上次的修改是否已经发布到网站上，这次没有发布，请您稍后再试。");

// The markers of the site text in wire form and as the service keeps it.
struct SiteMarks {
    QString field, record, table;
    bool wire;  // "<", ">" and "'" written "&x_;", "&d_;" and "''"
};

const SiteMarks& wireMarks()
{
    static const SiteMarks m{kField, kRecord, kTable, true};
    return m;
}

const SiteMarks& localMarks()
{
    static const SiteMarks m{QStringLiteral("</F>"), QStringLiteral("<//R>"), QStringLiteral("<///T>"), false};
    return m;
}

void appendValue(QString& out, const QString& value, const SiteMarks& marks)
{
    if (!marks.wire) {
        out += value;
        out += marks.field;
        return;
    }
    // Runs between the characters written otherwise go in whole.
    const char16_t* c = QStringView(value).utf16();
    const qsizetype n = value.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i];
        if (u != u'<' && u != u'>' && u != u'\'')
            continue;
        out += QStringView(c + from, i - from);
        out += u == u'<' ? QLatin1String("&x_;") : u == u'>' ? QLatin1String("&d_;") : QLatin1String("''");
        from = i + 1;
    }
    out += QStringView(c + from, n - from);
    out += marks.field;
}

void appendRecord(QString& out, const QStringList& record, const SiteMarks& marks)
{
    for (const QString& value : record)
        appendValue(out, value, marks);
    out += marks.record;
}

// What a site table sends: GoodsAreaMode its record 0, every other table all
// of its records.
qsizetype sentRecords(const SiteTableRef& t)
{
    return t.table == &GoodsAreaMode ? std::min<qsizetype>(1, t.table->size()) : t.table->size();
}

QString withoutBlanks(const QString& page)
{
    qsizetype from = 0;
    qsizetype to = page.size();
    while (from < to && page.at(from) == u' ')
        ++from;
    while (to > from && page.at(to - 1) == u' ')
        --to;
    return page.mid(from, to - from);
}

// The page as the call carries it: "<" and ">" written "&x_;" and "&d_;", in one pass.
QString withWireBrackets(const QString& page)
{
    const char16_t* c = QStringView(page).utf16();
    const qsizetype n = page.size();
    qsizetype brackets = 0;
    for (qsizetype i = 0; i < n; ++i)
        brackets += c[i] == u'<' || c[i] == u'>';
    if (brackets == 0)
        return page;
    QString out(n + 3 * brackets, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i];
        if (u == u'<' || u == u'>') {
            *o++ = u'&';
            *o++ = u == u'<' ? u'x' : u'd';
            *o++ = u'_';
            *o++ = u';';
        } else {
            *o++ = u;
        }
    }
    return out;
}

SiteSend sendVersionOne();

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
    DialogResult = 99;
    if (siteAdoptedHook())
        siteAdoptedHook()();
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

namespace {

QString siteText(const SiteMarks& marks)
{
    QString out;
    out.reserve(64 * 1024);
    for (int f = 0; f < kSiteFields; ++f)
        appendValue(out, SiteField(PublishVersion, f), marks);
    out += marks.record + QStringLiteral("SiteInfo") + marks.table;
    for (int i = 1; i < kSiteTableCount; ++i) {
        const SiteTableRef& t = SiteTables()[i];
        const qsizetype n = sentRecords(t);
        for (qsizetype r = 0; r < n; ++r)
            appendRecord(out, t.table->at(r), marks);
        out += QString::fromLatin1(t.name) + marks.table;
    }
    return out;
}

}  // namespace

QString CreateSiteData() { return siteText(wireMarks()); }

QString PublishToken(const QString& page)
{
    return MD5(QString::number(withoutBlanks(page).size()), 32).mid(7, 12);
}

namespace {

// What a value must not hold: the record markers and the wire escapes, in
// both spellings. The first in this order that a value holds is named.
constexpr QStringView kMarkers[] = {
    u"{/F}", u"{//R}", u"{///T}", u"&x_;", u"&d_;", u"</F>", u"<//R>", u"<///T>",
};

// The first marker (in kMarkers' order) that the value holds, or "". One look
// at each character: every marker starts with "{", "&" or "<".
QStringView markerIn(QStringView value)
{
    const char16_t* c = QStringView(value).utf16();
    const qsizetype n = value.size();
    unsigned found = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i];
        if (u != u'{' && u != u'&' && u != u'<')
            continue;
        const QStringView rest = value.sliced(i);
        for (size_t m = 0; m < std::size(kMarkers); ++m)
            if (kMarkers[m].front() == u && rest.startsWith(kMarkers[m]))
                found |= 1u << m;
    }
    for (size_t m = 0; m < std::size(kMarkers); ++m)
        if (found & (1u << m))
            return kMarkers[m];
    return {};
}

}  // namespace

QString SiteMarkerProblem()
{
    const auto problem = [](const QString& value) { return markerIn(value).toString(); };
    // The place as the size refusal names it, in the member's words.
    const auto message = [](const QString& marker, const char* table, qsizetype record, qsizetype field) {
        return QStringLiteral("抱歉！网站内容中含有不能发布的文字“%1”（在 %2），请您修改这段内容后再发布。")
            .arg(marker, SiteValuePlace(table, record, field));
    };
    for (int f = 0; f < kSiteFields; ++f)
        if (const QString m = problem(SiteField(PublishVersion, f)); !m.isEmpty())
            return message(m, "SiteInfo", 0, f);
    for (int i = 1; i < kSiteTableCount; ++i) {
        const SiteTableRef& t = SiteTables()[i];
        const qsizetype n = sentRecords(t);
        for (qsizetype r = 0; r < n; ++r)
            for (qsizetype f = 0; f < t.table->at(r).size(); ++f)
                if (const QString m = problem(t.table->at(r).at(f)); !m.isEmpty())
                    return message(m, t.name, r, f);
    }
    return QString();
}

QString SiteSizeProblem(const QString& siteData)
{
    const qsizetype bytes = UploadedDataAnswerBytes(siteData);
    if (bytes <= Soap::kMaxResultBytes)
        return QString();
    // A value's share of the answer, near enough to name the largest.
    qsizetype largest = -1;
    const char* table = "SiteInfo";
    qsizetype largestRecord = 0;
    qsizetype largestField = 0;
    const auto consider = [&](const QString& value, const char* name, qsizetype record, qsizetype field) {
        const qsizetype b = UploadedDataAnswerBytes(value);
        if (b <= largest)
            return;
        largest = b;
        table = name;
        largestRecord = record;
        largestField = field;
    };
    for (int f = 0; f < kSiteFields; ++f)
        consider(SiteField(PublishVersion, f), "SiteInfo", PublishVersion, f);
    for (int i = 1; i < kSiteTableCount; ++i) {
        const SiteTableRef& t = SiteTables()[i];
        const qsizetype n = sentRecords(t);
        for (qsizetype r = 0; r < n; ++r)
            for (qsizetype f = 0; f < t.table->at(r).size(); ++f)
                consider(t.table->at(r).at(f), t.name, r, f);
    }
    // Rounded so that a site over the bound never reads as within it.
    const auto kbUp = [](qsizetype b) { return QString::number((b + 1023) / 1024); };
    return QStringLiteral("抱歉！网站内容太多（%1 KB，最多 %2 KB），发布后将无法再次打开网站。"
                          "其中最大的一项在 %3（%4 KB），请您删减网站内容后再发布。")
        .arg(kbUp(bytes), QString::number(Soap::kMaxResultBytes / 1024),
             SiteValuePlace(table, largestRecord, largestField), kbUp(largest));
}

SiteSend SendSite()
{
    // The publish marks version 1 as published and its page build loads the
    // current category's fields into it. Unless the service takes the site,
    // version 1 must be as it was, or it would differ from the accepted
    // version although nothing was published.
    // A text that XML cannot carry would reach the service without the
    // characters the writer leaves out, and the check value, counted here,
    // would never match: the site is made fit first, in the tables, so that
    // what is kept is what is sent.
    FitSiteTables();
    const bool loaded = PublishVersion < SiteInfo.size();
    const QStringList before = SiteInfo.value(PublishVersion);
    const auto putBack = [&] {
        if (loaded && PublishVersion < SiteInfo.size())
            SiteInfo[PublishVersion] = before;
    };
    SiteSend result;
    if (PublishUnsettled()) {
        result.refusal = kUnsettled;
        return result;
    }
    try {
        result = sendVersionOne();
    } catch (...) {
        putBack();
        // Whether the request left is not known: its record stays, with an end.
        if (const std::optional<UnsettledPublish>& kept = unsettledPublish(); kept && kept->landsUntil == 0)
            keepUnsettled(UnsettledPublish{kept->sent, kept->before, nowMs() + landingWindowMs(),
                                           steadyMs() + landingWindowMs()});
        throw;
    }
    if (!result.sent || !result.outcome.ok || !IsPlainSuccess(result.outcome.answer)) {
        putBack();
    } else {
        currentState().knownSite = result.sentSite;
        SiteTablesCommitted();
    }
    return result;
}

namespace {

SiteSend sendVersionOne()
{
    SiteSend result;
    SetSiteField(PublishVersion, kPublishStateField, QStringLiteral("2"));
    result.refusal = SiteMarkerProblem();
    if (!result.refusal.isEmpty())
        return result;
    const QString data = CreateSiteData();
    // The same tables as the service keeps them, taken with them: the page
    // build below may load other values into version 1.
    result.sentSite = siteText(localMarks());
    result.refusal = SiteSizeProblem(data);
    if (!result.refusal.isEmpty())
        return result;
    bool complete = true;
    QString page = CreateSiteHtml(PublishVersion, PreviewFiles::None, &complete);
    // The generator has told the member what it could not build; a page with
    // a block missing is not put on the member's site.
    if (!complete)
        return result;
    // The page is built from fit tables; what else went into it is made fit
    // here, before its check value is counted.
    page = SiteText(page);
    page = withWireBrackets(page);
    const QString flag = SiteField(WorkingVersion, kPublishStateField) == QLatin1String("2") ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
    const QString token = PublishToken(page);
    // On record before the request leaves: a program that ends while it
    // waits for the answer leaves the record for the next run.
    const QString before = currentState().knownSite;
    const QString notWritten = keepUnsettled(UnsettledPublish{result.sentSite, before, 0, steadyMs() + landingWindowMs()});
    if (!notWritten.isEmpty()) {
        // Without the record a run ended while it waits would forget a
        // publish that may still land and undo the next one: nothing leaves.
        dropUnsettled();
        result.refusal = QStringLiteral("这次的修改没有发布：发布前要先在本机记下这次发布，但%1。请您处理后再试一次。")
                             .arg(notWritten);
        return result;
    }
    result.outcome = CallService(ServiceWsdlUrl(ServiceHost(HostRole::Site, LoginField(6)), QStringLiteral("shopwwwser002")),
                                 QStringLiteral("UploadWebsite"),
                                 {CurrentUser, QStringLiteral("K2"), LoginField(5), token, LoginField(6), LoginField(12),
                                  LoginField(15), flag, data, page, QString(), AppVersion});
    result.sent = true;
    if (!result.outcome.ok && result.outcome.outcomeUnknown) {
        settleNoAnswer(result, result.sentSite, before);
    } else {
        // Answered, or never sent: it will not land later.
        dropUnsettled();
    }
    return result;
}

}  // namespace

QString UpdateWebsite()
{
    if (!PublishGuard())
        return QString();
    const SiteSend send = SendSite();
    if (!send.sent) {
        if (!send.refusal.isEmpty())
            MsgBox::info(send.refusal);
        return QString();
    }
    if (!send.outcome.ok) {
        ReportCallFailure(send.outcome);
        return QString();
    }
    return send.outcome.answer;
}

void TellNotPublished(const QString& answer, const QString& message)
{
    if (!answer.isEmpty() && !IsPlainSuccess(answer))
        MsgBox::info(message);
}

bool SiteDomainGuard()
{
    if (!LoginField(12).isEmpty())
        return true;
    MsgBox::info(kNoSiteDomain);
    Forms::showModal(QStringLiteral("frm注册域名"));
    return false;
}

bool PublishGuard()
{
    bool noDomain = LoginField(12).isEmpty();
    if (Forms::isLoaded(kBuilder))
        if (const QWidget* box = Forms::find(kBuilder, QStringLiteral("txtDomainName")))
            noDomain = !box->isHidden();
    if (!noDomain)
        return SettlePublish();
    MsgBox::info(kNoPublishDomain);
    return false;
}

QString CommitSiteChange(const SiteChange& change, WaitPanel* panel)
{
    // Before anything is kept: a publish found to have landed late puts the
    // site into the tables, which the values kept here must not undo; and a
    // change made from tables that changed since is not written over them.
    if (!SiteBaseGuard(change.base))
        return QString();
    QList<int> fields;
    if (change.everyField) {
        for (int f = 0; f < kSiteFields; ++f)
            fields.append(f);
    } else {
        for (const auto& [field, value] : change.fields)
            fields.append(field);
    }
    QList<QPair<QString, QString>> kept;  // versions 0 and 1 of each field
    for (int f : fields)
        kept.append({SiteField(WorkingVersion, f), SiteField(PublishVersion, f)});
    QList<Table> snapshots;
    for (const Table* t : change.tables)
        snapshots.append(*t);

    for (const auto& [field, value] : change.fields) {
        SetSiteField(WorkingVersion, field, value);
        SetSiteField(PublishVersion, field, value);
    }
    if (change.changeTables)
        change.changeTables();

    if (panel)
        panel->ShowNow();
    const QString answer = UpdateWebsite();
    if (panel)
        panel->HideNow();

    if (IsPlainSuccess(answer)) {
        DialogResult = 99;
        AcceptPublishedFields(fields);
        return answer;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        SetSiteField(WorkingVersion, fields[i], kept[i].first);
        SetSiteField(PublishVersion, fields[i], kept[i].second);
    }
    for (qsizetype i = 0; i < change.tables.size(); ++i)
        *change.tables[i] = snapshots[i];
    return answer;
}

void AcceptPublishedFields(const QList<int>& fields)
{
    SetSiteField(WorkingVersion, kPublishStateField, QStringLiteral("2"));
    for (int f : fields)
        SetSiteField(AcceptedVersion, f, SiteField(PublishVersion, f));
    // Left out, version 2 would differ from version 1 after a first publish
    // although the service holds version 1, and every window that publishes
    // only what changed would send the site again.
    SetSiteField(AcceptedVersion, kPublishStateField, SiteField(PublishVersion, kPublishStateField));
}
