#pragma once
// The page line of an album's thumbnails as state: the page shown of how many,
// what its labels and page list read, which commands it offers and the first
// row each command turns to. No widget: the window shows what this decides.
#include <QString>
#include <QStringList>

#include <optional>

#include "picspace/ThumbnailPages.h"

class AlbumPager {
public:
    // Turns to the page that holds firstRow (below 1 counts as 1) of `files`
    // files and returns the rows it shows.
    PageRows turnTo(int firstRow, int files);

    int page() const { return m_rows.page; }
    int pages() const { return m_rows.pages; }
    PageNavigation navigation() const { return NavigationOf(m_rows.page, m_rows.pages); }

    // "1" … "pages", the entries of the page list.
    QStringList pageNumbers() const;
    // Whether a page list of `count` entries ending in `lastEntry` already
    // holds pageNumbers(), so that turning a page need not refill it.
    bool listHolds(int count, const QString& lastEntry) const;

    // The first rows "首页", "上一页", "下一页" and "末页" turn to; the last
    // page's counts `rows` list rows, an empty last row included.
    int firstRowOfTop() const { return FirstRowOfFirstPage(); }
    int firstRowOfPrevious() const;
    int firstRowOfNext() const { return FirstRowOfNextPage(m_rows.page); }
    static int firstRowOfEnd(int rows) { return FirstRowOfLastPage(rows); }
    // "确定" beside the page list: nothing for an entry that names no page.
    std::optional<int> firstRowOfEntered(const QString& entry) const
    {
        return FirstRowOfEnteredPage(entry, m_rows.pages);
    }

private:
    PageRows m_rows;
};

// The lefts of the page line's five labels ("第", page, "页/共", pages, "页"),
// each after the one before, from the first label's left and the widths.
struct PageLineLefts {
    int page, between, pages, end;
};
PageLineLefts LayPageLine(int firstLeft, int firstWidth, int pageWidth, int betweenWidth, int pagesWidth);
