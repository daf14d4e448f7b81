#include "areadesigner/MirrorPage.h"

#include "platform/forms/WaitPanel.h"
#include "platform/text/CodePage.h"
#include "site/SiteCommit.h"
#include "site/SiteConstants.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/FileReplace.h"
#include "store/MemberContext.h"

namespace {

constexpr int kOwnDomainSiteField = 336;
constexpr int kOwnFilingSiteField = 337;

QString filingDigits()
{
    QString digits;
    for (const QChar c : ServiceFilingNumber())
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// Printable ASCII to the full-width forms the member's input method types.
QString fullWidth(const QString& ascii)
{
    QString out;
    for (const QChar c : ascii)
        out += c.unicode() > 0x20 && c.unicode() < 0x7F ? QChar(char16_t(c.unicode() + 0xFEE0)) : c;
    return out;
}

}  // namespace

QString FilingFilter(QString text)
{
    const QString domain = ServiceDomainName();
    QString underscored = domain;
    underscored.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString ideographic = domain;
    ideographic.replace(QLatin1Char('.'), QStringLiteral("。"));
    const QString digits = filingDigits();
    const QString names[] = {QStringLiteral(" "),        domain, underscored, ideographic, digits,
                             fullWidth(domain.section(QLatin1Char('.'), 0, 0)), fullWidth(digits)};
    for (const QString& name : names)
        if (!name.isEmpty())
            text.remove(name, Qt::CaseSensitive);
    return text;
}

QString MirrorPageHtml(const QString& subDomain)
{
    const QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("  <head><title>网店</title>"),
        QStringLiteral("  </head>"),
        QStringLiteral("  <frameset rows=\"*\" cols=\"*\" framespacing=\"0\" frameborder=\"no\" border=\"0\" id=top >"),
        QStringLiteral("    <frame src=\"http://www.") + subDomain + ServiceDomain
            + QStringLiteral("\" name=\"topframe\" scrolling=\"no\" noresize id=\"topframe\">"),
        QStringLiteral("  </frameset>"),
        QStringLiteral("  <noframes>"),
        QStringLiteral("    <body></body>"),
        QStringLiteral("  </noframes>"),
        QStringLiteral("</html>"),
    };
    return lines.join(CR);
}

QStringList MirrorFileOptions()
{
    // A web server serves the mirror as the folder's default document only
    // under one of these names.
    return {QStringLiteral("default.htm"), QStringLiteral("default.html"), QStringLiteral("index.htm"),
            QStringLiteral("index.html"), QStringLiteral("其它名称：")};
}

QString ProposedMirrorName(int selected, const QString& otherName)
{
    if (selected == kOtherMirrorName)
        return otherName.trimmed();
    const QStringList options = MirrorFileOptions();
    return selected >= 0 && selected < kOtherMirrorName ? options.at(selected) : options.first();
}

bool WriteMirrorPage(const QString& path, const QString& page)
{
    // A write the disk takes only in part fails the replace (its flush is
    // checked), so a cut page never takes the name.
    const QByteArray bytes = CodePage::encode(page);
    return ReplaceFileContents(path, [&](QIODevice& d) { return d.write(bytes) == bytes.size(); });
}

QString PublishFilingInfo(const QString& domain, const QString& filing, WaitPanel* panel, const SiteBase& base)
{
    // Before the old values are read: the guard may take a site that landed
    // late into the tables.
    const bool mayBegin = SiteChangeMayBegin(base);
    const QString oldDomain = SiteField(PublishVersion, kOwnDomainSiteField);
    const QString oldFiling = SiteField(PublishVersion, kOwnFilingSiteField);
    SiteChange change(base);
    change.fields = {{kOwnDomainSiteField, domain}, {kOwnFilingSiteField, filing}};
    // The domain and filing number stay out of version 2: only the publish
    // state is taken as accepted.
    change.acceptFields = false;
    SiteCommitResult commit;
    try {
        if (mayBegin)
            commit = CommitSite(change, panel);
    } catch (...) {
    }
    if (commit.published() || commit.reloaded || commit.unchanged)
        return commit.answer;
    // Not taken: both versions hold what version 1 held before.
    for (int v : {WorkingVersion, PublishVersion}) {
        SetSiteField(v, kOwnDomainSiteField, oldDomain);
        SetSiteField(v, kOwnFilingSiteField, oldFiling);
    }
    return commit.answer;
}
