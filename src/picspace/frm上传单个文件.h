#pragma once
// The replace dialog: one file of the open album replaced by a local file of
// the same type, previewed in a 100-pixel box and turned by quarter turns
// before it is sent. The manager writes the hand-over labels and the preview
// of the old file, shows the dialog modally and, on 99, refills its list.
#include <QImage>

#include "platform/forms/Form.h"

class ImageControl;
class ImageList;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frm上传单个文件 : public Form {
public:
    frm上传单个文件();

    void Form_Load() override;
    void cmdSearch_Click();
    void cmdLeft_Click();
    void cmdRight_Click();
    void cmdReSelect_Click();
    void cmdUploadFiles_Click();
    void cmdCloseUpload_Click();

    int previewTurns() const { return PreviewTurns; }

    // Hand-over labels written by the manager.
    QLabel* labIndex;
    QLabel* labWebDir;
    QLabel* labFileName;
    QLabel* labWebPath;

    QLineEdit* txtPath;
    QPushButton* cmdSearch;
    QFrame* picView;
    ImageControl* imgView;
    ImageControl* imgSize;
    ImageControl* picPreview;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* cmdLeft;
    QPushButton* cmdRight;
    ImageList* imglPic;
    QPushButton* cmdReSelect;
    QPushButton* cmdUploadFiles;
    QPushButton* cmdCloseUpload;
    QFrame* picWait;
    QLabel* imgWait;
    QLabel* labUploadFinish;
    QLabel* labUploadNow;
    QLabel* labSelectInfo;

private:
    void turn(int step);
    // Shows a picture in the preview box: at its own size when it fits, else
    // with its longer side at the box, centred.
    void showFitted(const QImage& picture);
    // The upload of the chosen path; true when the file was replaced.
    bool uploadChosen(const QString& path);
    bool RefreshLocalThumbnail(const QString& path);
    QString memberFile(const QString& name) const;

    int PreviewTurns = 0;
    float PreviewAngle = 0;
};

// What the manager hands the dialog for one file: the tile's index ("0" to
// "14") or "15" for the list, the album's service name, the file's name with
// its four-character extension, its address, and the image that shows it.
struct ReplaceHandOver {
    QString index;
    QString album;
    QString fileName;
    QString address;
    const ImageControl* preview = nullptr;
};
// Writes the hand-over, shows the dialog modally and tells whether the file
// was replaced (DialogResult 99); the caller then refills its list.
bool OpenReplaceDialog(const ReplaceHandOver& handOver);
