#pragma once
// The write-text tool: writes text onto an area's background or foreground
// picture for the website area designer, which opens it by name and reads
// the result back from the exchange lists and its flag label.
#include "platform/forms/Form.h"

#include <QImage>

class ImageControl;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WaterMarkLabel;
class WebView;
class teachpicTeach;

// No Q_OBJECT: the meta-object compiler does not take this name.
class frm在图片上写字 : public Form {
public:
    static inline const QString kCaption = QStringLiteral("在图片上写字");
    static inline const QString kOpenerForm = QStringLiteral("frm图片设置");
    // The editing area, in pixels.
    static constexpr int kEditWidthPx = 996;
    static constexpr int kEditHeightPx = 414;
    // The smallest client area, in pixels: as wide as the window, for the
    // options row ends at its right edge, and tall enough for the advert
    // band, the options and the editing area's middle, where the text
    // starts; with its borders it fits a 1024 x 768 screen.
    static constexpr int kSmallestWidthPx = 1016;
    static constexpr int kSmallestHeightPx = 600;

    frm在图片上写字();

    void Form_Load() override;

    void txtText_Change();
    void cmdClearText_Click();
    void cobFont_Click(const QString& entry);
    void cobFontType_Click(const QString& entry);
    void cmdSetFontColor_Click();
    void cmdSetBackColor_Click();
    void cheBackStyle_Click();
    void cheBorder_Click();
    void che3DBorder_Click();
    void cmdMergePic_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The picture with the label drawn over it, at the picture's size in
    // pixels; null when there is no picture or it is too large. With
    // `transient` the pixels may lie in a buffer the next call reuses: for a
    // picture that is encoded at once and dropped.
    QImage composed(bool transient = false) const;
    // The message for a merge or OK that could not compose the picture.
    QString compositionFailure(const QString& command) const;
    bool pictureLoaded() const { return m_loaded; }

    QWidget* Picture2;
    WebView* webAD;
    QWidget* picSetWaterMark;
    QLineEdit* txtText;
    QPushButton* cmdClearText;
    QComboBox* cobFont;
    QComboBox* cobFontSize;
    QComboBox* cobFontType;
    QPushButton* cmdSetFontColor;
    QPushButton* cmdSetBackColor;
    QCheckBox* cheBackStyle;
    QCheckBox* cheBorder;
    QCheckBox* che3DBorder;
    QCheckBox* cheUnderline;
    QCheckBox* cheStrikethru;
    QPushButton* cmdMergePic;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QWidget* Picture1;
    QWidget* picEdit;
    ImageControl* imgPic;
    WaterMarkLabel* labText;
    ::teachpicTeach* teachpicTeach;
    QPushButton* cmdOpenTeach;
    QPushButton* cmdCloseTeach;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreLabel();
    void applyColours();
    void paintFace(QPushButton* button, uint32_t value);
    void showPicture(const QImage& picture);
    QString openerText(const char* control) const;

    bool m_dragging = false;
    bool m_loaded = false;
};
