/*
 * Edits a panel of picture slots on a working copy and publishes it. Form_Load copies HotInfo into
 * HotInfoCopy and fills the controls; cmdOK_Click checks the entries, uploads the chosen pictures,
 * builds the panel's HTML from the copy and commits it. HotInfo itself takes the new rows only
 * through the change's changeTables step. Once a commit has answered, area 6 is built again from
 * the working version, accepted or not.
 */
#include "areadesigner/frm热点关注设置.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/MsgBox.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/WaitPanel.h"
#include "site/AreaPages.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SlotUploads.h"
#include "store/MemberContext.h"

frm热点关注设置::frm热点关注设置() : SlotWindow(SlotDialogKind::HotAttention)
{
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frm热点关注设置::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    setLoaded(false);
    HotInfoCopy = HotInfo;
    GrowHotTable(HotInfoCopy);
    for (int i = 0; i < members().slots; ++i) {
        // Row 0 of the table holds the title, so slot i lives in row i + 1: slot 0 reads row 1,
        // with the picture in column 0, the link in 1 and the tip in 2.
        SetLoadedText(txtURL[i], HotField(HotInfo, i + 1, 1));
        SetLoadedText(txtTipText[i], HotField(HotInfo, i + 1, 2));
    }
    SetLoadedText(txtTitle, HotField(HotInfo, 0, 0));
    // Writes the previews from the copy and sets the loaded flag.
    SlotWindow::Form_Load();
}

QList<HotSlotState> frm热点关注设置::slotStates() const
{
    QList<HotSlotState> states;
    for (int i = 0; i < members().slots; ++i)
        states.append({txtPic[i]->text(), labUploadPath[i]->text(), labDelFlag[i]->text(), txtURL[i]->text(),
                       txtTipText[i]->text()});
    return states;
}

void frm热点关注设置::cmdOK_Click()
{
    const QList<HotSlotState> states = slotStates();
    const QString refusal = HotScriptLinkRefusal(states);
    if (!refusal.isEmpty()) {
        MsgBox::info(refusal);
        return;
    }
    // Nothing to publish asks the service nothing, and is not told as applied.
    if (!HotPanelChanged(HotInfo, states, txtTitle->text())) {
        MsgBox::info(SiteUnchangedMessage());
        return;
    }
    // Nothing is uploaded for a change that cannot be published; whether it
    // collides with one made since is known once it is written (the commit).
    if (!SiteChangeMayBegin(siteBase()))
        return;
    picNetToService->ShowNow();
    const int slots = members().slots;
    GrowHotTable(HotInfoCopy);
    for (int i = 0; i < slots; ++i) {
        txtURL[i]->setText(txtURL[i]->text().trimmed());
        txtTipText[i]->setText(txtTipText[i]->text().trimmed());
        // The stored picture is dropped here only when no new one is chosen. With a new one it
        // stays until the upload succeeds, so a failed upload leaves the old address in place.
        if (labDelFlag[i]->text() == QLatin1String("1") && txtPic[i]->text().isEmpty())
            HotInfoCopy[i + 1][0].clear();
    }

    SlotUploadRow row;
    row.album = kHotAlbum;
    row.fileName = [](int i) { return HotUploadName(i); };
    row.memo = [](int i) { return HotUploadMemo(i); };
    row.linePrefix = QStringLiteral("热点关注");
    row.successEnding = QStringLiteral(" 图片上传成功！");
    row.failureEnding = QStringLiteral(" 图片上传失败！");
    SlotUploadHooks hooks;
    hooks.slots = slots;
    hooks.pending = [this](int i) { return labUploadPath[i]->text(); };
    hooks.uploaded = [this](int i, const QString& address) {
        HotInfoCopy[i + 1][0] = address;
        // An emptied path marks the slot as done; the success branch below goes by it when it
        // clears txtPic.
        labUploadPath[i]->clear();
    };
    const QString report = UploadSlotPictures(row, hooks);

    QStringList cells;
    // Runs after the uploads because each cell takes its picture address from the record they may
    // just have filled.
    for (int i = 0; i < slots; ++i) {
        QStringList& record = HotInfoCopy[i + 1];
        cells << HotCellHtml(record[0], txtURL[i]->text(), txtTipText[i]->text());
        record[1] = txtURL[i]->text();
        record[2] = txtTipText[i]->text();
    }
    HotInfoCopy[0][0] = txtTitle->text();

    SiteChange change(siteBase());
    change.fields = {{kHotPanelField, HotPanelHtml(HotInfoCopy[0][0], cells)}};
    // The lambda captures its own copy of the rows, so it does not depend on HotInfoCopy staying
    // unchanged until it runs.
    const Table published = HotInfoCopy;
    change.changeTables = [published] { HotInfo = published; };
    const QString answer = CommitSiteChange(change, picNetToService);
    if (IsPlainSuccess(answer)) {
        MsgBox::info(kHotApplied);
        SiteInfo[AcceptedVersion] = SiteInfo[PublishVersion];
        for (int i = 0; i < slots; ++i) {
            labDelFlag[i]->setText(QStringLiteral("0"));
            // A picture whose upload failed stays chosen for the next apply.
            if (labUploadPath[i]->text().isEmpty())
                txtPic[i]->clear();
        }
    } else {
        // A refused commit puts the field back to the last accepted value in both versions; the
        // success branch keeps that accepted version current.
        const QString accepted = SiteField(AcceptedVersion, kHotPanelField);
        SetSiteField(PublishVersion, kHotPanelField, accepted);
        SetSiteField(WorkingVersion, kHotPanelField, accepted);
        TellNotPublished(answer, QStringLiteral("遇到错误,请您稍后再试..."));
    }
    CreateAreaHtml(6, WorkingVersion);
    picNetToService->HideNow();
    if (!report.isEmpty())
        MsgBox::show(report, MsgBox::Icon::Information, QString());
}
