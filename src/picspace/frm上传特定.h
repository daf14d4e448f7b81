#pragma once
// The batch upload window: up to ten local pictures, each in a row of its own,
// chosen with multiple selection, cropped to the module's picture size when
// larger, turned by quarter turns, and uploaded one after another into the
// album its opener names, with a status per row, a summary, and a strip of the
// pictures uploaded last.
#include <QStringList>

#include <array>

#include "picspace/BatchUploadRows.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class Grid;
class ImageControl;
class ImageList;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScrollBar;
class ClickLabel;

class frm上传特定 : public Form {

public:
    static constexpr int kRows = 10;

    frm上传特定();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;
    void Form_Unload() override;

    // Choosing files for a row, and the row's command.
    void cmdSearch_Click(int index);
    void cmdOperation_Click(int index);
    // Quarter turns of a row's picture.
    void cmdLeft_Click(int index);
    void cmdRight_Click(int index);
    // The run over all rows, or a new batch after one.
    void cmdUploadFiles_Click();
    void cmdReSelect_Click();
    void cmdUploadAgain_Click();
    void cmdUploadOK_Click();
    void cmdCloseUpload_Click();
    void cmdSetWaterMark_Click();
    void cmdViewPhoto_Click();
    // The large preview of a row's picture or of a tile of the strip.
    void imgView_MouseMove(int index);
    void imgUpload_MouseMove(int index);
    void hideBigView();
    void vscPicBox_Change();

    // The per-row state.
    int slotTurns(int row) const { return SlotTurns[row]; }
    QString slotPath(int row) const { return SlotPaths[row]; }

    // The top panel and the hand-over labels the opener writes.
    QFrame* picAD;
    QLabel* labDirInfo;
    QLabel* labWebDir;
    QLabel* labUploadToAlbum;
    QLabel* labUploadInfo;
    QLabel* labUpload;
    QLabel* labPX;
    QPushButton* cmdUploadFiles;
    QPushButton* cmdReSelect;
    QPushButton* cmdViewPhoto;
    QPushButton* cmdSetWaterMark;
    QCheckBox* cheWatermarkAndBorder;
    QPushButton* cmdCloseUpload;

    // The rows, in a scrolled panel.
    QFrame* picBox;
    QFrame* picFrame;
    ScrollBar* vscPicBox;
    QFrame* frmUpload;
    Grid* grdUpLoad;
    ControlArray<QLineEdit> txtPath{QStringLiteral("txtPath"), this};
    ControlArray<QPushButton> cmdSearch{QStringLiteral("cmdSearch"), this};
    ControlArray<QLineEdit> txtMemo{QStringLiteral("txtMemo"), this};
    ControlArray<QFrame> picView{QStringLiteral("picView"), this};
    ControlArray<ImageControl> imgView{QStringLiteral("imgView"), this};
    ControlArray<QPushButton> cmdLeft{QStringLiteral("cmdLeft"), this};
    ControlArray<QPushButton> cmdRight{QStringLiteral("cmdRight"), this};
    ControlArray<QPushButton> cmdOperation{QStringLiteral("cmdOperation"), this};

    // The strip of recent uploads.
    QLabel* Label5;
    ControlArray<QFrame> picUpload{QStringLiteral("picUpload"), this};
    ControlArray<ImageControl> imgUpload{QStringLiteral("imgUpload"), this};

    QLineEdit* txtUploadInfo;
    QPlainTextEdit* txtUploadInfo1;

    // Panels over the rows.
    QFrame* picMsg;
    QFrame* picWait;
    QLabel* imgWait;
    QLabel* labUploadFinish;
    QLabel* labUploadNow;
    QPushButton* cmdUploadAgain;
    QPushButton* cmdUploadOK;
    QFrame* picBigView;
    ImageControl* imgBigView;
    ClickLabel* picCloseBigView;
    QFrame* picNetToService;

    ImageControl* imgSize;
    ImageList* imglPic;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildRows();
    void turnRow(int index, int step);
    void placeRowControls(int row);
    // Empties a row and deletes its crop output.
    void clearRow(int row);
    // The checks of every named row after a choice.
    void checkRows();
    void checkRow(int row);
    // The crop road for a row; false when the member cancelled it.
    void refuseUnreadable(int row, const QString& path);
    bool cropRow(int row, const QString& path);
    void showThumbnail(int row, const QImage& picture);
    void setRowStatus(int row, const QString& text);
    void setUploadFace(int state);
    void setBrowseEnabled(bool on);
    // The wait panel with a summary line `finishHeight` twips high.
    void placeWaitPanel(int finishHeight);
    void showWaitPanel();
    void finishUpload(const UploadTally& tally);
    // One row as the run uploads it: its crop output, its turns, its preparation.
    RowOutcome uploadRow(int row);
    void showRowFace(int row, const RowFace& face);
    void ShowUploadedThumb(int row);
    void showBigPicture(const QImage& picture);
    void deleteCropOutputs();
    QString rowSource(int row) const;
    QString memberFile(const QString& name) const;

    std::array<int, 11> SlotTurns{};
    std::array<QString, 11> SlotPaths{};
    // Every crop output this window wrote, deleted when rows are emptied and on close.
    QStringList m_cropOutputs;
};
