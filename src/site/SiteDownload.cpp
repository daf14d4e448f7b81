#include "site/SiteDownload.h"

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "site/Publish.h"
#include "site/PublishRecord.h"
#include "site/SiteModel.h"
#include "site/HomePage.h"
#include "store/MemberContext.h"
#include "store/FileReplace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/SiteTextCheck.h"

namespace {

const QString kRefused = QStringLiteral("抱歉！遇到意外错误，请您稍后再试。");
// The download's own busy messages: the unloadable description's has "您".
const QString kBusyWsdl = QStringLiteral("抱歉，网络繁忙，请您稍后再试...");
const QString kBusyTimeOut = QStringLiteral("抱歉，网络繁忙，请稍后再试...");
// How a damaged site the service sends is named to the member.
const QString kSiteAnswer = QStringLiteral("服务器送来的网站数据");
// The service answered with a site the program cannot read: the builder
// opens anyway, or the member could never publish again.
const QString kUnreadableKept =
    QStringLiteral("抱歉！服务上的网站数据无法读取，可能已经损坏。这里显示的是本机上次保存的网站；"
                   "您发布网站时，服务上的网站将换成这里显示的内容。");
const QString kUnreadableNew =
    QStringLiteral("抱歉！服务上的网站数据无法读取，可能已经损坏，本机也没有保存过网站。这里显示的是一个新的网站；"
                   "您发布网站时，服务上的网站将换成这里显示的内容。");

// Loads a site text; false when it does not load (a damaged table
// included), every table as it was.
bool siteTextLoads(const QString& text, const QString& source)
{
    try {
        return LoadSiteTablesFromText(text, source);
    } catch (const FileError&) {
        return false;
    }
}

// The tables from the site last kept on this computer (site.dat), or a new
// site when there is none that loads. True when it was the kept one.
bool loadKeptOrNewSite()
{
    try {
        if (LoadSiteTables())
            return true;
    } catch (const FileError&) {
    }
    LoadSiteTablesFromText(BuildTableText(MakeTable(1, kSiteFields), QStringLiteral("SiteInfo")));
    return false;
}

// A copy prepared while its publish is on its way. Its file outlives the
// thread that writes it: the future, destroyed first, waits for the thread.
struct PreparedCopy {
    QString site;
    QString path;
    std::unique_ptr<PreparedReplace> file;
    std::future<void> written;
};

std::optional<PreparedCopy>& preparedCopy()
{
    static std::optional<PreparedCopy> copy;
    return copy;
}

}  // namespace

QString SiteErrorMessage(int number, const QString& description)
{
    return QStringLiteral("错误:") + QString::number(number) + description + QStringLiteral("\r\r遇到错误，请您稍后再试...");
}

SiteReadCall SiteReadCallNow()
{
    return {ServiceWsdlUrl(ServiceHost(HostRole::Service, LoginField(6)), QStringLiteral("shopwebser001")),
            {CurrentUser, LoginField(5), LoginField(6), AppVersion}};
}

SiteRead ReadSite(const SiteReadCall& call)
{
    SiteRead read;
    read.outcome = CallService(call.wsdlUrl, QStringLiteral("GetSiteInfo"), call.args);
    if (!read.outcome.ok || !IsDataSuccess(read.outcome.answer))
        return read;
    // Only the leading status goes; a value that holds "OK_0001_" keeps it.
    read.text = RestoreWireText(read.outcome.answer, WirePrefix::Data);
    // The check the stand-in makes before it stores a site.
    read.site = IsReadableSiteText(read.text);
    if (!read.site)
        read.text.clear();
    return read;
}

SiteRead ReadSiteFromService() { return ReadSite(SiteReadCallNow()); }

bool AdoptSiteText(const QString& text)
{
    if (!siteTextLoads(text, kSiteAnswer))
        return false;
    // The tables and what the program knows the service holds move together.
    KeepCopyOfServiceSite(text);
    RebuildAreaPages();
    return true;
}

void PrepareCopyOfSentSite(const QString& site)
{
    std::optional<PreparedCopy>& copy = preparedCopy();
    copy.reset();
    // Through site.dat's spare, as every other copy: nothing is made or
    // deleted when the service took it.
    std::unique_ptr<PreparedReplace> file = PrepareDataFile(site, SiteDataPath(), true);
    if (!file)
        return;
    PreparedReplace* writing = file.get();
    try {
        std::future<void> written = std::async(std::launch::async, [writing] { writing->Prepare(); });
        copy = PreparedCopy{site, SiteDataPath(), std::move(file), std::move(written)};
    } catch (const std::system_error&) {
        // No thread to write it on: it is written whole once the service took it.
    }
}

void DiscardCopyOfSentSite() { preparedCopy().reset(); }

void KeepCopyOfServiceSite(const QString& site)
{
    // site.dat is a copy: the tables are in memory already, so a copy that
    // cannot be written never brings back an older site.
    std::optional<PreparedCopy> prepared = std::exchange(preparedCopy(), std::nullopt);
    bool kept = false;
    if (prepared && prepared->path == SiteDataPath() && prepared->site == site) {
        prepared->written.wait();
        kept = prepared->file->Commit();
    }
    // Done with: it may hold the spare, which the write below takes.
    prepared.reset();
    // Not prepared, or its file could not be named: written now, through its
    // spare (no file made or deleted each time), and told when it fails.
    if (!kept)
        SaveDataFile(site, SiteDataPath(), true);
    PublishRecord::SetKnownSite(site);
}

bool DownloadSite(WaitPanel* panel)
{
    const auto tell = [panel](const QString& message) {
        if (panel)
            panel->HideNow();
        MsgBox::info(message);
    };
    const SiteRead read = ReadSiteFromService();
    const CallOutcome& outcome = read.outcome;
    if (!outcome.ok) {
        switch (outcome.failure == CallOutcome::None ? ClassifyFailure(outcome.error) : outcome.failure) {
        case CallOutcome::WsdlNotLoadable: tell(kBusyWsdl); break;
        case CallOutcome::TimeOut: tell(kBusyTimeOut); break;
        default: tell(SiteErrorMessage(outcome.errorNumber, outcome.error)); break;
        }
        return false;
    }
    // An answer that is no site at all is refused, and site.dat and the
    // tables stay those of the last site.
    if (!IsDataSuccess(outcome.answer)) {
        tell(kRefused);
        return false;
    }
    try {
        if (!read.site || !AdoptSiteText(read.text)) {
            // A site, but not one that is whole and loads. The member goes on
            // from what this computer kept, and his next publish replaces it
            // (the program knows of no readable site on the service).
            const bool kept = loadKeptOrNewSite();
            RebuildAreaPages();
            PublishRecord::SetKnownSite(QString());
            tell(kept ? kUnreadableKept : kUnreadableNew);
            return true;
        }
    } catch (const std::exception& e) {
        tell(SiteErrorMessage(0, QString::fromLocal8Bit(e.what())));
        return false;
    }
    if (const QString told = SettledByDownload(read.text); !told.isEmpty())
        tell(told);
    return true;
}
