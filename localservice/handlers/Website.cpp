// The member's hosted website: GetSiteInfo hands out the stored site tables (or
// the demo site before a first publish), UploadWebsite takes a whole published
// site, its tables and its home page, and stores them in one replace. The
// published page itself is served by the member-site pages (ShellPages.cpp).
#include "localservice/DemoPictures.h"
#include "localservice/DemoSite.h"
#include "localservice/Handlers.h"
#include "localservice/KeptMade.h"
#include "localservice/Members.h"
#include "localservice/SiteStore.h"
#include "platform/soap/SoapLimits.h"
#include "store/MD5.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace localservice {

namespace {

const QString kTokenMismatch = QStringLiteral("Error_0002");
const QString kNotTheDomain = QStringLiteral("Error_0003");
const QString kBadSiteData = QStringLiteral("Error_0004");
const QString kSiteTooLarge = QStringLiteral("Error_0005");

// The service's own check value of a page as sent (UTF-8): the decimal length
// in UTF-16 code units of the page without its leading and trailing blanks
// (U+0020 only), digested, characters 8 to 19 of the digest.
QString pageToken(QByteArrayView page)
{
    qsizetype first = 0;
    qsizetype last = page.size();
    while (first < last && page[first] == ' ')
        ++first;
    while (last > first && page[last - 1] == ' ')
        --last;
    qsizetype units = 0;
    for (qsizetype i = first; i < last; ++i) {
        const uchar b = uchar(page[i]);
        units += (b & 0xC0) != 0x80;  // a character begins here...
        units += b >= 0xF0;           // ...and takes two units beyond the first plane
    }
    return MD5(QString::number(units)).mid(7, 12);
}

QString getSiteInfo(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = CheckMemberCall(state, call);
    if (!member)
        return kNoMemberAnswer;
    const StoredSite site = LoadMemberSite(state, member->value(MemberField::Name));
    const auto answerOf = [](const QString& tables) { return QStringLiteral("OK_0001_") + ToWireText(tables); };
    if (!site.exists)
        return answerOf(DemoSiteRecordText(StaticHostLike(call.host)));
    // An unchanged stored site comes back as the very text loaded before,
    // and so gets the very answer made before.
    static KeptMade<QString, QString> answers(4);
    return answers.get(site.recordText, [](const QString& a, const QString& b) { return a.isSharedWith(b); }, answerOf);
}

// Arguments: 0 name, 1 "K2", 2 digest, 3 token, 4 host prefix, 5 sub-domain,
// 6 login field 15, 7 flag, 8 site data, 9 page, 10 "", 11 version.
QString uploadWebsite(ServiceState& state, const MethodCall& call)
{
    const std::optional<QStringList> member = FindMember(state, call.text(0));
    if (!member || member->value(MemberField::Digest) != call.text(2) || call.text(1) != QLatin1String("K2"))
        return kNoMemberAnswer;
    const QString prefix = member->value(MemberField::HostPrefix).toLower();
    if (call.text(4).toLower() != prefix || call.host.kind != HostKind::Site || call.host.memberPrefix != prefix)
        return kNoMemberAnswer;
    // The site data and the page are read where the request holds them:
    // restored piece by piece for the checks and again on their way to the file.
    const QByteArrayView page = call.utf8(9);
    if (call.text(3) != pageToken(page))
        return kTokenMismatch;
    const QString sub = member->value(MemberField::Domain);
    if (sub.isEmpty() || call.text(5).compare(sub, Qt::CaseInsensitive) != 0)
        return kNotTheDomain;
    const QString flag = call.text(7);
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        return kBadSiteData;
    const QByteArrayView data = call.utf8(8);
    // The site must come back in a GetSiteInfo answer the client can read.
    if (UploadedDataAnswerBytes(data) > Soap::kMaxResultBytes)
        return kSiteTooLarge;
    // Stored only when the client reads it back whole, by its own check.
    if (!StoreUploadedSite(state, member->value(MemberField::Name), {data, page, flag}))
        return kBadSiteData;
    return QStringLiteral("OK_0001");
}

}  // namespace

void RegisterWebsiteHandlers(HandlerTable& table)
{
    table.addMethod(QStringLiteral("shopwebser001"), QStringLiteral("GetSiteInfo"), getSiteInfo);
    table.addMethod(QStringLiteral("shopwwwser002"), QStringLiteral("UploadWebsite"), uploadWebsite);
}

}  // namespace localservice
