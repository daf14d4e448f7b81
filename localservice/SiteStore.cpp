#include "localservice/SiteStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "localservice/DemoSite.h"
#include "localservice/KeptMade.h"
#include "localservice/Members.h"
#include "platform/soap/XmlText.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"
#include "store/SiteTextCheck.h"

namespace localservice {

namespace {

// The file's text: a header line, the flag, then the tables and the page, each
// preceded by its length in UTF-16 code units. Lengths instead of separators,
// because a page may hold any text, record markers included.
const QString kHeader = QStringLiteral("VelmoraSite 1\n");

// Reads a length line at `pos` and the text of that length after it.
bool takeCounted(const QString& text, qsizetype& pos, QString& out)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
    if (end < 0 || end - pos > 12)
        return false;
    bool ok = false;
    const qlonglong n = QStringView(text).mid(pos, end - pos).toLongLong(&ok);
    if (!ok || n < 0 || n > text.size() - end - 1)
        return false;
    out = text.mid(end + 1, n);
    pos = end + 1 + n;
    return true;
}

std::optional<StoredSite> unframed(const QString& text)
{
    if (!text.startsWith(kHeader))
        return std::nullopt;
    qsizetype pos = kHeader.size();
    const qsizetype flagEnd = text.indexOf(QLatin1Char('\n'), pos);
    if (flagEnd < 0)
        return std::nullopt;
    StoredSite site;
    site.exists = true;
    site.flag = text.mid(pos, flagEnd - pos);
    pos = flagEnd + 1;
    if (!takeCounted(text, pos, site.recordText) || !takeCounted(text, pos, site.page) || pos != text.size())
        return std::nullopt;
    return site;
}

QString sitePath(ServiceState& state, const QStringList& member)
{
    return state.path(QStringLiteral("records/") + member.value(MemberField::PictureFolder) + QStringLiteral("/site.dat"));
}

// Writes the file's text: the frame around the tables and the page, which
// `tables` and `page` write.
template <typename Tables, typename Page>
void writeSite(const QString& path, const QString& flag, qsizetype tablesUnits, Tables&& tables, qsizetype pageUnits,
               Page&& page)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteScrambledText(path, [&](const TextWriter& out) {
        out(kHeader);
        out(flag);
        out(u"\n");
        out(QString(QString::number(tablesUnits) + QLatin1Char('\n')));
        tables(out);
        out(QString(QString::number(pageUnits) + QLatin1Char('\n')));
        page(out);
    });
}

// Whether a wire text may be cut before `at` into pieces that restore alone:
// not inside a character, and after a character that takes part in none of
// the escapes, so that no escape spans the cut in any step of restoring.
bool cutsCleanly(QByteArrayView wire, qsizetype at)
{
    static constexpr std::string_view kEscapeCharacters = "'{}/FRT&xd_;<>";
    if (at >= wire.size())
        return true;
    return (uchar(wire[at]) & 0xC0) != 0x80 && kEscapeCharacters.find(wire[at - 1]) == std::string_view::npos;
}

}  // namespace

StoredSite LoadMemberSite(ServiceState& state, const QString& member)
{
    const std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        return {};
    const QString path = sitePath(state, *row);
    // A site is replaced by renaming a new file over it, so a file that has
    // kept its inode, size and time holds what was read from it before: its
    // texts are handed out again, shared, rather than read and held anew by
    // every reader of a large site.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (!QFile::exists(path))
            return {};
        throw FileError(path, QStringLiteral("the file cannot be read"));
    }
    struct Stamp {
        QString path;
        dev_t device;
        ino_t inode;
        off_t size;
        timespec changed;
    };
    static KeptMade<Stamp, StoredSite> kept(4);
    const auto same = [](const Stamp& a, const Stamp& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.changed.tv_sec == b.changed.tv_sec
            && a.changed.tv_nsec == b.changed.tv_nsec && a.path == b.path;
    };
    return kept.get(Stamp{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim}, same, [](const Stamp& stamp) {
        QFile file(stamp.path);
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(stamp.path, file.errorString());
        const std::optional<StoredSite> site = unframed(DecodeBytes(file.readAll(), DataKey));
        if (!site)
            throw FileError(stamp.path, QStringLiteral("not a stored site"));
        return *site;
    });
}

void StoreMemberSite(ServiceState& state, const QString& member, const StoredSite& site)
{
    const std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        throw std::invalid_argument("no such member: " + member.toStdString());
    writeSite(sitePath(state, *row), site.flag, site.recordText.size(), [&](const TextWriter& out) { out(site.recordText); },
              site.page.size(), [&](const TextWriter& out) { out(site.page); });
}

void ForEachRestoredPiece(QByteArrayView wire, UploadedText kind, const std::function<void(QStringView)>& fn,
                          qsizetype pieceBytes)
{
    qsizetype at = 0;
    while (at < wire.size()) {
        qsizetype cut = std::min(wire.size(), at + std::max<qsizetype>(pieceBytes, 1));
        while (!cutsCleanly(wire, cut))
            ++cut;
        // A piece may begin with U+FEFF wherever the cut falls.
        QString piece = Soap::textFromUtf8(wire.sliced(at, cut - at));
        if (kind == UploadedText::Tables)
            piece = RestoreWireText(piece.replace(QStringLiteral("''"), QStringLiteral("'")), WirePrefix::None);
        else
            piece.replace(QStringLiteral("&x_;"), QStringLiteral("<")).replace(QStringLiteral("&d_;"), QStringLiteral(">"));
        fn(piece);
        at = cut;
    }
}

bool IsReadableUploadedSite(QByteArrayView wireTables, qsizetype pieceBytes)
{
    SiteTextCheck check;
    ForEachRestoredPiece(wireTables, UploadedText::Tables, [&](QStringView piece) { check.add(piece); }, pieceBytes);
    return check.finish();
}

bool StoreUploadedSite(ServiceState& state, const QString& member, const UploadedSite& site)
{
    const std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        throw std::invalid_argument("no such member: " + member.toStdString());
    if (!IsReadableUploadedSite(site.wireTables))
        return false;
    // The frame gives each text's length before it: one pass to count, one to write.
    const auto units = [](QByteArrayView wire, UploadedText kind) {
        qsizetype n = 0;
        ForEachRestoredPiece(wire, kind, [&](QStringView piece) { n += piece.size(); });
        return n;
    };
    const qsizetype tablesUnits = units(site.wireTables, UploadedText::Tables);
    const qsizetype pageUnits = units(site.wirePage, UploadedText::Page);
    writeSite(
        sitePath(state, *row), site.flag, tablesUnits,
        [&](const TextWriter& out) { ForEachRestoredPiece(site.wireTables, UploadedText::Tables, out); }, pageUnits,
        [&](const TextWriter& out) { ForEachRestoredPiece(site.wirePage, UploadedText::Page, out); });
    return true;
}

StoredSite ReadStoredSite(ServiceState& state, const QString& member)
{
    QMutexLocker lock(&state.mutex());
    return LoadMemberSite(state, member);
}

void SetStoredSite(ServiceState& state, const QString& member, const QString& recordText)
{
    QMutexLocker lock(&state.mutex());
    StoredSite site = LoadMemberSite(state, member);
    if (!site.exists)
        site.flag = QStringLiteral("0");
    site.exists = true;
    site.recordText = recordText;
    StoreMemberSite(state, member, site);
}

bool SetMemberDomain(ServiceState& state, const QString& member, const QString& sub)
{
    QMutexLocker lock(&state.mutex());
    std::optional<QStringList> row = FindMember(state, member);
    if (!row)
        return false;
    const QString lower = sub.trimmed().toLower();
    if (!lower.isEmpty())
        for (const QStringList& other : ReadMembers(state))
            if (other.value(MemberField::Domain) == lower && other.value(MemberField::Name) != row->value(MemberField::Name))
                return false;
    while (row->size() < MemberField::Count)
        row->append(QString());
    (*row)[MemberField::Domain] = lower;
    UpdateMember(state, *row);
    return true;
}

}  // namespace localservice
