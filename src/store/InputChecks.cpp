/*
 * Screens member text for command words, judges sub-domain names and renames certain HTML tags.
 * The name check trims and lower-cases its input, classes the characters through GetCharType, and
 * gathers the broken rules into one numbered message, where an empty result means acceptance. The
 * tag filter is the one function here that changes its caller's string; the others work on copies.
 * No call leaves state behind for the next.
 */
#include "store/InputChecks.h"

#include <QRegularExpression>

#include "platform/text/CodePage.h"

bool IsSafeText(const QString& text)
{
    static const char* const refused[] = {"DELETE", "UPDATE", "SELECT", "INSERT", "NET USER"};
    // Upper-casing once makes the substring tests case-blind: "Selected" becomes "SELECTED",
    // contains "SELECT" and is refused.
    const QString upper = text.toUpper();
    for (const char* word : refused)
        if (upper.contains(QLatin1String(word)))
            return false;
    return true;
}

int GetCharType(const QString& character)
{
    if (character.isEmpty())
        return 5;
    const QChar c = character.front();
    const char16_t u = c.unicode();
    int type;
    if (u > '~')
        type = 4;
    else if (u >= '0' && u <= '9')
        type = 2;
    else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        type = 0;
    else
        type = 5;
    // The code page overrides the class chosen above: a negative code, or one of 128 and up, turns
    // 4 into 1.
    const int code = CodePage::ansiCode(c);
    if (code < 0 || code >= 128)
        type = 1;
    // This comes last because "_" lies between "Z" and "a" and has left the chain above as 5.
    if (u == '_')
        type = 3;
    return type;
}

QString trimBlanks(const QString& s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

namespace {

// Digits with an optional sign, decimal point and exponent ("12", "-3.5", "2e3").
bool readsAsNumber(const QString& s)
{
    // At least one digit is required, so an empty rest does not match; "2e3" does, which makes
    // "web2e3" a reserved name.
    static const QRegularExpression number(QStringLiteral(R"(^ *[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)? *$)"));
    return number.match(s).hasMatch();
}

QString reservedPrefixItem(const QString& prefix)
{
    return QStringLiteral("、不能注册前三位字符是“") + prefix +
           QStringLiteral("”而后面紧跟着数字串的域名(因为有特殊用途)；");
}

}  // namespace

QString CheckDomainName(const QString& wanted)
{
    const QString name = trimBlanks(wanted.toLower());
    const QChar cr(13);
    int n = 1;
    QString list;
    if (name.size() < 4) {
        list = QStringLiteral("1、域名的长度必须大于或等于4位；");
        // The next broken rule continues at 2, since item 1 is already written.
        n = 2;
    } else {
        const QString rest = name.mid(3);
        if (name.startsWith(QLatin1String("www"))) {
            list += QString::number(n++) + QStringLiteral("、不能注册前三位字符是“www”的域名(因为有特殊用途)；");
        } else {
            for (const char* prefix : {"web", "wap", "img", "frm", "sys", "bbs"}) {
                if (name.startsWith(QLatin1String(prefix)) && readsAsNumber(rest)) {
                    list += QString::number(n++) + reservedPrefixItem(QLatin1String(prefix));
                    break;
                }
            }
        }
    }
    // One item covers the whole name: the loop stops at the first character that is neither letter
    // nor digit.
    for (QChar c : name) {
        const int type = GetCharType(QString(c));
        if (type != 0 && type != 2) {
            list += cr + QString::number(n++) + QStringLiteral("、域名只能由字母a~z、数字0~9组成；");
            break;
        }
    }
    if (name.contains(QLatin1String("kova"), Qt::CaseInsensitive))
        list += cr + QString::number(n++) + QStringLiteral("、域名不能包含“Kova”；");
    if (list.isEmpty())
        return {};
    // Every item ends in "；"; the last one is cut so that the message can close with "。".
    list.chop(1);
    return QStringLiteral("您要注册的域名有以下方面需要修改才能成功注册：") + cr + cr + list + QStringLiteral("。");
}

namespace {

// Where a tag name ends in HTML: white space, "/", ">" or the end of the text.
bool endsTagName(const QString& text, qsizetype at)
{
    if (at >= text.size())
        return true;
    const char16_t u = text[at].unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '/' || u == '>';
}

}  // namespace

QString FilterActiveTags(QString& text)
{
    static const QLatin1String words[] = {QLatin1String("IFRAME"), QLatin1String("OBJECT"), QLatin1String("SCRIPT"),
                                          QLatin1String("EMBED"), QLatin1String("FUNCTION")};
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('<'))
            continue;
        qsizetype nameAt = i + 1;
        if (nameAt < text.size() && text[nameAt] == QLatin1Char('/'))
            ++nameAt;
        for (const QLatin1String& word : words) {
            // The end test spares longer names: "<scripts>" stays, because "s" follows the word.
            if (QStringView(text).sliced(nameAt).startsWith(word, Qt::CaseInsensitive) &&
                endsTagName(text, nameAt + word.size())) {
                out += QStringView(text).sliced(copied, nameAt - copied);
                out += QLatin1String("img");
                copied = nameAt + word.size();
                // The loop's ++i then lands on the character right after the replaced name. For
                // "a<script>", copied becomes 8, out holds "a<img", and the final append adds ">".
                i = copied - 1;
                break;
            }
        }
    }
    // A replacement always leaves copied above 0, so 0 means nothing matched and the text stays
    // untouched.
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    text = out;
    return text;
}
