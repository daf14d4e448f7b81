#include "shopeditor/TemplateRecord.h"

#include "platform/core/Numbers.h"
#include "store/DialogExchange.h"
#include "store/TextHelpers.h"

qint64 WholeNumber(const QString& text)
{
    return Numbers::isNumeric(text) ? Numbers::roundHalfEven(Numbers::val(text)) : 0;
}

QString TemplateRecord::field(qint64 n) const
{
    return n >= 0 && n < m_fields->size() ? m_fields->at(n) : QString();
}

QStringList TemplateRecord::entries(qint64 n) const { return SplitText(field(n), EntrySeparator); }

QStringList TemplateRecord::values(qint64 n) const { return SplitText(field(n), ValueSeparator); }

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

ElementCounts TemplateRecord::counts() const
{
    const QStringList c = values(TemplateField::Counts);
    auto count = [&](int i) { return qMax<qint64>(0, WholeNumber(ListItem(c, i))); };
    return ElementCounts{count(0), count(1), count(2), count(3)};
}

qint64 TemplateRecord::textBlock(qint64 j) const { return pictureBlock(counts().pictures + j); }

qint64 TemplateRecord::marqueeBlock(qint64 k) const
{
    const ElementCounts c = counts();
    return pictureBlock(c.pictures + c.texts + k);
}

qint64 TemplateRecord::linkField(qint64 l) const
{
    const ElementCounts c = counts();
    return pictureBlock(c.pictures + c.texts + c.marquees) + l;
}

TemplateRecord EditTemplate(qsizetype row)
{
    static const QStringList none;
    return TemplateRecord(row >= 0 && row < EditData.size() ? EditData.at(row) : none);
}

namespace Region {
QString picture(qint64 i) { return QStringLiteral("Pic_Code") + QString::number(i); }
QString text(qint64 j) { return QStringLiteral("Txt_Code") + QString::number(j); }
QString marquee(qint64 k) { return QStringLiteral("10SPic_Code") + QString::number(k); }
QString link(qint64 l) { return QStringLiteral("Link_Code") + QString::number(l); }
QString startMark(const QString& name) { return QStringLiteral("<!--") + name + QStringLiteral("_Star-->"); }
QString endMark(const QString& name) { return QStringLiteral("<!--") + name + QStringLiteral("_End-->"); }
}  // namespace Region
