#pragma once
// The shop-page template the editor works on: one record of text fields (row 0
// of EditData), read through names instead of bare field numbers. The view never
// reads past the record or past a list: a missing field or entry reads as empty.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

enum class TemplateKind { Unknown = 0, CustomArea = 1, ItemDescription = 2, SideBar = 3 };

// Fields 0 to 29 that have a meaning; the others are carried unchanged.
namespace TemplateField {
enum : int {
    Header = 1,             // "," list, item 3 the kind
    Page = 6,               // the page HTML with its editing marks
    PageSize = 7,           // "width,height"
    Counts = 8,             // "P,T,M,L": picture slots, text slots, marquees, links
    ImHeader = 9,
    ImNames = 10,
    ImCodes = 11,
    HotHeader = 12,
    HotPictures = 13,
    HotLinks = 14,
    HotTips = 15,
    ItemPicHeader = 16,
    ItemPictures = 17,
    ItemPicSizes = 18,
    ItemPicCaptions = 19,
    DescriptionHeader = 20,
    Description = 21,
    NotesHeader = 22,
    Notes = 23,
    Music = 25,
    FirstElement = 30,      // element blocks, then link fields
};
}

// Offsets inside the five fields of a picture slot or a marquee.
namespace PictureBlock {
enum : int { Attributes = 0, Geometry = 1, Pictures = 2, Links = 3, Tips = 4 };
}
// Offsets inside the five fields of a text slot.
namespace TextBlock {
enum : int { Scrolling = 0, Geometry = 1, Text = 2, Style = 3, Link = 4 };
}

// Items of the headers and lists, by the position they hold in their list.
namespace ImItem {
enum : int { On = 0, TableWidth = 1, RowHeight = 2, Rows = 3, Columns = 4, ButtonX = 5, ButtonY = 6 };
}
namespace HotItem {
enum : int { On = 0, PictureWidth = 1, PictureHeight = 2, Rows = 3, Columns = 4, CellWidth = 5,
             CellHeight = 6, ButtonX = 7, ButtonY = 8 };
}
namespace ItemPicItem {
enum : int { On = 0, Layout = 1, CaptionMode = 10, MaxWidth = 11, MaxHeight = 12 };
}
namespace MusicItem {
enum : int { On = 0, Plays = 1, Address = 2 };
}
namespace MarqueeItem {  // the attributes list of a picture slot or marquee
enum : int { Mode = 0, Align = 1, Behavior = 2, Direction = 3, ScrollAmount = 4, ScrollDelay = 5,
             Width = 6, Height = 7 };
}
namespace GeometryItem {
enum : int { ButtonChoice = 0, ButtonX = 1, ButtonY = 2, PictureWidth = 3, PictureHeight = 4 };
}
namespace TextStyleItem {
enum : int { AreaWidth = 0, AreaHeight = 1, Effect = 2, FontSize = 3, FontFamily = 4, Colour1 = 5,
             Colour2 = 6, Bold = 7, Italic = 8, Underline = 9, StrikeThrough = 10 };
}
namespace TextScrollItem {
enum : int { On = 0, Align = 1, Behavior = 2, Direction = 3, ScrollAmount = 4, ScrollDelay = 5 };
}
namespace LinkItem {
enum : int { Picture = 0, Address = 1, Tip = 2, ButtonChoice = 3, ButtonX = 4, ButtonY = 5, Width = 6,
             Height = 7 };
}

// The two separators of lists inside one field.
inline const QString EntrySeparator = QStringLiteral("{,}");  // pictures, links, tips, names, ...
inline const QString ValueSeparator = QStringLiteral(",");    // numbers and attributes

// Item i of a split list; empty when the list is shorter.
inline QString ListItem(const QStringList& list, qsizetype i)
{
    return i >= 0 && i < list.size() ? list.at(i) : QString();
}

// A field cut into its items like SplitText, each a view into the record's own
// text (valid while the record's fields stay as they are), without a copy.
using FieldItems = QVarLengthArray<QStringView, 16>;

inline QStringView ListItem(const FieldItems& list, qsizetype i)
{
    return i >= 0 && i < list.size() ? list.at(i) : QStringView();
}

// A whole number written as text, rounded half to even; anything that does not
// read as a number is 0. Numbers are held within +-10^15.
qint64 WholeNumber(const QString& text);
qint64 RoundedWhole(double v);

struct ElementCounts {
    qint64 pictures = 0;
    qint64 texts = 0;
    qint64 marquees = 0;
    qint64 links = 0;
};

class TemplateRecord {
public:
    // The counts of field 8 are read once, here: only loading a template sets them.
    explicit TemplateRecord(const QStringList& fields);

    const QStringList& fields() const { return *m_fields; }
    qsizetype fieldCount() const { return m_fields->size(); }
    // Field n, or an empty text when the record has no such field.
    QString field(qint64 n) const;
    // The same as a view into the record's own text, without touching its count.
    QStringView fieldView(qint64 n) const { return n >= 0 && n < m_fields->size() ? QStringView(m_fields->at(n)) : QStringView(); }
    // The field cut into its "{,}" entries or its "," values (one more item than entries).
    QStringList entries(qint64 n) const;
    QStringList values(qint64 n) const;
    // The same items as views into the field.
    FieldItems entryItems(qint64 n) const;
    FieldItems valueItems(qint64 n) const;
    // On flags are tested by the field's first character being "1".
    bool isOn(qint64 n) const { return field(n).startsWith(QLatin1Char('1')); }

    TemplateKind kind() const;
    QString pageText() const { return field(TemplateField::Page); }
    // The counts of field 8; an empty, negative or non-numeric count is 0.
    const ElementCounts& counts() const { return m_counts; }

    // First field of picture slot i, text slot j, marquee k; the field of link l.
    qint64 pictureBlock(qint64 i) const { return TemplateField::FirstElement + 5 * i; }
    qint64 textBlock(qint64 j) const { return pictureBlock(m_counts.pictures + j); }
    qint64 marqueeBlock(qint64 k) const { return pictureBlock(m_counts.pictures + m_counts.texts + k); }
    qint64 linkField(qint64 l) const { return marqueeBlock(m_counts.marquees) + l; }
    // The number of fields the counts call for: 30 + 5(P + T + M) + L.
    qint64 requiredFieldCount() const { return linkField(m_counts.links); }

private:
    const QStringList* m_fields;
    ElementCounts m_counts;
};

// A view over row `row` of EditData (an empty record when the table has no such
// row). It stays valid while EditData keeps that row.
TemplateRecord EditTemplate(qsizetype row = 0);

// Names and marks of the generated regions of the page text.
namespace Region {
inline const QString Im = QStringLiteral("IM_Code");
inline const QString Hot = QStringLiteral("Hot_Code");
inline const QString Music = QStringLiteral("Music_Code");
inline const QString Body = QStringLiteral("Body_Code");
inline const QString ItemPictures = QStringLiteral("BBPic_Code");
inline const QString ItemText = QStringLiteral("BBText_Code");
inline const QString Notes = QStringLiteral("Notes_Code");
// The names of numbered regions: the prefix, then the slot number.
inline constexpr QStringView PicturePrefix = u"Pic_Code";
inline constexpr QStringView TextPrefix = u"Txt_Code";
inline constexpr QStringView MarqueePrefix = u"10SPic_Code";
inline constexpr QStringView LinkPrefix = u"Link_Code";
QString picture(qint64 i);  // "Pic_Code" + i
QString text(qint64 j);     // "Txt_Code" + j
QString marquee(qint64 k);  // "10SPic_Code" + k
QString link(qint64 l);     // "Link_Code" + l
QString startMark(const QString& name);  // "<!--" + name + "_Star-->"
QString endMark(const QString& name);    // "<!--" + name + "_End-->"
}  // namespace Region
