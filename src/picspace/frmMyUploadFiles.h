#pragma once
// The picture-space manager: the member's albums as a tree, an album's files
// as pages of fifteen thumbnails or as a list, and the commands on them. Every
// opener shows it modally; item 0 of PickPictureArgs chooses the mode and is
// consumed by the load. The tiles are AlbumTiles', the page line
// AlbumPageLine's and the copy commands' texts AlbumCopy's; the window wires
// them to the list grid and the service.
#include <QList>

#include <memory>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class AlbumCopy;
class AlbumPageLine;
class AlbumTiles;
struct AlbumTileRow;
class Grid;
class ImageControl;
class ImageList;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class ScrollBar;
class TabStrip;
class TipPanel;
class TreeView;
class WaitPanel;
class WebView;
struct ManagerTip;

class frmMyUploadFiles : public Form {
    Q_OBJECT
public:
    frmMyUploadFiles();
    ~frmMyUploadFiles() override;

    void Form_Load() override;

    // Opening an album and its pages.
    void tvwDir_NodeClick(const QString& key, const QString& text);
    void ShowFilePage(int firstRow);

    // Paging.
    void labGoTop_Click();
    void labPageUp_Click();
    void labPageDown_Click();
    void labGoEnd_Click();
    void cmdGotoPage_Click();

    // Selection and the size option.
    void cheSelect_Click(int index);
    void cheSelectAll_Click();
    void optSLT_Click();
    void optYT_Click();

    void tabFile_Click(int previousTab, int chosenTab);
    void srcFile_Change();
    void cmdClosOpeMsg_Click(int index);
    void hideFileInfo();
    void labCloss_Click();
    void cmdClose_Click();

    // Preview, list view, picker, copying, deleting and memos.
    void imgView_Click(int index);
    void grdFile_Click();
    void grdFile_DblClick();
    void imgFileView_Click();
    void imgPutIn_Click(int index);
    void imgGridPutIn_Click();
    void imgView_MouseMove(int index);
    void cmdCopyURL_Click();
    void cmdCopyCode_Click();
    void imgURL_Click(int index);
    void imgGridURL_Click();
    void cmdDelSelectFiles_Click();
    void picEdit_Click(int index);
    // Replacing a file, from a tile or from the list row.
    void imgRenew_Click(int index);
    void imgGridRenew_Click();

    // The list preview's cache file of a file name in the open album; empty
    // when the name cannot be a file name there.
    QString listPreviewPath(const QString& fileName) const;
    // Fills the list grid from AlbumFiles.
    void fillGrid();
    void handPickBack(const QString& address, const QString& width, const QString& height, const QString& memo);

    // The number of file rows of the list grid (it may end in an empty row).
    int fileRowCount() const;

private:
    // Declared before the references to its controls below.
    std::unique_ptr<AlbumTiles> m_tiles;

public:
    int TilesPerPage = 0;
    bool SelectAllArmed = false;
    // Item 0 of PickPictureArgs as the load found it.
    QString OpenedMode;

    ImageList* ImageList1;
    ImageList* imgFlash;
    WebView* webAD;
    TreeView* tvwDir;
    QLabel* labPicDirCaption;
    QLabel* labPicDir;
    QLabel* labDir;
    TabStrip* tabFile;

    // Thumbnail tab; the page line's controls are AlbumPageLine's.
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
    QCheckBox* cheSelectAll;
    QPushButton* cmdDelSelectFiles;
    QRadioButton* optSLT;
    QRadioButton* optYT;
    QFrame* picFileFrame;  // the viewport the tile area scrolls in
    QWidget* picFile;
    ScrollBar* srcFile;
    // The tiles' controls (AlbumTiles).
    ControlArray<QFrame>& picPicInfo;
    ControlArray<QFrame>& picView;
    ControlArray<ImageControl>& imgView;
    ControlArray<QCheckBox>& cheSelect;
    ControlArray<QLineEdit>& txtMemo;
    ControlArray<ClickLabel>& imgPutIn;
    ControlArray<ClickLabel>& imgURL;
    ControlArray<ClickLabel>& imgRenew;
    ControlArray<ClickLabel>& picEdit;
    ControlArray<QLabel>& labUpLoadDay;
    ControlArray<QLabel>& labFileName;
    ControlArray<QLabel>& labURL;
    ControlArray<QLabel>& labSize;
    ControlArray<QLabel>& labW;
    ControlArray<QLabel>& labH;
    QFrame* picFileInfo;
    ClickLabel* labCloss;
    QLabel* labShowUpLoadDay;
    QLabel* labShowFileName;
    QLabel* labShowSize;
    QLineEdit* txtShowURL;
    QPushButton* cmdCopyURL;
    QTextEdit* txtShowCode;
    QPushButton* cmdCopyCode;
    QLabel* labReplaceCode;

    // List tab.
    QLabel* labPicDir2;
    Grid* grdFile;
    QFrame* picGridPicInfo;
    QFrame* picGrdView;
    ImageControl* imgFileView;
    QLineEdit* txtGridMemo;
    ClickLabel* imgGridPutIn;
    ClickLabel* imgGridURL;
    ClickLabel* imgGridRenew;

    QList<TipPanel*> picOpeMsg;
    QLabel* labMsgSN;  // the setting number of the tip shown last
    WaitPanel* picNetToService;
    WaitPanel* picLoadInfo;
    QProgressBar* proDL;
    QPushButton* cmdClose;

protected:
    // Mouse moves over the tile area, the tiles, their memos and the tree
    // hide the file-information panel.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadAlbumTree();
    void applyMode(const QString& mode);
    bool thumbnailOption() const;
    // Takes the rows whose address is one of `addresses` out of the grid.
    void removeGridRows(const QStringList& addresses);
    AlbumTileRow tileRow(int row) const;
    bool showTip(const ManagerTip& tip);
    void setFileInfoColour(int red, int green, int blue);

    std::unique_ptr<AlbumPageLine> m_pageLine;
    std::unique_ptr<AlbumCopy> m_copy;
};
