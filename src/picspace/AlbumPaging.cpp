/*
 * Answers paging questions from the rows that turnTo last kept, so a turn comes before the page
 * list is compared or filled again.
 */
#include "picspace/AlbumPaging.h"

#include <QtGlobal>

PageRows AlbumPager::turnTo(int firstRow, int files)
{
    m_rows = RowsOfPage(qMax(firstRow, 1), files);
    return m_rows;
}

QStringList AlbumPager::pageNumbers() const
{
    QStringList numbers;
    numbers.reserve(qMax(m_rows.pages, 0));
    for (int p = 1; p <= m_rows.pages; ++p)
        numbers << QString::number(p);
    return numbers;
}

bool AlbumPager::listHolds(int count, const QString& lastEntry) const
{
    // With no pages only the count matters; with 12 pages the list must have 12 entries and end in
    // "12".
    return count == m_rows.pages && (m_rows.pages < 1 || lastEntry == QString::number(m_rows.pages));
}

// The first page has no page before it: "上一页" stays on it.
int AlbumPager::firstRowOfPrevious() const { return qMax(1, FirstRowOfPreviousPage(m_rows.page)); }

PageLineLefts LayPageLine(int firstLeft, int firstWidth, int pageWidth, int betweenWidth, int pagesWidth)
{
    PageLineLefts l;
    l.page = firstLeft + firstWidth;
    l.between = l.page + pageWidth;
    l.pages = l.between + betweenWidth;
    l.end = l.pages + pagesWidth;
    return l;
}
