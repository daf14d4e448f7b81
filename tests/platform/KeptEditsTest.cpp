// The member's typing put back on rows that changed under it, by key.
#include <gtest/gtest.h>

#include "platform/core/KeptEdits.h"

namespace {

// Rows written short: "key:box=value,box=value|key:..." ("" key: an empty
// row), boxes in their names' order.
ShownRows Rows(const QString& text)
{
    // Each row needs its colon, and an empty part between bars is kept as a row, so places in the
    // text are places in the list. A box's value is all that follows its first equals sign: "n="
    // gives box n an empty value, while "a:" gives a row with no boxes.
    ShownRows rows;
    for (const QString& r : text.split(u'|')) {
        ShownRow row;
        const qsizetype colon = r.indexOf(u':');
        row.key = r.left(colon);
        for (const QString& f : r.mid(colon + 1).split(u',', Qt::SkipEmptyParts))
            row.fields.insert(f.section(u'=', 0, 0), f.section(u'=', 1));
        rows << row;
    }
    return rows;
}

// The reverse of Rows, so that results compare as text and a failure prints readable rows. No rows
// at all give "", while a single empty row gives ":".
QString Text(const ShownRows& rows)
{
    QStringList out;
    for (const ShownRow& r : rows) {
        QStringList fields;
        for (auto it = r.fields.cbegin(); it != r.fields.cend(); ++it)
            fields << it.key() + u'=' + it.value();
        out << r.key + u':' + fields.join(u',');
    }
    return out.join(u'|');
}

// The first three row texts go into KeepEdits and the last three are expected back. What was typed
// is told by comparing typed with read, never with now. An omitted gone or noRoom means that no
// row may be reported there.
struct KeepCase {
    const char* what;
    const char* read;
    const char* typed;
    const char* now;
    const char* kept;
    const char* gone = "";
    const char* noRoom = "";
};

TEST(KeptEditsTest, TheMembersEditsGoBackOnTheirRowsAsTheyAreNow)
{
    // In every case kept has as many rows as now: a deletion is made up by an empty row at the
    // end, and a row that finds no place is reported instead of added. For the reordering case, a,
    // b and c hold places 0, 2 and 3 of now, so the typed order b, a, c fills those places and x
    // stays at 1.
    const KeepCase cases[] = {
        {"an edit follows its row past a row that landed before it",
         "a:n=a,p=1|b:n=b,p=2|:n=,p=", "a:n=a,p=1|b:n=b,p=9|:n=,p=",
         "x:n=x,p=5|a:n=a,p=1|b:n=b,p=2", "x:n=x,p=5|a:n=a,p=1|b:n=b,p=9"},
        {"another box of the same row changed elsewhere is kept beside the edit",
         "a:n=a,p=1,u=old", "a:n=a,p=7,u=old", "a:n=a,p=1,u=new", "a:n=a,p=7,u=new"},
        {"the member's value wins where both changed the same box",
         "*:t=old", "*:t=mine", "*:t=theirs", "*:t=mine"},
        {"a row the member changed that was deleted elsewhere is named, the rest kept",
         "a:p=1|b:p=2|c:p=3", "a:p=8|b:p=2|c:p=6", "b:p=2|c:p=3|:p=", "b:p=2|c:p=6|:p=", "a:p=8"},
        {"a row deleted elsewhere that the member left alone is not named",
         "a:p=1|b:p=2", "a:p=1|b:p=5", "b:p=2|:p=", "b:p=5|:p="},
        {"the member's order goes over the places his rows hold now, a landed row stays",
         "a:|b:|c:|:", "b:|a:|c:|:", "a:|x:|b:|c:", "b:|x:|a:|c:"},
        {"a row the member moved that was deleted elsewhere is named",
         "a:|b:|:", "b:|a:|:", "a:|:|:", "a:|:|:", "b:"},
        {"the member's deletion holds, rows after it move up",
         "a:|b:|c:|:", "a:|c:|:|:", "a:|b:|c:|x:", "a:|c:|x:|:"},
        {"a row the member filled goes in its place when it is still empty",
         ":n=|:n=|:n=", ":n=|:n=|:n=mine", "a:n=a|:n=|:n=", "a:n=a|:n=|:n=mine"},
        {"else in the first empty row",
         ":n=|:n=|:n=", ":n=|:n=|:n=mine", "a:n=a|:n=|b:n=b", "a:n=a|:n=mine|b:n=b"},
        {"else it is told as having no room",
         ":n=|:n=", ":n=mine|:n=", "a:n=a|b:n=b", "a:n=a|b:n=b", "", ":n=mine"},
        {"an empty row left at its defaults is not a new row",
         "a:c=0,n=a|:c=0,n=|b:c=0,n=b", "a:c=0,n=a|:c=0,n=|b:c=0,n=b", "x:c=0,n=x|a:c=0,n=a|:c=0,n=",
         "x:c=0,n=x|a:c=0,n=a|:c=0,n="},
        {"nothing typed: the rows as they are now",
         "#0:v=1|#1:v=2", "#0:v=1|#1:v=2", "#0:v=3|#1:v=4", "#0:v=3|#1:v=4"},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptRows kept = KeepEdits(Rows(c.read), Rows(c.typed), Rows(c.now));
        EXPECT_EQ(Text(kept.rows).toStdString(), c.kept);
        // A reported row carries the values as typed, "a:p=8" and not the "a:p=1" that was read,
        // so the member's typing is not lost with the row.
        EXPECT_EQ(Text(kept.gone).toStdString(), c.gone);
        EXPECT_EQ(Text(kept.noRoom).toStdString(), c.noRoom);
    }
}

TEST(KeptEditsTest, RowsOfOneKeyAreToldApartByTheirTurn)
{
    // The first row of a key keeps it bare and later ones get their turn, so the third "a" becomes
    // "a#3". Empty keys stay empty however often they occur, since they mark empty rows.
    EXPECT_EQ(UniqueRowKeys({"a", "", "a", "b", "a", ""}), (QStringList{"a", "", "a#2", "b", "a#3", ""}));
}

}  // namespace
