/*
 * Edits the branch shops and publishes them together as one panel of the site. Form_Load fills the
 * controls from ShopInfo, and a picture chosen afterwards waits in hidden labels of its slot.
 * cmdOK_Click gathers each branch into a BranchTexts, checks them all, uploads waiting files, and
 * commits the panel's HTML in one change with the ShopInfo rows. The order matters, because the
 * HTML needs the final banner addresses and nothing should be uploaded for input that is refused.
 */
#include "sitecontent/frm分店设置.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/forms/XmlFitBoxes.h"
#include "shell/ImCodeSizes.h"
#include "site/AreaPages.h"
#include "site/GoodsCategories.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SlotUploads.h"
#include "store/DialogExchange.h"
#include "store/ImCodeFilter.h"
#include "store/MemberContext.h"
#include "store/ScriptLinks.h"
#include "store/ServiceCall.h"

namespace {

// The site field that receives the panel's HTML and is put back to the accepted text after a
// refusal.
constexpr int kBranchPanelField = 86;
// Entries of a ShopInfo row: 0 name, 1 banner, 2 address, 3 "1" or "0" from chkOpen, 4 messenger
// kind, 5 messenger name, 6 messenger code. Form_Load, storedPicture and the commit rely on the
// same order.
constexpr int kBranchFields = 7;
const QString kBranchApplied = QStringLiteral("分店信息成功应用到网站中！");

QString BranchOrdinal(int i)
{
    // The index is clamped to the four names: 0 gives 一分店, and 7 would give 四分店 instead of reading
    // past the array.
    static const char* const names[] = {"一", "二", "三", "四"};
    return QString::fromUtf8(names[qBound(0, i, 3)]) + QStringLiteral("分店");
}

// What the success message adds for the links the messenger codes lost on
// the way to the site: which branch, which link, why; "" when none did.
QString DroppedLinksNote(const QList<BranchTexts>& branches)
{
    QStringList parts;
    for (qsizetype i = 0; i < branches.size(); ++i) {
        const QString lines = DroppedAddressLines(FilterImCodeTelling(branches[i].code));
        if (!lines.isEmpty())
            parts << BranchOrdinal(int(i)) + QStringLiteral("的即时通讯代码中没有放到网站上的链接：\n") + lines;
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("\n\n") + parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n网站中的") + KeptLinksRule();
}

// What the success message adds for the codes the panel's box cuts: which
// branch and how large the code shows; "" when every code fits.
QString UnfitCodesNote(const QList<BranchTexts>& branches, QWidget* parent)
{
    QStringList codes;
    // Empty codes go in as well, so that a code's position in the list remains its branch's index
    // for BranchOrdinal.
    for (const BranchTexts& b : branches)
        codes << FilterImCode(b.code);
    // Without a result from ShowImCodes there is nothing to report, and the success message simply
    // gets no note.
    const std::optional<QList<ShownImCode>> shown = ShowImCodes(parent, codes);
    const QString lines = shown ? UnfitImCodeLines(*shown, BranchOrdinal) : QString();
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\n\n") + lines +
           QStringLiteral("\n分店栏中每段即时通讯代码只能显示 %1 × %2 像素，超出的部分看不到，请您换用小一些的按钮代码。")
               .arg(kImCodeBoxWidth)
               .arg(kImCodeBoxHeight);
}

// Loads element i of a control array and places it in twips. The arrays are built with a null
// parent, so setParent is what makes the branch's frame own the control and makes the coordinates
// relative to that frame.
template <class W>
W* BranchControl(ControlArray<W>& array, int i, QWidget* frame, int left, int top, int width, int height)
{
    W* w = array.load(i);
    w->setParent(frame);
    Form::placeTwips(w, left, top, width, height);
    return w;
}

}  // namespace

// The body needs the frames in fraSetShop, which come from the base class and so exist before the
// arrays of this class are filled.
frm分店设置::frm分店设置()
    : SlotWindow(SlotDialogKind::BranchShops),
      cobShop(QStringLiteral("cobShop"), nullptr),
      txtShopURL(QStringLiteral("txtShopURL"), nullptr),
      cmdSC(QStringLiteral("cmdSC"), nullptr),
      cobIMType(QStringLiteral("cobIMType"), nullptr),
      txtIMName(QStringLiteral("txtIMName"), nullptr),
      txtIMCode(QStringLiteral("txtIMCode"), nullptr,
                [](QWidget* parent) -> QPlainTextEdit* {
                    // A paste is held to what a messenger button needs; a
                    // longer code typed or stored is refused at apply.
                    auto* box = new XmlFitTextEdit(parent);
                    box->setBound(TextBound{.limit = kImCodeLimit, .holdsTyping = false});
                    return box;
                }),
      chkOpen(QStringLiteral("chkOpen"), nullptr)
{
    for (int i = 0; i < members().slots; ++i) {
        QGroupBox* fra = fraSetShop[i];
        const int left = 3120, label = 1200, box = 3600;
        TwipsCaption(fra, QStringLiteral("分店名称"), left, 285, label, 240);
        QComboBox* shop = BranchControl(cobShop, i, fra, left + label, 240, 2400, 330);
        shop->setEditable(true);
        shop->addItems({QStringLiteral("淘宝分店"), QStringLiteral("拍拍分店"), QStringLiteral("有啊分店")});
        TwipsCaption(fra, QStringLiteral("分店网址"), left, 645, label, 240);
        BranchControl(txtShopURL, i, fra, left + label, 600, box, 330);
        TwipsCaption(fra, QStringLiteral("即时通讯类型"), left, 1005, label, 240);
        QComboBox* im = BranchControl(cobIMType, i, fra, left + label, 960, 1200, 330);
        im->setEditable(true);
        im->addItems({QStringLiteral("旺旺"), QStringLiteral("QQ"), QStringLiteral("百度HI")});
        TwipsCaption(fra, QStringLiteral("即时通讯名称"), left + label + 1320, 1005, label, 240);
        // The box ends level with the address box above it: it starts at 3120 + 2400 + 1320 = 6840
        // and is 3600 - 1320 - 1200 = 1080 wide, which gives 7920, the same as 3120 + 1200 + 3600.
        BranchControl(txtIMName, i, fra, left + 2 * label + 1320, 960, box - 1320 - label, 330);
        TwipsCaption(fra, QStringLiteral("即时通讯代码"), left, 1365, label, 240);
        QPlainTextEdit* code = BranchControl(txtIMCode, i, fra, left + label, 1320, box, 660);
        code->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QCheckBox* open = BranchControl(chkOpen, i, fra, left, 1800, 2000, 240);
        open->setText(QStringLiteral("显示为暂未开通"));
        // The member does not see this box, but it still carries entry 3 of the row from Form_Load
        // to the commit.
        open->hide();
        QPushButton* sc = BranchControl(cmdSC, i, fra, 180, 1140, 2100, 360);
        sc->setText(QStringLiteral("从素材库中选择"));
        connect(sc, &QPushButton::clicked, this, [this, i] { cmdSC_Click(i); });
    }
    labSCURL = HiddenLabel(this, "labSCURL");
    labURLFlag = HiddenLabel(this, "labURLFlag", QStringLiteral("0"));
    labSCPicURL = HiddenLabel(this, "labSCPicURL");
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// value() on both levels gives an empty string when ShopInfo has no row for the slot or the row is
// too short to hold a banner.
QString frm分店设置::storedPicture(int slot) const { return ShopInfo.value(slot).value(1); }

void frm分店设置::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    setLoaded(false);
    for (int i = 0; i < members().slots; ++i) {
        const QStringList r = ShopInfo.value(i);
        cobShop[i]->setEditText(r.value(0));
        txtShopURL[i]->setText(r.value(2));
        const QString open = r.value(3);
        // An empty entry counts as ticked, so a branch without a row starts ticked. Otherwise only
        // a number other than zero ticks the box: "1" does, "0" and "abc" do not.
        chkOpen[i]->setChecked(open.isEmpty() || (Numbers::isNumeric(open) && Numbers::val(open.trimmed()) != 0));
        cobIMType[i]->setEditText(r.value(4));
        txtIMName[i]->setText(r.value(5));
        txtIMCode[i]->setPlainText(r.value(6));
    }
    // Reset at each load, so that the first click on a library button afterwards unloads a library
    // window still set to another dialog's page.
    labURLFlag->setText(QStringLiteral("0"));
    SlotWindow::Form_Load();
}

void frm分店设置::cmdSC_Click(int i)
{
    labSCURL->setText(QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + QStringLiteral("/shop/sc01/fd.aspx"));
    if (labURLFlag->text() != QLatin1String("1")) {
        // Loaded again, the library opens this dialog's page.
        Forms::unload(QStringLiteral("frm素材"));
        labURLFlag->setText(QStringLiteral("1"));
    }
    PicEditorId = 3;
    // Cleared before the library opens, so that closing it without a choice reads as empty below
    // and not as the picture of an earlier click.
    labSCPicURL->clear();
    labPicSC[i]->clear();
    Forms::showModal(QStringLiteral("frm素材"));
    const QString chosen = labSCPicURL->text();
    if (chosen.isEmpty())
        return;
    // A library picture replaces the slot's other pending choices. Flag "0" takes back a deletion,
    // and the emptied upload path keeps cmdOK_Click from uploading a local file whose address
    // would overwrite this one.
    labDelFlag[i]->setText(QStringLiteral("0"));
    labPicSC[i]->setText(chosen);
    labUploadPath[i]->clear();
    showPreview(i, chosen);
    cmdOK->setEnabled(true);
}

// The banner is the stored one here. A pending choice travels beside it in material, deleteFlag
// and pathBox, so BranchesChanged sees both before cmdOK_Click merges them.
BranchTexts frm分店设置::branchTexts(int i) const
{
    BranchTexts b;
    b.banner = ShopInfo.value(i).value(1);
    b.name = cobShop[i]->currentText();
    b.link = txtShopURL[i]->text();
    b.kind = cobIMType[i]->currentText();
    b.contact = txtIMName[i]->text();
    b.code = txtIMCode[i]->toPlainText();
    b.material = labPicSC[i]->text();
    b.deleteFlag = labDelFlag[i]->text();
    b.pathBox = txtPic[i]->text();
    return b;
}

void frm分店设置::cmdOK_Click()
{
    const int slots = members().slots;
    QList<BranchTexts> branches;
    for (int i = 0; i < slots; ++i) {
        branches << branchTexts(i);
        // The first fault in any branch ends the apply before anything is uploaded or written to
        // the tables.
        if (IsScriptLink(branches.last().link)) {
            MsgBox::info(QString::number(i + 1) + QStringLiteral("分店 的分店网址不能是脚本，请改为网页地址。"));
            return;
        }
        const QString fault = ImCodeLengthFault(branches.last().code);
        if (!fault.isEmpty()) {
            MsgBox::info(BranchOrdinal(i) + QStringLiteral("的即时通讯代码") + fault + QStringLiteral("，请您删减后再试。"));
            return;
        }
    }
    // Nothing to publish asks the service nothing, and is not told as applied.
    if (!BranchesChanged(branches, ShopInfo)) {
        MsgBox::info(SiteUnchangedMessage());
        return;
    }
    // Nothing is uploaded for a change that cannot be published; whether it
    // collides with one made since is known once it is written (the commit).
    if (!SiteChangeMayBegin(siteBase()))
        return;
    // Shown only after the last early return, so every path from here reaches the HideNow at the
    // end.
    picNetToService->ShowNow();
    for (int i = 0; i < slots; ++i) {
        // Flag "1" empties the banner, flag "0" with a library picture takes that picture, and
        // anything else keeps the stored banner. An uploaded file replaces the result later
        // through the uploaded hook.
        BranchTexts& b = branches[i];
        if (b.deleteFlag == QLatin1String("1"))
            b.banner.clear();
        else if (b.deleteFlag == QLatin1String("0") && !b.material.isEmpty())
            b.banner = b.material;
    }
    SlotUploadRow row;
    row.album = QStringLiteral("dadivir");
    row.fileName = [](int i) { return QStringLiteral("shoppic") + QString::number(i); };
    row.memo = [](int i) { return QString::number(i + 1) + QStringLiteral("分店图片"); };
    row.successEnding = QStringLiteral("分店图片上传成功！");
    row.failureEnding = QStringLiteral("分店图片上传失败！");
    SlotUploadHooks hooks;
    hooks.slots = slots;
    // The path is handed over only under flag "0", so a slot marked for deletion offers no file.
    hooks.pending = [this](int i) {
        return labDelFlag[i]->text() == QLatin1String("0") ? labUploadPath[i]->text() : QString();
    };
    // The branch dialog keeps the file pending: a later apply that finds a
    // change sends it again.
    hooks.uploaded = [&branches](int i, const QString& address) { branches[i].banner = address; };
    // The uploaded hook writes new addresses into branches by reference, so this call must come
    // before BranchPanelHtml reads the banners and before changeTables copies the list.
    const QString report = UploadSlotPictures(row, hooks);

    // The tick is not part of BranchTexts, so it is gathered separately under the same index.
    QList<bool> open;
    for (int i = 0; i < slots; ++i)
        open << chkOpen[i]->isChecked();
    SiteChange change(siteBase());
    change.fields = {{kBranchPanelField, BranchPanelHtml(branches)}};
    // The branches go back with the panel on a refusal, so the next apply
    // finds the change again and the next publish sends them in step.
    change.changeTables = [branches, open] {
        // The table is grown to one row more than there are branches, five rows for four branches,
        // so the loop below can index it even when ShopInfo was empty.
        while (ShopInfo.size() < branches.size() + 1)
            ShopInfo.append(QStringList());
        for (qsizetype i = 0; i < branches.size(); ++i) {
            QStringList& r = ShopInfo[i];
            // Only short rows are resized; a longer one keeps its further entries.
            if (r.size() < kBranchFields)
                r.resize(kBranchFields);
            const BranchTexts& b = branches[i];
            r[0] = b.name;
            r[1] = b.banner;
            r[2] = b.link.trimmed();
            r[3] = open[i] ? QStringLiteral("1") : QStringLiteral("0");
            r[4] = b.kind;
            r[5] = b.contact.trimmed();
            r[6] = b.code.trimmed();
        }
    };
    const QString answer = CommitSiteChange(change, picNetToService);
    if (IsPlainSuccess(answer)) {
        MsgBox::info(kBranchApplied + DroppedLinksNote(branches) + UnfitCodesNote(branches, this));
        // The published state becomes the accepted one, which is what the refusal branch below
        // falls back to.
        SiteInfo[AcceptedVersion] = SiteInfo[PublishVersion];
        for (int i = 0; i < slots; ++i) {
            // The deletion mark and the path have been dealt with; left standing, they would go
            // into the next apply as if still pending.
            labDelFlag[i]->setText(QStringLiteral("0"));
            txtPic[i]->clear();
        }
    } else {
        // Both copies return to the accepted panel, so the refused HTML does not travel along with
        // a later publish of something else.
        const QString accepted = SiteField(AcceptedVersion, kBranchPanelField);
        SetSiteField(PublishVersion, kBranchPanelField, accepted);
        SetSiteField(WorkingVersion, kBranchPanelField, accepted);
        TellNotPublished(answer, QStringLiteral("遇到错误,请您稍后再试..."));
    }
    // Runs after both outcomes, since a refusal has just changed the working field as well.
    CreateAreaHtml(8, WorkingVersion);
    picNetToService->HideNow();
    // The upload report is told apart from the commit's answer, because pictures can have been
    // uploaded even though the panel was refused.
    if (!report.isEmpty())
        MsgBox::show(report, MsgBox::Icon::Information, QString());
}
