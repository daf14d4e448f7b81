#include "shopeditor/MarkedPage.h"

#include <algorithm>


namespace {

constexpr QStringView kOpen = u"<!--";
constexpr QStringView kClose = u"-->";
constexpr QStringView kStar = u"_Star";
constexpr QStringView kEnd = u"_End";

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

}  // namespace

int MarkedPage::MarkRef::compare(const MarkRef& o) const
{
    // Any strict order serves the lookup: by length, kind, then the characters
    // from the last one back, which differ at once where the names differ only
    // in their slot number ("Pic_Code12", "Pic_Code13").
    if (name.size() != o.name.size())
        return name.size() < o.name.size() ? -1 : 1;
    if (kind != o.kind)
        return kind < o.kind ? -1 : 1;
    const char16_t* a = name.utf16();
    const char16_t* b = o.name.utf16();
    for (qsizetype i = name.size() - 1; i >= 0; --i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

MarkedPage::MarkedPage(const QString& text) : m_text(text)
{
    const QStringView t(m_text);
    const char16_t* c = t.utf16();
    const qsizetype size = t.size();
    // Page HTML is full of "<": one plain pass looks at each character once,
    // where a search call per "<" costs more than the look itself.
    auto nextOpen = [&](qsizetype from) -> qsizetype {
        for (qsizetype at = from; at + kOpen.size() <= size; ++at) {
            if (c[at] == u'<' && c[at + 1] == u'!' && c[at + 2] == u'-' && c[at + 3] == u'-')
                return at;
        }
        return -1;
    };
    qsizetype plainFrom = 0;
    qsizetype at = nextOpen(0);
    while (at >= 0) {
        // A mark is "<!--" + name + "_Star" or "_End" + "-->", the name made of
        // letters, digits and "_".
        qsizetype wordEnd = at + kOpen.size();
        while (wordEnd < size && isNameChar(t[wordEnd]))
            ++wordEnd;
        const QStringView word = t.mid(at + kOpen.size(), wordEnd - at - kOpen.size());
        Kind kind = Kind::Text;
        qsizetype nameSize = 0;
        if (t.mid(wordEnd).startsWith(kClose)) {
            if (word.size() > kStar.size() && word.endsWith(kStar)) {
                kind = Kind::StartMark;
                nameSize = word.size() - kStar.size();
            } else if (word.size() > kEnd.size() && word.endsWith(kEnd)) {
                kind = Kind::EndMark;
                nameSize = word.size() - kEnd.size();
            }
        }
        if (kind == Kind::Text) {
            at = nextOpen(at + 1);
            continue;
        }
        const qsizetype markEnd = wordEnd + kClose.size();
        if (at > plainFrom)
            addPiece(Kind::Text, plainFrom, at - plainFrom);
        m_marks.push_back(MarkRef{word.first(nameSize), kind, qsizetype(m_pieces.size())});
        addPiece(kind, at, markEnd - at);
        plainFrom = markEnd;
        at = nextOpen(markEnd);
    }
    if (plainFrom < size)
        addPiece(Kind::Text, plainFrom, size - plainFrom);
    // Marks of one name and kind keep their order on the page; the piece
    // number says it, so no stable sort is needed.
    std::sort(m_marks.begin(), m_marks.end(), [](const MarkRef& a, const MarkRef& b) {
        const int c = a.compare(b);
        return c != 0 ? c < 0 : a.piece < b.piece;
    });
}

void MarkedPage::addPiece(Kind kind, qsizetype from, qsizetype size)
{
    Piece p;
    p.kind = kind;
    p.from = from;
    p.size = size;
    m_pieces.push_back(std::move(p));
}

qsizetype MarkedPage::firstMark(QStringView name, Kind kind) const
{
    // A name has one or two marks of a kind: a walk from the first beats a
    // second search for the end of the run.
    const MarkRef key{name, kind, 0};
    for (auto it = std::lower_bound(m_marks.begin(), m_marks.end(), key); it != m_marks.end() && it->compare(key) == 0; ++it)
        if (m_pieces[it->piece].kind == kind)  // still on the page
            return it->piece;
    return -1;
}

MarkedPage::Span MarkedPage::region(QStringView name) const
{
    const qsizetype start = firstMark(name, Kind::StartMark);
    const qsizetype end = firstMark(name, Kind::EndMark);
    if (start < 0 || end < 0 || end < start)
        return Span{};
    return Span{start, end};
}

bool MarkedPage::isIntact(Span span) const
{
    if (!span.isValid())
        return false;
    // A replacement turns its first piece into code and the rest into Gone; the
    // ends of a span are marks until then.
    if (m_pieces[span.first].kind != Kind::StartMark || m_pieces[span.last].kind != Kind::EndMark)
        return false;
    // With both ends still marks, whatever an earlier step replaced inside lies
    // wholly within the span.
    for (qsizetype i = span.first + 1; i < span.last; ++i)
        if (m_pieces[i].replacedIn == m_step)
            return false;
    return true;
}

void MarkedPage::replace(Span span, const QString& code)
{
    if (!isIntact(span))
        return;
    Piece& head = m_pieces[span.first];
    head.kind = Kind::Code;
    head.code = code;
    head.replacedIn = m_step;
    for (qsizetype i = span.first + 1; i <= span.last; ++i) {
        m_pieces[i].kind = Kind::Gone;
        m_pieces[i].code.clear();
        m_pieces[i].before.clear();
        m_pieces[i].replacedIn = m_step;
    }
}

bool MarkedPage::insertBeforeEnd(QStringView name, const QString& code)
{
    auto [lo, hi] = std::equal_range(m_marks.begin(), m_marks.end(), MarkRef{name, Kind::EndMark, 0});
    bool any = false;
    for (auto it = lo; it != hi; ++it) {
        Piece& p = m_pieces[it->piece];
        if (p.kind == Kind::EndMark) {
            p.before += code;
            any = true;
        }
    }
    return any;
}

qsizetype MarkedPage::pieceSize(const Piece& p) const
{
    switch (p.kind) {
    case Kind::Gone:
        return 0;
    case Kind::Code:
        return p.before.size() + p.code.size();
    default:
        return p.before.size() + p.size;
    }
}

QString MarkedPage::render(qsizetype first, qsizetype last, bool withFirstBefore) const
{
    qsizetype total = 0;
    for (qsizetype i = first; i <= last; ++i)
        total += pieceSize(m_pieces[i]);
    QString out;
    out.reserve(total);
    for (qsizetype i = first; i <= last; ++i) {
        const Piece& p = m_pieces[i];
        if (p.kind == Kind::Gone)
            continue;
        if (i != first || withFirstBefore)
            out += p.before;
        if (p.kind == Kind::Code)
            out += p.code;
        else
            out += QStringView(m_text).mid(p.from, p.size);
    }
    return out;
}

QString MarkedPage::text() const { return m_pieces.empty() ? QString() : render(0, lastPiece(), true); }

QString MarkedPage::text(Span span) const { return span.isValid() ? render(span.first, span.last, false) : QString(); }
