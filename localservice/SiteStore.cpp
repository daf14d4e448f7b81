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

// The tables a published site must hold, in the order the client sends them.
const char* const kSiteTables[] = {"SiteInfo", "HotInfo", "ShopInfo", "GoodsInfo",
                                   "GoodsAreaMode", "GoodsArea", "AllGoods", "GoodsType"};

// The tables of a record text read a piece at a time, as ParseTable cuts
// them: for each of the site's tables whether the text holds it, the fields
// of its first row, and whether ParseTable refuses it as damaged (past
// TableShape's bound). A table is the text after the table marker before its
// name; it is there when that text holds a row and its first row a field. No
// site table's name begins with a character a marker ends with, so the
// markers before a name are those before the table marker after it.
class SiteTableShapes {
public:
    void add(QStringView piece)
    {
        m_window += piece;
        scan(false);
    }
    void finish() { scan(true); }

    // Every site table there, none damaged, and SiteInfo as wide as a site's.
    bool isReadableSite() const
    {
        for (size_t k = 0; k < std::size(kSiteTables); ++k)
            if (m_found[k].width <= 0 || m_found[k].damaged)
                return false;
        return m_found[0].width == kSiteInfoFields;
    }

private:
    static constexpr qsizetype kLongestName = 13;  // "GoodsAreaMode"
    static constexpr qsizetype kLongestMarker = 6;

    void scan(bool last)
    {
        const QStringView w(m_window);
        const qsizetype n = w.size();
        qsizetype i = m_pos;
        for (i = w.indexOf(u'<', i); i >= 0; i = w.indexOf(u'<', i)) {
            if (!last && n - i < kLongestMarker)
                break;
            const QStringView rest = w.sliced(i);
            if (rest.startsWith(u"</F>")) {
                m_shape.field();
                i += 4;
            } else if (rest.startsWith(u"<//R>")) {
                m_shape.row();
                i += 5;
            } else if (rest.startsWith(u"<///T>")) {
                for (size_t k = 0; k < std::size(kSiteTables); ++k) {
                    const QLatin1StringView name(kSiteTables[k]);
                    if (m_found[k].width < 0 && i >= name.size() && w.sliced(i - name.size(), name.size()) == name) {
                        const qsizetype units = m_windowFrom + i - name.size() - m_tableFrom;
                        m_found[k] = {m_shape.width(), m_shape.isDamaged(units)};
                    }
                }
                m_shape = TableShape();
                i += 6;
                m_tableFrom = m_windowFrom + i;
            } else {
                ++i;
            }
        }
        if (i < 0)
            i = n;
        // The unread rest, and before it as much as a name can need.
        const qsizetype keep = std::max<qsizetype>(0, i - kLongestName);
        m_window.remove(0, keep);
        m_windowFrom += keep;
        m_pos = i - keep;
    }

    struct Found {
        qsizetype width = -1;  // -1: not yet found
        bool damaged = false;
    };

    QString m_window;
    qsizetype m_windowFrom = 0;  // where the window begins in the whole text
    qsizetype m_pos = 0;
    qsizetype m_tableFrom = 0;   // where the current table begins in the whole text
    TableShape m_shape;          // the current table's markers so far
    Found m_found[std::size(kSiteTables)];
};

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
    SiteTableShapes shapes;
    ForEachRestoredPiece(wireTables, UploadedText::Tables, [&](QStringView piece) { shapes.add(piece); }, pieceBytes);
    shapes.finish();
    return shapes.isReadableSite();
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
