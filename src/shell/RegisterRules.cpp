/*
 * Carries a registration from the typed fields to the texts shown after the service has answered.
 * CheckRegisterInput gathers every broken rule into one message, and an empty message means the
 * input may be sent. MakeRegisterValues then prepares the values, RegisterText joins them and
 * RegisterSignature digests that text together with the typed name. The answer goes through
 * ClassifyRegisterAnswer, whose kind selects either a refusal text or the success message. The
 * name lists and codes here feed the same values, so their order matters.
 */
#include "shell/RegisterRules.h"

#include <QDate>

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"
#include "shell/CheckCode.h"
#include "shell/ShellPages.h"
#include "store/InputChecks.h"
#include "store/MD5.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

namespace {

const QChar CR(13);

// Collects the broken rules as "1、...；", CR "2、...；", ... The first rule
// starts the list without a line break; every later one begins with one.
class RuleList {
public:
    // The number advances only for broken rules, so the list has no gaps: if the third and ninth
    // rules fail, they appear as 1 and 2. The `first` flag belongs to the first rule checked, not
    // the first one broken, so a list that starts with a later rule begins with a line break.
    void add(bool broken, const QString& entry, bool first = false)
    {
        if (!broken)
            return;
        if (!first)
            m_text += CR;
        m_text += QString::number(m_n++) + entry;
    }
    QString message() const
    {
        if (m_text.isEmpty())
            return {};
        // Each entry ends in "；", and chopped(1) removes the last one so that the message can
        // close with "。". An entry without that final mark would lose a character of its own text.
        return QStringLiteral("您的注册信息有以下方面需要修改才能继续提交：") + CR + CR + m_text.chopped(1) +
               QStringLiteral("。");
    }

private:
    QString m_text;
    int m_n = 1;
};

int charType(QChar c) { return GetCharType(QString(c)); }

// The name rules on the trimmed name: 2 (the first character) and 3 (any character).
bool badFirstCharacter(const QString& name) { return !name.isEmpty() && charType(name.at(0)) > 1; }
bool badCharacter(const QString& name)
{
    // Types up to 3 pass here, but the first character may only be of type 0 or 1; a character of
    // type 2 or 3 is therefore accepted from the second place on.
    for (QChar c : name)
        if (charType(c) > 3)
            return true;
    return false;
}

bool containsBoth(const QString& text, const QString& a, const QString& b)
{
    return text.contains(a) && text.contains(b);
}

bool allDigits(const QString& s)
{
    // An empty text would pass the loop below, so it is refused first.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Rule 15: the first of its three cases that applies, or the empty text.
QString birthDateEntry(const RegisterInput& in)
{
    const QString year = in.year.trimmed();
    if (!Numbers::isNumeric(in.year) || year.size() != 4)
        return QStringLiteral("、出生日期的年份填写错误(必须是4位数的数字)；");
    if (!year.startsWith(QLatin1String("19")) && !year.startsWith(QLatin1String("20")))
        return QStringLiteral("、出生年份的头两位数必须是“19”或“20”；");
    // The digit test comes before toInt because toInt also accepts a sign and surrounding blanks,
    // such as "+2". QDate then judges the calendar: 2023, 2, 30 consists of digits but is no date,
    // so the third entry is returned.
    const bool valid = allDigits(year) && allDigits(in.month) && allDigits(in.day) &&
                       QDate(year.toInt(), in.month.toInt(), in.day.toInt()).isValid();
    if (!valid)
        return QStringLiteral("、出生日期不是一个有效的日期(例如某些月分是没有31日的)；");
    return {};
}

}  // namespace

QString CheckRegisterInput(const RegisterInput& in)
{
    const QString name = in.userName.trimmed();
    const QString& box = in.userName;
    const QString email = in.email.trimmed();
    const QString dateEntry = birthDateEntry(in);

    // No rule stops the others, so the member sees all faults at once. The order of these calls is
    // the order of the list.
    RuleList rules;
    rules.add(CodePage::ansiByteLength(name) < 4, QStringLiteral("、会员名的长度必须大于4位；"), true);
    rules.add(badFirstCharacter(name), QStringLiteral("、会员名的起始字符必须是字母或汉字；"));
    rules.add(badCharacter(name), QStringLiteral("、会员名只能由小写字母a~z、数字0~9、下划线或汉字组成；"));
    // The search respects letter case, so “Kova1” contains no “k” and passes this rule, while
    // “Kovak” breaks it. These word rules read the name as typed, not the trimmed one.
    rules.add(containsBoth(box, QStringLiteral("Kova"), QStringLiteral("k")),
              QStringLiteral("、会员名不能同时包含“Kova”和“k”；"));
    rules.add(containsBoth(box, QStringLiteral("雁"), QStringLiteral("泓")),
              QStringLiteral("、会员名不能同时包含“雁”字和“泓”字；"));
    rules.add(containsBoth(box, QStringLiteral("小"), QStringLiteral("二")),
              QStringLiteral("、会员名不能同时包含“小”字和“二”字；"));
    rules.add(box.contains(QStringLiteral("Dovrin")), QStringLiteral("、会员名不能包含“Dovrin”；"));
    rules.add(box.contains(QStringLiteral("Kova网")), QStringLiteral("、会员名不能包含“Kova网”；"));
    rules.add(in.password1.size() < 6 || in.password1.size() > 16, QStringLiteral("、密码的位数必须在6-16个字符之间；"));
    // The login digests the password exactly as typed while the registration
    // sends the digest of the trimmed one: blanks at either end would leave a
    // member who can never log in.
    rules.add(in.password1 != in.password1.trimmed(), QStringLiteral("、密码的首尾不能有空格；"));
    rules.add(in.password1 != in.password2, QStringLiteral("、密码与重复密码必须相符；"));
    rules.add(in.question.trimmed().isEmpty(), QStringLiteral("、忘记密码的提示问题不能为空；"));
    rules.add(in.answer.trimmed().size() < 2, QStringLiteral("、忘记密码的问题答案必须大于或等于2个字符；"));
    rules.add(email.isEmpty(), QStringLiteral("、电子邮箱不能为空；"));
    // The format is judged only when something was entered, so an empty address yields one entry
    // instead of two.
    rules.add(!email.isEmpty() && (!in.email.contains(u'@') || !in.email.contains(u'.')),
              QStringLiteral("、电子邮箱格式不对；"));
    // birthDateEntry has already chosen the wording; an empty entry means the date is valid and
    // nothing is added.
    rules.add(!dateEntry.isEmpty(), dateEntry);
    rules.add(in.shopType.trimmed().isEmpty(), QStringLiteral("、网店类型不能为空；"));
    rules.add(!CheckCode::Matches(in.typedKey.trimmed(), in.checkCode),
              QStringLiteral("、验证字符与图片中的文字不相符；"));
    return rules.message();
}

const QStringList& RegisterQuestions()
{
    static const QStringList list = {
        QStringLiteral("您最爱看的一部电影的名称是？"), QStringLiteral("您的第一辆自行车是什么牌子的？"),
        QStringLiteral("您最爱吃菜的菜名是？"),         QStringLiteral("您的高中班主任是谁？"),
        QStringLiteral("您的初中语文老师是谁？"),       QStringLiteral("您最爱读的一本书是？"),
        QStringLiteral("您最喜欢的一首歌是？"),         QStringLiteral("您的父亲或母亲的名字？"),
        QStringLiteral("您最喜欢的运动员是？"),         QStringLiteral("您的小学学校是什么校名？"),
        QStringLiteral("您的家乡是？"),
    };
    return list;
}

const QStringList& ShopTypes()
{
    static const QStringList list = {
        QStringLiteral("服装"),   QStringLiteral("鞋类"), QStringLiteral("化妆品"), QStringLiteral("手机"),
        QStringLiteral("IT硬件、数码"), QStringLiteral("IT软件、网站"), QStringLiteral("虚拟、点卡"),
        QStringLiteral("箱包"),   QStringLiteral("家居"), QStringLiteral("家电"),   QStringLiteral("配饰"),
        QStringLiteral("母婴"),   QStringLiteral("食品"), QStringLiteral("图书"),   QStringLiteral("文体"),
        QStringLiteral("服务"),   QStringLiteral("杂货店"), QStringLiteral("其他"),
    };
    return list;
}

QString ShopTypeCode(const QString& shopType)
{
    // “其他” has a fixed code, independent of its place in the list. The other codes are zero-based
    // positions: “服装” is S0 and “杂货店” S16. Inserting or moving a type in ShopTypes changes the
    // codes of those after it; a new type placed just before “其他” leaves the existing codes alone.
    if (shopType == QStringLiteral("其他"))
        return QStringLiteral("S99");
    const qsizetype i = ShopTypes().indexOf(shopType);
    return i < 0 ? QString() : QStringLiteral("S") + QString::number(i);
}

QStringList RegisterValues::list() const
{
    // The order is part of the contract: RegisterText joins the values in this sequence and the
    // signature is computed from the result.
    return {userName, passwordDigest, question, answer, birthDate, email, province, provinceCode,
            city,     cityCode,       sexText,  sexCode, shopType, shopTypeCode, localIp, volumeSerial};
}

RegisterValues MakeRegisterValues(const RegisterInput& in, bool female)
{
    // Region names and codes, the local IP and the volume serial are left untouched here; the
    // caller has to fill them before calling RegisterText, or they join as they stand.
    RegisterValues v;
    v.userName = in.userName.trimmed().toLower();
    v.passwordDigest = MD5(in.password1.trimmed());
    v.question = in.question;
    v.answer = in.answer;
    // Month and day are joined as given, without padding: "1990", "2" and "5" become "1990-2-5".
    v.birthDate = in.year.trimmed() + u'-' + in.month + u'-' + in.day;
    v.email = in.email;
    v.sexText = female ? QStringLiteral("女") : QStringLiteral("男");
    v.sexCode = female ? QStringLiteral("0") : QStringLiteral("1");
    v.shopType = in.shopType;
    v.shopTypeCode = ShopTypeCode(in.shopType);
    return v;
}

QString RegisterText(const RegisterValues& values) { return values.list().join(u' '); }

QString RegisterSignature(const QString& registerText, const QString& typedUserName)
{
    QString t = registerText;
    // Every space is replaced, including any inside a value. With the text "a b" and the typed
    // name " Abc ", the digest is taken of "aKovabABC", and 19 characters of it from index 7 on
    // are the signature.
    t.replace(u' ', QStringLiteral("Kova"));
    t += typedUserName.trimmed().toUpper();
    return MD5(t).mid(7, 19);
}

RegisterAnswer ClassifyRegisterAnswer(const QString& answer)
{
    if (IsRegSuccess(answer))
        return RegisterAnswer::Ok;
    static const std::pair<const char16_t*, RegisterAnswer> marks[] = {
        {u"__Reg__False__", RegisterAnswer::NameTaken},      {u"__Reg_Next_Hour__", RegisterAnswer::NextHour},
        {u"__Reg__Can_Not_Name__", RegisterAnswer::CannotName}, {u"__Reg__Data_Error__", RegisterAnswer::DataError},
        {u"__Reg__Data_NotSafe__", RegisterAnswer::NotSafe}, {u"__Reg__DB_Error__", RegisterAnswer::DbError},
        {u"__Reg__Error0000__", RegisterAnswer::Error0000},
    };
    // The marks are tried in table order and the first one found decides. An answer with none of
    // them is Unknown, for which RegisterRefusalMessage has no text.
    for (const auto& [mark, kind] : marks)
        if (answer.contains(QString::fromUtf16(mark)))
            return kind;
    return RegisterAnswer::Unknown;
}

QString RegisterRefusalMessage(RegisterAnswer kind, const QString& answer, const QString& typedUserName)
{
    switch (kind) {
    case RegisterAnswer::NameTaken:
        return QStringLiteral("抱歉！会员名：“") + typedUserName + QStringLiteral("”已经被注册，请重新输入新的会员名。") +
               CR + CR + QStringLiteral("注：本平台(") + ServiceDomainName() +
               QStringLiteral(")共享会员名，但会员名不在本平台下的各个软件中") + CR +
               QStringLiteral("    通用，如：在“Brindle”或“Quillon”中注册了会员名“ABCD”") + CR +
               QStringLiteral("    则不能在“Velmora”中再注册会员名“ABCD”。");
    case RegisterAnswer::NextHour:
        // The hour shown is what the answer holds between "/" and "[", and the address part what
        // it holds between "[" and "]".
        return QStringLiteral("非常抱歉！在当前的小时内(") + GetTextBetweenMarks(answer, "/", "[") +
               QStringLiteral(")已有IP地址前3段与您的IP(") + GetTextBetweenMarks(answer, "[", "]") + QStringLiteral(")") +
               CR + QStringLiteral("相同的用户进行了注册，为了防止暴力注册，本系统在此种情况下(每小时)只允许注册一位用户。") +
               CR +
               QStringLiteral("请您在下一个整点开始后再注册或者断网重新拨号(更换IP地址)后再试，由此给您带来的不便，我们深表歉意！");
    case RegisterAnswer::CannotName:
        return QStringLiteral("抱歉！您不能注册会员名：“") + typedUserName + QStringLiteral("”，请重新输入新的会员名。");
    case RegisterAnswer::DataError:
        return QStringLiteral("生成密钥失败，您可能无法在此台电脑上完成注册。");
    case RegisterAnswer::NotSafe:
        return QStringLiteral("您的注册销信息中含有对服务器操作的关键字（英文单词），请您检查修改后再继续。");
    case RegisterAnswer::DbError:
        return QStringLiteral("连接Velmora网络数据库失败，请您稍后再试...");
    case RegisterAnswer::Error0000:
        return QStringLiteral("抱歉！遇到意外错误，请您在退出此界面后重新进行注册操作。");
    case RegisterAnswer::Ok:
    case RegisterAnswer::Unknown:
        break;
    }
    return {};
}

QString RegisterSuccessNote(const QString& answer)
{
    QString note = answer;
    note.remove(kRegOk);
    const qsizetype at = note.indexOf(QStringLiteral("__Area__"));
    // Everything up to and including the first mark is dropped: "12__Area__text" becomes "text".
    // Without a mark the answer stays whole, apart from the success mark removed above.
    if (at >= 0)
        note.remove(note.left(at) + QStringLiteral("__Area__"));
    return note;
}

QString MaskPassword(const QString& password)
{
    // front() and back() need a character, so short texts return unchanged. "abcdef" becomes
    // "a****f", and two characters have nothing between them to hide.
    if (password.size() < 2)
        return password;
    return password.front() + QString(password.size() - 2, u'*') + password.back();
}

QString RegisterSuccessMessage(const QString& typedUserName, const QString& password, const QString& answer)
{
    return QStringLiteral("新会员注册成功！欢迎 ") + typedUserName + QStringLiteral(" 加入Velmora的大家庭！") + CR + CR +
           QStringLiteral("请在返回登录界面后输入您的注册密码[") + MaskPassword(password) +
           QStringLiteral("]登录本软件。") + CR + CR + RegisterSuccessNote(answer);
}

QString RegisterAdvertUrl(const QDate& today) { return WeeklyAdvertUrl(QStringLiteral("regad.html"), today); }
