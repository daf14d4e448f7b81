/*
 * Edits the site's recommended goods and publishes them as one page field together with their
 * table. Loading fills the slots from GoodsInfo and keeps the picture addresses in m_pictures,
 * since no text box holds them. An apply checks the links, uploads waiting pictures, builds the
 * page from the slots and commits field and table as one change; this code writes GoodsInfo only
 * inside that change. On a refusal the page field returns to its accepted text while the slots
 * keep what was typed.
 */
#include "sitecontent/frm推荐商品设置.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/Numbers.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/WaitPanel.h"
#include "site/AreaPages.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SlotUploads.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

constexpr int kRecommendedField = 186;
constexpr int kRecommendedFields = 7;

// The list entry a stored link choice selects: its number when it is one of
// the entries, else the first.
int RecommendedChoice(const QString& field)
{
    if (!Numbers::isNumeric(field))
        return 0;
    // "2" selects entry 2, while "5" and "-1" are outside the list and select entry 0.
    const int n = int(Numbers::val(field.trimmed()));
    return n >= 0 && n <= 2 ? n : 0;
}

}  // namespace

frm推荐商品设置::frm推荐商品设置() : SlotWindow(SlotDialogKind::RecommendedGoods)
{
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frm推荐商品设置::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    setLoaded(false);
    // Emptied before the loop appends to it: otherwise a second load would put the new addresses
    // behind the old ones, and slot and index would no longer match.
    m_pictures.clear();
    for (int i = 0; i < members().slots; ++i) {
        // Row i of the table is slot i. A missing row or field reads as empty, so a short table
        // leaves blank slots.
        const QStringList record = GoodsInfo.value(i);
        m_pictures << record.value(1);
        SetLoadedText(txtName[i], record.value(0));
        txtPrice[i]->setText(record.value(2));
        cobPicURL[i]->setCurrentIndex(RecommendedChoice(record.value(3)));
        txtTBURL[i]->setText(record.value(4));
        txtPPURL[i]->setText(record.value(5));
        txtYAURL[i]->setText(record.value(6));
    }
    // Runs after the slots are filled, so storedPicture already answers with the addresses of this
    // load.
    SlotWindow::Form_Load();
}

GoodsSlotTexts frm推荐商品设置::slotTexts(int i) const
{
    GoodsSlotTexts s;
    s.picture = m_pictures.value(i);
    s.name = txtName[i]->text();
    s.price = txtPrice[i]->text();
    s.linkChoice = cobPicURL[i]->currentIndex();
    s.linkChoiceText = cobPicURL[i]->currentText();
    s.taobao = txtTBURL[i]->text();
    s.paipai = txtPPURL[i]->text();
    s.youa = txtYAURL[i]->text();
    return s;
}

// All slots are checked before the first upload, so one refused link stops the apply with nothing
// sent. The first refusal is told and the others wait for the next attempt.
void frm推荐商品设置::cmdOK_Click()
{
    const int slots = members().slots;
    for (int i = 0; i < slots; ++i) {
        const QString refusal = ScriptLinkRefusal(QStringLiteral("推荐商品"), i, slotTexts(i));
        if (!refusal.isEmpty()) {
            MsgBox::info(refusal);
            return;
        }
    }
    // Nothing is uploaded for a change that cannot be published; whether it
    // collides with one made since is known once it is written (the commit).
    if (!SiteChangeMayBegin(siteBase()))
        return;
    picNetToService->ShowNow();
    SlotUploadRow row;
    row.album = QStringLiteral("dadivir推荐商品");
    // The file name depends on the slot alone and counts from 0, while the memo counts from 1: the
    // first slot gives goodspic0 and 推荐商品1.
    row.fileName = [](int i) { return QStringLiteral("goodspic") + QString::number(i); };
    row.memo = [](int i) { return QStringLiteral("推荐商品") + QString::number(i + 1); };
    row.linePrefix = QStringLiteral("推荐商品");
    row.successEnding = QStringLiteral(" 图片上传成功！");
    row.failureEnding = QStringLiteral(" 图片上传失败！");
    SlotUploadHooks hooks;
    hooks.slots = slots;
    hooks.pending = [this](int i) { return labUploadPath[i]->text(); };
    hooks.uploaded = [this](int i, const QString& address) {
        // After a load the list has an entry for each slot; the loop makes the write by index
        // valid for a shorter list too.
        while (m_pictures.size() <= i)
            m_pictures.append(QString());
        m_pictures[i] = address;
        labUploadPath[i]->clear();
    };
    const QString report = UploadSlotPictures(row, hooks);

    QList<GoodsFragments> fragments;
    QList<GoodsSlotTexts> texts;
    for (int i = 0; i < slots; ++i) {
        // Read after the uploads so that new addresses are included. Page and table are both made
        // from these same texts, so they agree.
        texts << slotTexts(i);
        fragments << MakeGoodsFragments(texts.last());
    }
    SiteChange change(siteBase());
    change.fields = {{kRecommendedField, RecommendedGoodsHtml(fragments)}};
    // The goods go back with the page on a refusal, or the next publish of
    // any dialog would send goods and row out of step.
    change.changeTables = [texts] {
        // The table is kept at least one row longer than the slots: five slots give six rows or
        // more.
        while (GoodsInfo.size() < int(texts.size()) + 1)
            GoodsInfo.append(QStringList());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QStringList& r = GoodsInfo[i];
            // Short rows grow to seven fields so that r[6] exists; a longer row keeps its further
            // fields.
            if (r.size() < kRecommendedFields)
                r.resize(kRecommendedFields);
            const GoodsSlotTexts& t = texts[i];
            r[0] = t.name;
            r[1] = t.picture;
            r[2] = t.price;
            r[3] = QString::number(t.linkChoice);
            r[4] = t.taobao;
            r[5] = t.paipai;
            r[6] = t.youa;
        }
    };
    const QString answer = CommitSiteChange(change, picNetToService);
    if (IsPlainSuccess(answer)) {
        MsgBox::info(QStringLiteral("推荐商品设置成功！"));
        SiteInfo[AcceptedVersion] = SiteInfo[PublishVersion];
        CreateAreaHtml(18, WorkingVersion);
    } else {
        // Both the published and the working version go back to the accepted page field, so the
        // refused page does not stay behind in either.
        const QString accepted = SiteField(AcceptedVersion, kRecommendedField);
        SetSiteField(PublishVersion, kRecommendedField, accepted);
        SetSiteField(WorkingVersion, kRecommendedField, accepted);
        TellNotPublished(answer, QStringLiteral("遇到错误,请您稍后再试..."));
    }
    picNetToService->HideNow();
    // Failed uploads are told whatever became of the publish.
    if (!report.isEmpty())
        MsgBox::show(report, MsgBox::Icon::Information, QString());
}
