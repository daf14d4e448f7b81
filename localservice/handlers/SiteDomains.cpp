// The website's sub-domain: TestDomain says whether a name could be had,
// RegDomainName2 gives the member the name once, for a year; the agreement
// page lives on the service's public host.
#include <QDate>

#include "localservice/Handlers.h"
#include "localservice/HostRoute.h"
#include "localservice/Members.h"
#include "store/InputChecks.h"

namespace localservice {

namespace {

// Words no member may have in a sub-domain.
const char* const kReservedWords[] = {"admin", "velmora"};
constexpr int kLongestName = 30;

enum class NameVerdict { Free, Reserved, Refused, Taken };

NameVerdict judge(ServiceState& state, const QString& name, const QString& asker = QString())
{
    const QString lower = name.toLower();
    for (const char* word : kReservedWords)
        if (lower.contains(QLatin1String(word)))
            return NameVerdict::Reserved;
    if (lower.isEmpty() || lower.size() > kLongestName || !CheckDomainName(lower).isEmpty() || lower != name.trimmed().toLower())
        return NameVerdict::Refused;
    for (const QStringList& m : ReadMembers(state))
        if (m.value(MemberField::Name) != asker && m.value(MemberField::Domain).compare(lower, Qt::CaseInsensitive) == 0)
            return NameVerdict::Taken;
    return NameVerdict::Free;
}

// One argument, the wanted name; asked before a member has a site, so no member check.
QString testDomain(ServiceState& state, const MethodCall& call)
{
    if (call.host.kind != HostKind::Site)
        return QStringLiteral("Error_0004");
    switch (judge(state, call.text(0))) {
    case NameVerdict::Reserved: return QStringLiteral("Error_0001");
    case NameVerdict::Refused: return QStringLiteral("Error_0002");
    case NameVerdict::Taken: return QStringLiteral("Error_0003");
    case NameVerdict::Free: break;
    }
    return QStringLiteral("OK_0001");
}

// Arguments: 0 name, 1 digest, 2 host prefix, 3 the wanted name, 4 version.
QString regDomainName(ServiceState& state, const MethodCall& call)
{
    std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    if (!member->value(MemberField::Domain).isEmpty())
        return QStringLiteral("Error_0009");
    const QString wanted = call.text(3);
    switch (judge(state, wanted, member->value(MemberField::Name))) {
    case NameVerdict::Reserved: return QStringLiteral("Error_0006");
    case NameVerdict::Refused: return QStringLiteral("Error_0007");
    case NameVerdict::Taken: return QStringLiteral("Error_0008");
    case NameVerdict::Free: break;
    }
    while (member->size() < MemberField::Count)
        member->append(QString());
    const QString expiry = QDate::currentDate().addYears(1).toString(QStringLiteral("yyyy-MM-dd"));
    (*member)[MemberField::Domain] = wanted.toLower();
    (*member)[MemberField::DomainExpiry] = expiry;
    UpdateMember(state, *member);
    return QStringLiteral("OK_0001_") + expiry;
}

std::optional<PageReply> agreement(ServiceState&, const PageRequest& r)
{
    if (!IsPublicSiteHost(r.host))
        return std::nullopt;
    PageReply reply;
    reply.body = QStringLiteral(
                     "<!DOCTYPE html><html><head><meta charset=utf-8><title>子域名注册协议</title></head><body>"
                     "<h1>子域名注册协议</h1>"
                     "<p>1. 每个用户名只能注册一个子域名，注册成功后不能修改。</p>"
                     "<p>2. 子域名自注册之日起一年内有效，到期可以续用。</p>"
                     "<p>3. 子域名下的网站内容由注册用户负责，不得发布违反法律法规的内容。</p>"
                     "</body></html>")
                     .toUtf8();
    return reply;
}

// The help page on finding a music file's address and its lyrics.
std::optional<PageReply> musicHelp(ServiceState&, const PageRequest& r)
{
    if (!IsPublicSiteHost(r.host))
        return std::nullopt;
    return PlainPage(QStringLiteral("如何获取音乐的网址及歌词"), QString(),
                     QStringLiteral("<h1>如何获取音乐的网址及歌词</h1>"
                                    "<p>1. 在网上找到音乐文件（最好是.wma格式），复制它以“http://”开头的网址。</p>"
                                    "<p>2. 歌词可从歌词网站复制，每句一行粘贴到歌词框中。</p>"
                                    "<p class=k>k1=") +
                         Escaped(r.query.value(QStringLiteral("k1"))) + QStringLiteral(" k2=") +
                         Escaped(r.query.value(QStringLiteral("k2"))) + QStringLiteral("</p>"));
}

}  // namespace

void RegisterSiteDomainHandlers(HandlerTable& table)
{
    table.addMethod(QStringLiteral("shopwwwser001"), QStringLiteral("TestDomain"), testDomain);
    table.addMethod(QStringLiteral("shopwwwser001"), QStringLiteral("RegDomainName2"), regDomainName);
    // Before the member sites, whose route takes every path of this host.
    table.addPages({HostKind::Unknown, HostKind::Site}, QStringLiteral("/dnsagreement.html"), agreement);
    table.addPages({HostKind::Unknown, HostKind::Site}, QStringLiteral("/music.html"), musicHelp);
}

}  // namespace localservice
