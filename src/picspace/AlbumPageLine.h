#pragma once
// The page line above an album's thumbnails: "第 n 页/共 m 页", the commands
// that turn pages and the page list with its "确定". It keeps an AlbumPager
// and hands the first row of the page the member chose to `turn`; `listRows`
// counts the list's rows (an empty last row included) for "末页".
#include <QString>

#include <functional>

#include "picspace/AlbumPaging.h"

class ClickLabel;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

class AlbumPageLine {
public:
    // Builds the line's controls in `parent` (the thumbnail tab), hidden
    // commands and a line that reads "第1页/共0页".
    AlbumPageLine(QWidget* parent, std::function<int()> listRows, std::function<void(int firstRow)> turn);

    // Turns to the page holding firstRow of `files` files and shows it; the
    // rows the page shows.
    PageRows show(int firstRow, int files);
    const AlbumPager& pager() const { return m_pager; }

    // The commands, as the member's clicks run them.
    void goTop();
    void pageUp();
    void pageDown();
    void goEnd();
    void gotoEntered();

    QLabel* labP1;
    QLabel* labPS;
    QLabel* labP2;
    QLabel* labAllPS;
    QLabel* labP3;
    ClickLabel* labGoTop;
    ClickLabel* labPageUp;
    ClickLabel* labPageDown;
    ClickLabel* labGoEnd;
    QLabel* labGoto;
    QComboBox* cobPage;
    QPushButton* cmdGotoPage;

private:
    void layLabels();

    AlbumPager m_pager;
    std::function<int()> m_listRows;
    std::function<void(int)> m_turn;
};

// A label that reads as a link and runs a command; shared by the album's
// windows' command labels.
ClickLabel* CommandLabel(QWidget* label, const QString& text, const QString& tip = {});
