#pragma once
// The click-to-choose pages of the template galleries, the sub-template
// galleries and the material library. The client reads a page's visible text:
// "[[[]]]" while nothing is chosen, and "{{{" + id + "}}}" once the member has
// clicked an entry (followed by "[[[" + size block + "]]]" for an entry that has
// one, as the foreground pages give their size and alignment).
//
// The marker stands in a visible `pre`, so that an id with line breaks or runs of
// blanks (a whole record, on the sub-template pages) reads back as it is, and in
// one text node, so that the marks stay contiguous. Ids and captions are written
// with "&" as "&amp;" in the markup: a record's "&x_;" and "&d_;" come back as
// they are, not as characters.
#include <QList>
#include <QString>

#include "localservice/Handlers.h"

namespace localservice {

struct PickEntry {
    QString id;         // what the click writes between "{{{" and "}}}"
    QString caption;    // shown under the picture
    QString picture;    // the picture's address
    QString sizeBlock;  // when not empty, written as "[[[" + sizeBlock + "]]]" after the id
};

// The page's HTML.
QString MaterialPickPage(const QString& title, const QList<PickEntry>& entries);
// The page as a reply: UTF-8, with the charset said in the header and the page.
PageReply MaterialPickReply(const QString& title, const QList<PickEntry>& entries);

}  // namespace localservice
