#include "site/SiteDownload.h"

#include <exception>

#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "site/HomePage.h"
#include "store/MemberContext.h"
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

}  // namespace

QString SiteErrorMessage(int number, const QString& description)
{
    return QStringLiteral("错误:") + QString::number(number) + description + QStringLiteral("\r\r遇到错误，请您稍后再试...");
}

SiteRead ReadSiteFromService()
{
    SiteRead read;
    read.outcome =
        CallService(ServiceWsdlUrl(ServiceHost(HostRole::Service, LoginField(6)), QStringLiteral("shopwebser001")),
                    QStringLiteral("GetSiteInfo"), {CurrentUser, LoginField(5), LoginField(6), AppVersion});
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

bool AdoptSiteText(const QString& text)
{
    if (!LoadSiteTablesFromText(text, kSiteAnswer))
        return false;
    // site.dat is a copy: the tables come from the answer in memory, so a copy
    // that cannot be written (told by the store) never brings back an older
    // download.
    SaveDataFile(text, SiteDataPath());
    RebuildAreaPages();
    return true;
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
    // An answer is a site only when it is whole and loads; anything else is
    // one refusal, and site.dat and the tables stay those of the last site.
    try {
        if (!read.site || !AdoptSiteText(read.text)) {
            tell(kRefused);
            return false;
        }
    } catch (const std::exception& e) {
        tell(SiteErrorMessage(0, QString::fromLocal8Bit(e.what())));
        return false;
    }
    if (const QString told = SettledByDownload(read.text); !told.isEmpty())
        tell(told);
    return true;
}
