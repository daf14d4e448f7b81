// Register2 creates a member who can log in at once; EditPsw changes a
// member's password; the registration window's advert page.
#include <QDate>
#include <QRegularExpression>

#include "localservice/Digests.h"
#include "localservice/Handlers.h"
#include "localservice/Members.h"
#include "store/InputChecks.h"
#include "store/MD5.h"
#include "store/RecordTable.h"

namespace localservice {

namespace {

// Both calls work on the member table. Registration checks sixteen values against their signature,
// builds a full row from them, appends it to the table and writes the table back, then records the
// values again in a file of their own. A password change fetches one row, replaces its digest and
// hands the row to UpdateMember. Nothing is written before the last check has passed, and a
// refusal goes back as an answer text.
constexpr int kRegisterValues = 16;
// Positions among the call's arguments. Those from 0 to 15 are copied into values under the same
// indexes; Signature and Product lie beyond them and are read from the call alone.
enum RegisterArg { Name = 0, PasswordMd5 = 1, Email = 5, Signature = 16, Product = 17 };

// The registration details other than the member row, kept as sent.
QString registrationsPath(ServiceState& state) { return state.path(QStringLiteral("records/registrations.dat")); }

// The next free number of the "www<n>" host prefixes.
int nextMemberNumber(const Table& members)
{
    // With no usable row the first number is 1001.
    int highest = 1000;
    for (const QStringList& row : members) {
        bool ok = false;
        // Drops three characters and reads the rest, so "www1004" gives 1004. A prefix whose rest
        // is no number is passed over.
        const int n = row.value(MemberField::HostPrefix).mid(3).toInt(&ok);
        if (ok)
            highest = qMax(highest, n);
    }
    // One above the highest, so gaps stay unused: 1001 and 1003 give 1004.
    return highest + 1;
}

QStringList newMember(const QStringList& values, const QString& product, int number)
{
    // Each field exists from the start, so one that is not set below is empty, not missing.
    QStringList row(MemberField::Count, QString());
    row[MemberField::Name] = values.at(Name);
    row[MemberField::Nick] = values.at(Name);
    row[MemberField::Email] = values.at(Email);
    row[MemberField::Registered] = QDate::currentDate().toString(Qt::ISODate);
    row[MemberField::Level] = QStringLiteral("1");
    row[MemberField::Digest] = values.at(PasswordMd5);
    row[MemberField::HostPrefix] = QStringLiteral("www") + QString::number(number);
    row[MemberField::SpaceUsedKB] = QStringLiteral("0");
    // 100 x 1024 KB, the 100MB that register2 announces in its answer.
    row[MemberField::SpaceLimitKB] = QStringLiteral("102400");
    row[MemberField::PictureFolder] = QStringLiteral("p") + QString::number(number);
    row[MemberField::MemberKey] = QStringLiteral("k") + QString::number(number);
    row[MemberField::SilenceNotice] = QStringLiteral("0");
    row[MemberField::SiteValue] = QStringLiteral("0");
    row[MemberField::Product] = product;
    return row;
}

QString register2(ServiceState& state, const MethodCall& call)
{
    QStringList values;
    for (int i = 0; i < kRegisterValues; ++i)
        values << call.text(i);
    const QString joined = values.join(QLatin1Char(' '));
    QString signed_ = joined;
    // Replaces the separators and also the spaces inside a value: "ann" and "x y" become
    // "annKovaxKovay".
    signed_.replace(QLatin1Char(' '), QStringLiteral("Kova"));
    // The signature is the 19 characters of the digest from index 7 to 25, compared with regard to
    // letter case.
    if (MD5(signed_ + values.at(Name).toUpper()).mid(7, 19) != call.text(Signature))
        return QStringLiteral("__Reg__Data_Error__");
    if (!IsSafeText(joined))
        return QStringLiteral("__Reg__Data_NotSafe__");
    const QString name = values.at(Name);
    // A name with outer spaces or capitals is refused, not corrected.
    if (name.isEmpty() || name != name.trimmed().toLower() || !IsMd5Hex(values.at(PasswordMd5)))
        return QStringLiteral("__Reg__Data_Error__");
    if (FindMember(state, name))
        return QStringLiteral("__Reg__False__");

    Table members = ReadMembers(state);
    const int number = nextMemberNumber(members);
    const QStringList member = newMember(values, call.text(Product), number);
    // Refused as a record marker is: it would come back split in the login answer.
    if (!ComesBackWhole(member))
        return QStringLiteral("__Reg__Data_Error__");
    members.append(member);
    WriteMembers(state, members);

    Table registrations = ReadTable(registrationsPath(state), QStringLiteral("Registrations"));
    if (IsNullTable(registrations))
        registrations.clear();
    // Must come after newMember, which reads this value. Clearing keeps the position, so the
    // record still has sixteen fields.
    values[PasswordMd5].clear();  // the member row keeps the password
    registrations.append(values);
    WriteTable(registrations, registrationsPath(state), QStringLiteral("Registrations"));

    return QStringLiteral("__Reg__OK__") + member.value(MemberField::HostPrefix) + QStringLiteral("__Area__") +
           QStringLiteral("您的图片空间(100MB)已经开通。");
}

// Arguments: member name, old digest, new digest (both the MD5 of the
// password), host prefix. The call must come to the member's own service host.
QString editPsw(ServiceState& state, const MethodCall& call)
{
    // A copy of the row: the stored table changes only through UpdateMember below.
    std::optional<QStringList> member = FindMember(state, call.text(0));
    if (!member)
        return kNoMemberAnswer;
    const QString prefix = member->value(MemberField::HostPrefix).toLower();
    // The prefix in the arguments may be in any letter case. A mismatch gets the same answer as an
    // unknown name.
    if (call.text(3).toLower() != prefix || call.host.memberPrefix != prefix)
        return kNoMemberAnswer;
    if (call.text(1) != member->value(MemberField::Digest))
        return QStringLiteral("Error_0002");
    const QString newMd5 = call.text(2);
    if (!IsMd5Hex(newMd5))
        return QStringLiteral("Error_0003");
    (*member)[MemberField::Digest] = newMd5;
    UpdateMember(state, *member);
    return QStringLiteral("OK_0001");
}

// "/shop2/<year and week>/regad.html"
std::optional<PageReply> registerAdvert(ServiceState&, const PageRequest& r)
{
    static const QRegularExpression path(QStringLiteral("^/shop2/\\d+/regad\\.html$"));
    // The picture manager and the write-text tool register "/shop2/" too, so other paths under it
    // must get nullopt here.
    if (!path.match(r.path).hasMatch())
        return std::nullopt;
    PageReply reply;
    reply.body = QStringLiteral("<html><head><meta charset=utf-8><title>广告</title></head>"
                                "<body style=\"margin:0;font:14px sans-serif;background:#fff4e0\">"
                                "<p style=\"margin:8px\">注册成为Velmora会员，免费使用全部网店装修模板和100MB图片空间。</p>"
                                "</body></html>")
                     .toUtf8();
    return reply;
}

}  // namespace

void RegisterAccountHandlers(HandlerTable& table)
{
    table.addMethod(QStringLiteral("regser001"), QStringLiteral("Register2"), register2);
    table.addMethod(QStringLiteral("shopwebser001"), QStringLiteral("EditPsw"), editPsw);
    table.addPages({HostKind::Pages}, QStringLiteral("/shop2/"), registerAdvert);
}

}  // namespace localservice
