/*
 * Builds the table of services, hosts, methods and ordered parameters once, on first use, and
 * looks entries up by walking it. A caller finds a service by name, then a method within it, and
 * can check separately whether a host serves it. The lookups give pointers into the table itself,
 * or null when nothing matches.
 */
#include "localservice/Catalogue.h"

namespace localservice {

namespace {

// Stands for the last field of Method in the rows below; a row that leaves it out keeps the
// default, false.
constexpr bool kChanges = true;

Param text(const char* name) { return {QString::fromLatin1(name), false}; }
Param bytes(const char* name) { return {QString::fromLatin1(name), true}; }

// Member calls begin with the member name, the password digest and the host prefix.
QList<Param> member(std::initializer_list<Param> more)
{
    QList<Param> params{text("userName"), text("password"), text("hostPrefix")};
    params.append(more);
    return params;
}

// Counts from 1, so numbered("regField", 16) gives regField1 to regField16.
QList<Param> numbered(const char* stem, int count)
{
    QList<Param> params;
    for (int i = 1; i <= count; ++i)
        params.append({QString::fromLatin1(stem) + QString::number(i), false});
    return params;
}

QList<Service> build()
{
    // Shared by UploadFile01 and UploadFile03, so a change here alters both; UploadFile02 has its
    // own list, with fileUrl and without fixedName and memo.
    const QList<Param> upload = member({text("dirName"), text("fixedName"), text("fileName"), text("extName"),
                                        text("memo"), bytes("fileData")});
    QList<Param> reg = numbered("regField", 16);
    reg << text("signature") << text("productCode") << text("version");

    // Lists that don't begin with the three member parameters are written out whole: LoginSoft2
    // has no hostPrefix, and UploadWebsite has key between userName and password.
    return {
        {QStringLiteral("shopwebser001"),
         {HostKind::Service, HostKind::Account},
         {{QStringLiteral("LoginSoft2"),
           {text("userName"), text("password"), text("ip"), text("machineCode"), text("version"), text("nonce")}},
          {QStringLiteral("EditPsw"), {text("userName"), text("oldPassword"), text("newPassword"), text("hostPrefix")}, kChanges},
          {QStringLiteral("GetSiteInfo"), member({text("version")})}}},
        {QStringLiteral("regser001"), {HostKind::Account}, {{QStringLiteral("Register2"), reg, kChanges}}},
        {QStringLiteral("shopimgser001"),
         {HostKind::Picture},
         {{QStringLiteral("GetDirInfo"), member({})},
          {QStringLiteral("GetDirFileInfo"), member({text("dirName")})},
          {QStringLiteral("UploadFile01"), upload, kChanges},
          {QStringLiteral("UploadFile03"), upload, kChanges},
          {QStringLiteral("UploadFile02"),
           member({text("dirName"), text("fileName"), text("extName"), text("fileUrl"), bytes("fileData")}), kChanges},
          {QStringLiteral("DelFile"), member({text("dirName"), text("fileNames")}), kChanges}}},
        {QStringLiteral("webser002"),
         {HostKind::Service},
         {{QStringLiteral("EditPicMemo"), member({text("dirName"), text("fileName"), text("memo")}), kChanges}}},
        {QStringLiteral("shopwwwser001"),
         {HostKind::Site},
         {{QStringLiteral("TestDomain"), {text("domainName")}},
          {QStringLiteral("RegDomainName2"), member({text("domainName"), text("version")}), kChanges}}},
        {QStringLiteral("shopwwwser002"),
         {HostKind::Site},
         {{QStringLiteral("UploadWebsite"),
           {text("userName"), text("key"), text("password"), text("token"), text("hostPrefix"), text("domainName"),
            text("loginValue"), text("flag"), text("siteData"), text("page"), text("reserved"), text("version")},
           kChanges}}},
    };
}

}  // namespace

const QList<Service>& Catalogue()
{
    // A function-local static is built by the first caller while others wait; being const, it can
    // then be read from several threads without a lock.
    static const QList<Service> services = build();
    return services;
}

const Service* findService(const QString& name)
{
    // Case is ignored for service names, but findMethod() compares exactly: "REGSER001" finds its
    // service, "register2" finds no method.
    for (const Service& s : Catalogue())
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// The result points into `service`, so it lasts only as long as that object; pass the table's own
// entry, not a temporary copy.
const Method* findMethod(const Service& service, const QString& method)
{
    for (const Method& m : service.methods)
        if (m.name == method)
            return &m;
    return nullptr;
}

bool servedOn(const Service& service, HostKind host) { return service.hosts.contains(host); }

}  // namespace localservice
