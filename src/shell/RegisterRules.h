#pragma once
// The rules of member registration that need no window: the input check with
// its one numbered message, the fixed lists of the form, the registration text
// and its signature, and the reading of the service's answer to Register2.
#include <QDate>
#include <QString>
#include <QStringList>

// Everything the input check reads, as the member typed or chose it.
struct RegisterInput {
    QString userName;    // txtUserName as typed
    QString password1;   // txtPassword1 as typed
    QString password2;   // txtPassword2 as typed
    QString question;    // the chosen question's text, empty when none
    QString answer;      // txtAnswer as typed
    QString year;        // txtYear as typed
    QString month;       // cobMonth text ("01" .. "12")
    QString day;         // cobDay text ("01" .. "31")
    QString email;       // txtEmail as typed
    QString shopType;    // the chosen shop type's text, empty when none
    QString typedKey;    // txtKey as typed
    QString checkCode;   // the code of the verification picture shown
};

// The empty text when every rule holds, otherwise the whole message that lists
// each broken rule, numbered in the order found.
QString CheckRegisterInput(const RegisterInput& in);

// The password-recovery questions and the shop types, in list order.
const QStringList& RegisterQuestions();
const QStringList& ShopTypes();
// The code sent for a shop type: "S" + its list index, "S99" for "其他".
QString ShopTypeCode(const QString& shopType);

// The sixteen values of a registration, in the order they are joined and sent.
struct RegisterValues {
    QString userName;       // trimmed, lower case
    QString passwordDigest; // MD5 of the trimmed password
    QString question;
    QString answer;
    QString birthDate;      // yyyy-mm-dd from the three boxes
    QString email;
    QString province;
    QString provinceCode;
    QString city;
    QString cityCode;
    QString sexText;        // "女" or "男"
    QString sexCode;        // "0" for "女", "1" for "男"
    QString shopType;
    QString shopTypeCode;
    QString localIp;
    QString volumeSerial;

    QStringList list() const;
};

// Fills the values that follow from the input alone (all but province, city,
// their codes, the IP address and the volume serial).
RegisterValues MakeRegisterValues(const RegisterInput& in, bool female);

// The sixteen values joined with one blank between each two.
QString RegisterText(const RegisterValues& values);
// The 19-character check value sent with the registration text.
QString RegisterSignature(const QString& registerText, const QString& typedUserName);

// What an answer of Register2 means, tested in this order.
enum class RegisterAnswer { Ok, NameTaken, NextHour, CannotName, DataError, NotSafe, DbError, Error0000, Unknown };
RegisterAnswer ClassifyRegisterAnswer(const QString& answer);

// The message for a refusal answer (every kind but Ok and Unknown).
// The name is the member-name box as typed.
QString RegisterRefusalMessage(RegisterAnswer kind, const QString& answer, const QString& typedUserName);

// The note of a success answer: the answer without "__Reg__OK__" and without
// what stands before and at its first "__Area__".
QString RegisterSuccessNote(const QString& answer);
// The success message; the password is the first password box as typed.
QString RegisterSuccessMessage(const QString& typedUserName, const QString& password, const QString& answer);
// First and last character of the password with one "*" for each between.
QString MaskPassword(const QString& password);

// The advert page of the window for the given day.
QString RegisterAdvertUrl(const QDate& today);

// The messages of the submission.
namespace RegisterMsg {
inline const QString kNotAgreed = QStringLiteral("您必须无条件接收服务条款才能够注册为会员。");
inline const QString kBadProvince = QStringLiteral("[错误:205]省份信息错误，请修正后再继续...");
inline const QString kBadCity = QStringLiteral("[错误:206]城市信息错误，请修正后再继续...");
inline const QString kNotSafe = QStringLiteral("[错误:203]抱歉！注册信息中含有保留字符，请修正后再继续...");
inline const QString kCallFailed = QStringLiteral("错误[reg0001]:抱歉！遇到意外错误，请您稍后再试...");
inline const QString kYearDigits = QStringLiteral("年份只能输入数字。");
}  // namespace RegisterMsg
