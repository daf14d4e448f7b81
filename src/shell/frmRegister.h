#pragma once
// The registration window: the new member's details, checked all at once,
// a verification picture drawn by the window itself, and the Register2 call.
#include <QLabel>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/WaitPanel.h"
#include "shell/CheckCode.h"
#include "shell/RegisterRules.h"

class ClickLabel;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class WebView;

// One character of the verification picture, drawn as the picture wants it.
class CheckCodeLabel : public QLabel {
    Q_OBJECT
public:
    explicit CheckCodeLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    void setGlyph(const CheckCode::Glyph& glyph);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CheckCode::Glyph m_glyph;
};

class frmRegister : public Form {
    Q_OBJECT
public:
    frmRegister();

    void Form_Load() override;
    void labGetNewPic_Click();
    void txtKey_Change();
    void txtYear_Change();
    void cobShe_Click();
    void cmdRegister_Click();
    void cmdBack_Click() { Unload(); }

    // "" when every input rule holds, otherwise the message listing the broken ones.
    QString CheckRegisterInput() const;

    // The code of the picture shown (the window keeps it to itself; tests read it).
    const QString& checkCode() const { return m_code; }

    QFrame* picRegInfo;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword1;
    QLineEdit* txtPassword2;
    QComboBox* cobQuestion;
    QLineEdit* txtAnswer;
    QLineEdit* txtYear;
    QComboBox* cobMonth;
    QComboBox* cobDay;
    QLineEdit* txtEmail;
    QComboBox* cobShe;
    QComboBox* cobCity;
    ControlArray<QRadioButton> optSex;
    QComboBox* cobShopType;
    QFrame* picCode;
    QLabel* imgCode;
    ControlArray<CheckCodeLabel> labKey;
    QLineEdit* txtKey;
    ClickLabel* labGetNewPic;
    QLabel* imgOK;
    QLabel* imgWrong;
    QPlainTextEdit* Text15;
    QRadioButton* optAgree;
    QRadioButton* Option1;
    QPushButton* cmdRegister;
    QPushButton* cmdBack;
    WaitPanel* picWaiting;
    QLineEdit* txtWordLen;
    WebView* webAD;

private:
    RegisterInput input() const;
    void buildInputs();
    void buildCheckCode();
    void buildTerms();
    void showCheckPicture(const CheckCode::Picture& picture);
    // The submission from the service call on; the input panel is disabled.
    void registerWithService(const QStringList& args);
    void onRegistered(const QString& answer);
    void selectUserName();

    QString m_code;
};
