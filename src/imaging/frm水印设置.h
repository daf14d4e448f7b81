#pragma once
// The member's watermark and border settings on a live preview: a text
// watermark, a picture watermark and a border picture, kept in wab.dat and
// two side pictures of the member's folder, which the upload preparation
// lays over each picture it prepares. cmdSave is enabled exactly while there
// are unsaved changes; closing with changes asks whether to save them.
//
// Saving writes the side pictures first and then replaces wab.dat whole, so
// a failure leaves the old settings as they were and says so.
#include "platform/forms/Form.h"

#include <QStringList>

class ImageControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class WaterMarkLabel;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm水印设置 : public Form {
public:
    static inline const QString kSaved = QStringLiteral("水印、边框信息保存成功！");
    static inline const QString kAskSave = QStringLiteral("是否要保存刚才的设置？");
    static inline const QString kPictureFilter = QStringLiteral("图片文件 (*.gif;*.jpg;*.ico)|*.gif;*.jpg;*.ico");
    static inline const QString kBorderFilter = QStringLiteral("图片文件 (*.gif)|*.gif");

    frm水印设置();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, UnloadMode unloadMode) override;

    // The screen fonts the font box offers.
    static QStringList FontList();
    // The record's 20 fields as the controls hold them.
    QStringList Fields() const;
    // Saves; false (with the general error shown) when anything failed.
    bool Save();

    void txtWaterMark_Change();
    void cmdClearText_Click();
    void cobFont_Click();
    void cobFontSize_Click();
    void cobFontType_Click();
    void cmdSetFontColor_Click();
    void cmdSetBackColor_Click();
    void cheBackStyle_Click();
    void cheBorder_Click();
    void che3DBorder_Click();
    void cheUnderline_Click();
    void cheStrikethru_Click();
    void PlaceText();
    void PlacePicture();
    void cmdInputWaterPic_Click();
    void cmdCancelWaterPic_Click();
    void chePicBorder_Click();
    void chePic3DBorder_Click();
    void cmdBorder_Click();
    void cmdCancelBorder_Click();
    void cmdSave_Click() { Save(); }
    void cmdQuit_Click() { Unload(); }

    QLineEdit* txtWaterMark;
    QComboBox* cobFont;
    QComboBox* cobFontSize;
    QComboBox* cobFontType;
    QComboBox* cobLevel;
    QComboBox* cobVertical;
    QComboBox* cobPicLevel;
    QComboBox* cobPicVertical;
    QCheckBox* cheBackStyle;
    QCheckBox* cheBorder;
    QCheckBox* che3DBorder;
    QCheckBox* cheUnderline;
    QCheckBox* cheStrikethru;
    QCheckBox* chePicBorder;
    QCheckBox* chePic3DBorder;
    QPushButton* cmdSetFontColor;
    QPushButton* cmdSetBackColor;
    QPushButton* cmdClearText;
    QPushButton* cmdInputWaterPic;
    QPushButton* cmdCancelWaterPic;
    QPushButton* cmdBorder;
    QPushButton* cmdCancelBorder;
    QPushButton* cmdSave;
    QPushButton* cmdQuit;
    QWidget* picSetWaterMark;
    WaterMarkLabel* labWaterMark;
    ImageControl* imgWaterMark;
    ImageControl* imgBorder;
    QLabel* labNote;
    QLabel* labPicWatermark;
    QLabel* labPicWaterPath;
    QLabel* labBorder;
    QLabel* labBorderPath;

private:
    void changed();
    void applyPictureBorder();
    void loadFields(const QStringList& f);

    bool m_loading = false;
};
