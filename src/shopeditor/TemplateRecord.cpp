/*
 * Reads a template, stored as a flat list of text fields, by position. The constructor takes the
 * element counts from field 8, and the positions of the element blocks and link fields are
 * computed from those counts. List fields can be split into copied strings or into views of the
 * record's text; both forms end with one extra empty item. The record object points at its field
 * list without owning it, so that list must outlive it.
 */
#include "shopeditor/TemplateRecord.h"

#include <algorithm>

#include "platform/core/Numbers.h"
#include "store/DialogExchange.h"
#include "store/TextHelpers.h"

qint64 WholeNumber(const QString& text)
{
    return Numbers::isNumeric(text) ? RoundedWhole(Numbers::val(text)) : 0;
}

qint64 RoundedWhole(double v)
{
    // Far beyond any page size, and still a whole number that sums safely.
    constexpr double kLimit = 1e15;
    // Clamping comes before rounding so the result fits a qint64. Halves go to the even neighbour:
    // 2.5 gives 2 and 3.5 gives 4.
    return Numbers::roundHalfEven(std::clamp(v, -kLimit, kLimit));
}

// Keeps the address of the list, so passing a temporary would leave m_fields dangling.
TemplateRecord::TemplateRecord(const QStringList& fields) : m_fields(&fields)
{
    const QStringList c = values(TemplateField::Counts);
    // A negative count would pull later blocks back over earlier ones, hence the floor of 0. With
    // "2,1,0,3" the pictures start at 30 and 35, the text slot at 40, the links fill 45 to 47, and
    // 48 fields are required.
    auto count = [&](int i) { return qMax<qint64>(0, WholeNumber(ListItem(c, i))); };
    m_counts = ElementCounts{count(0), count(1), count(2), count(3)};
}

QString TemplateRecord::field(qint64 n) const
{
    return n >= 0 && n < m_fields->size() ? m_fields->at(n) : QString();
}

QStringList TemplateRecord::entries(qint64 n) const { return SplitText(field(n), EntrySeparator); }

QStringList TemplateRecord::values(qint64 n) const { return SplitText(field(n), ValueSeparator); }

namespace {
// As SplitText: a closing separator ends the last item, and one empty item
// follows the last. Fields are short and hold many separators, so one plain
// pass over the characters beats a search call per item.
FieldItems splitItems(QStringView text, QStringView separator)
{
    FieldItems items;
    // Must return before the loop, which reads sep[0].
    if (separator.isEmpty()) {
        items << text << QStringView();
        return items;
    }
    // Just one closing separator is dropped: "a,b," gives "a", "b" and the extra empty item, while
    // "a,," gives "a" and two empty ones.
    const QStringView body = text.endsWith(separator) ? text.chopped(separator.size()) : text;
    const char16_t* chars = body.utf16();
    const char16_t* sep = separator.utf16();
    const qsizetype sepSize = separator.size();
    // Negative when the body is shorter than the separator; the loop is then skipped and the whole
    // body becomes one item.
    const qsizetype last = body.size() - sepSize;
    qsizetype from = 0;
    for (qsizetype at = 0; at <= last; ++at) {
        if (chars[at] != sep[0] || !std::equal(sep + 1, sep + sepSize, chars + at + 1))
            continue;
        items.append(body.sliced(from, at - from));
        from = at + separator.size();
        // The loop's ++at then lands on the first character after the separator.
        at = from - 1;
    }
    items.append(body.sliced(from));
    items.append(QStringView());
    return items;
}
}  // namespace

FieldItems TemplateRecord::entryItems(qint64 n) const
{
    return splitItems(fieldView(n), EntrySeparator);
}

FieldItems TemplateRecord::valueItems(qint64 n) const
{
    return splitItems(fieldView(n), ValueSeparator);
}

TemplateKind TemplateRecord::kind() const
{
    const QString k = ListItem(values(TemplateField::Header), 3);
    if (k == QLatin1String("1"))
        return TemplateKind::CustomArea;
    if (k == QLatin1String("2"))
        return TemplateKind::ItemDescription;
    if (k == QLatin1String("3"))
        return TemplateKind::SideBar;
    return TemplateKind::Unknown;
}

TemplateRecord EditTemplate(qsizetype row)
{
    // Static because the returned record keeps a pointer to it.
    static const QStringList none;
    return TemplateRecord(row >= 0 && row < EditData.size() ? EditData.at(row) : none);
}

namespace Region {
QString picture(qint64 i) { return PicturePrefix.toString() + QString::number(i); }
QString text(qint64 j) { return TextPrefix.toString() + QString::number(j); }
QString marquee(qint64 k) { return MarqueePrefix.toString() + QString::number(k); }
QString link(qint64 l) { return LinkPrefix.toString() + QString::number(l); }
QString startMark(const QString& name) { return QStringLiteral("<!--") + name + QStringLiteral("_Star-->"); }
QString endMark(const QString& name) { return QStringLiteral("<!--") + name + QStringLiteral("_End-->"); }
}  // namespace Region
