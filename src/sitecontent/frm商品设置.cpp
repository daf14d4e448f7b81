/*
 * Edits the goods of one category and publishes them as that category's list. Loading copies
 * GoodsEditBuffer into the slots, fixes the category by key and keeps a snapshot; an apply checks
 * the links, compares with the snapshot, uploads waiting pictures, writes the texts back into the
 * buffer and commits the list together with the merged goods table. The buffer has to hold the
 * category's goods before the form loads, which a reload from the site sees to itself. It also
 * carries the picture addresses, which have no text box.
 */
#include "sitecontent/frm商品设置.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TypingLimit.h"
#include "platform/forms/WaitPanel.h"
#include "site/AreaPages.h"
#include "site/GoodsCategories.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SlotUploads.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

namespace {

constexpr int kGoodsListField = 66;  // the category's copy of SiteInfo 266
constexpr int kGoodsSiteField = 266;
constexpr int kGoodsRecordFields = 11;

// Turns a stored choice into a list index that is 0, 1 or 2: "2" gives 2, while "7" or a text that
// is no number gives 0, the first entry.
int GoodsChoiceOf(const QString& field)
{
    if (!Numbers::isNumeric(field))
        return 0;
    const int n = int(Numbers::val(field.trimmed()));
    return n >= 0 && n <= 2 ? n : 0;
}

}  // namespace

frm商品设置::frm商品设置() : SlotWindow(SlotDialogKind::Goods)
{
    labGoodsType = named(new QLabel(this), "labGoodsType");
    placeTwips(labGoodsType, 120, 165, 6000, 300);
    const int top = belowListTop();
    TwipsCaption(this, QStringLiteral("更多商品 链接"), 120, top + 45, 1440, 240);
    txtMoreURL = named(new QLineEdit(this), "txtMoreURL");
    placeTwips(txtMoreURL, 1560, top, 7200, 330);
    cmdClearMoreURL = named(new QPushButton(QStringLiteral("清 空"), this), "cmdClearMoreURL");
    placeTwips(cmdClearMoreURL, 8820, top, 600, 330);
    connect(cmdClearMoreURL, &QPushButton::clicked, this, [this] { cmdClearMoreURL_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // The link row placed above is 330 twips high, which fits in the 450 kept free below the
    // slots.
    reserveBelowList(450);
}

void frm商品设置::cmdClearMoreURL_Click() { txtMoreURL->clear(); }

// Field 1 of a goods row is its picture address; a missing row or a short one gives an empty
// string.
QString frm商品设置::storedPicture(int slot) const { return GoodsEditBuffer.value(slot).value(1); }

// Asks the builder's selector first and falls back on the table when the selector is not found or
// has nothing selected.
QString frm商品设置::categoryName()
{
    if (auto* selector = Forms::find<QComboBox>(QStringLiteral("frm网店官网"), QStringLiteral("cobGoodsType"));
        selector && selector->currentIndex() >= 0) {
        // The entry's name as the tables hold it: the text a nameless
        // category's entry shows is no name.
        const QVariant name = selector->currentData(Qt::UserRole);
        return name.isValid() ? name.toString() : selector->currentText();
    }
    return GoodsArea.value(CurrentGoodsType).value(0);
}

void frm商品设置::reloadFromSite()
{
    // The buffer is filled first because Form_Load reads the slots from it. The flag is up only
    // during that call and keeps m_category from being taken anew from CurrentGoodsType.
    FillGoodsEditBuffer(m_category.name);
    m_reloading = true;
    Form_Load();
    m_reloading = false;
}

TypedRows frm商品设置::typedRows()
{
    // Starts from the base window's answers and replaces only those that depend on goods and
    // category, so the rest stay as the base set them.
    TypedRows rows = SlotWindow::typedRows();
    rows.key = [this](int slot) { return m_goodsKeys.value(slot); };
    rows.keyShown = [this](int slot, const QString& key) {
        if (slot >= 0 && slot < m_goodsKeys.size())
            m_goodsKeys[slot] = key;
    };
    rows.name = [](const ShownRow& typed) {
        return QStringLiteral("商品“") + typed.fields.value(QStringLiteral("txtName")) + QStringLiteral("”");
    };
    rows.subjectGone = [this]() -> QString {
        if (CategoryRecordOf(GoodsArea, m_category) >= 0)
            return {};
        return QStringLiteral("分类“") + CategoryShownName(m_category.name) + QStringLiteral("”");
    };
    return rows;
}

void frm商品设置::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    setLoaded(false);
    // Filled again from the site, the window stays with the category it
    // opened on, whatever the builder shows by then.
    if (!m_reloading)
        m_category = CategoryKeyOf(GoodsArea, CurrentGoodsType);
    // One key is gathered per slot, empty slots included, so that a slot's index is also its place
    // in the list.
    QStringList keys;
    for (int i = 0; i < members().slots; ++i)
        keys << GoodsRecordKey(GoodsEditBuffer.value(i));
    m_goodsKeys = UniqueRowKeys(keys);
    for (int i = 0; i < members().slots; ++i) {
        const QStringList row = GoodsEditBuffer.value(i);
        // Field 1, the picture address, is passed over here: slotTexts and storedPicture read it
        // straight from the buffer.
        SetLoadedText(txtName[i], row.value(0));
        txtPrice[i]->setText(row.value(2));
        cobPicURL[i]->setCurrentIndex(GoodsChoiceOf(row.value(3)));
        txtTBURL[i]->setText(row.value(4));
        txtPPURL[i]->setText(row.value(5));
        txtYAURL[i]->setText(row.value(6));
    }
    labGoodsType->setText(QStringLiteral("商品所属分类：") + m_category.name);
    // The button's link opens as stored, or every apply would drop it.
    const qsizetype record = CategoryRecordOf(GoodsArea, m_category);
    // The link is read back out of the stored list. If the key finds no record, the current index
    // is tried, and one outside the table gives an empty text.
    txtMoreURL->setText(MoreGoodsLinkOf(GoodsArea.value(record >= 0 ? record : CurrentGoodsType).value(kGoodsListField)));
    SlotWindow::Form_Load();
    // The snapshot is taken last, from the controls themselves, so that whatever they made of the
    // stored texts while loading does not count as a change later.
    m_opened.clear();
    for (int i = 0; i < members().slots; ++i)
        m_opened << slotTexts(i);
    m_openedMore = txtMoreURL->text();
}

// A waiting picture is tested apart from the texts, because choosing a file changes nothing that
// slotTexts returns. A slot without a snapshot counts as changed, which also keeps the index
// within m_opened.
bool frm商品设置::unchanged() const
{
    for (int i = 0; i < members().slots; ++i)
        if (i >= m_opened.size() || !(slotTexts(i) == m_opened[i]) || !labUploadPath[i]->text().isEmpty())
            return false;
    return txtMoreURL->text() == m_openedMore;
}

// The picture comes from the buffer, so the same call gives the new address once an upload has
// stored it there.
GoodsSlotTexts frm商品设置::slotTexts(int i) const
{
    GoodsSlotTexts s;
    s.picture = GoodsEditBuffer.value(i).value(1);
    s.name = txtName[i]->text();
    s.price = txtPrice[i]->text();
    s.linkChoice = cobPicURL[i]->currentIndex();
    s.linkChoiceText = cobPicURL[i]->currentText();
    s.taobao = txtTBURL[i]->text();
    s.paipai = txtPPURL[i]->text();
    s.youa = txtYAURL[i]->text();
    return s;
}

// The order matters: links, unchanged goods, a missing category and the permission to begin are
// all settled before the buffer is padded and the first picture goes up. A return from any of
// these checks comes ahead of the first write to the buffer here.
void frm商品设置::cmdOK_Click()
{
    const int slots = members().slots;
    for (int i = 0; i < slots; ++i) {
        const QString refusal = ScriptLinkRefusal(QStringLiteral("商品"), i, slotTexts(i));
        if (!refusal.isEmpty()) {
            MsgBox::info(refusal);
            return;
        }
    }
    if (unchanged()) {
        // Nothing to send: the goods stand on the site as they are shown.
        // The merge of an apply would reorder and pad the stored goods, which
        // the commit would take for a change.
        MsgBox::info(SiteUnchangedMessage());
        return;
    }
    // A category gone with a site taken in since is the door's to tell.
    const bool noRecord = CurrentGoodsType < 0 || CurrentGoodsType >= GoodsArea.size() - 1 ||
                          CategoryRecordOf(GoodsArea, m_category) < 0;
    if (noRecord && siteBase().current()) {
        // Nothing to store the goods under: the category has no record of its own.
        MsgBox::info(kNoCategoryRecordMessage);
        return;
    }
    // Nothing is uploaded for a change that cannot be published; whether it
    // collides with one made since is known once it is written (the commit).
    if (!SiteChangeMayBegin(siteBase()))
        return;
    picNetToService->ShowNow();
    const QString category = m_category.name;
    // Thirteen rows of at least eleven fields make sure that the writes by index further down,
    // such as row[7], meet an existing entry.
    while (GoodsEditBuffer.size() < 13)
        GoodsEditBuffer.append(QStringList(kGoodsRecordFields));
    for (QStringList& row : GoodsEditBuffer)
        if (row.size() < kGoodsRecordFields)
            row.resize(kGoodsRecordFields);

    SlotUploadRow upload;
    upload.album = QStringLiteral("dadivir商品");
    const QDateTime now = QDateTime::currentDateTime();
    // The time is taken once, so all files of one apply share it; the slot index and a random
    // number are passed along with it.
    upload.fileName = [now](int i) { return GoodsUploadFileName(CurrentGoodsType, i, now, RandomInt(1000, 9999)); };
    upload.memo = [this, category](int i) {
        const QString name = txtName[i]->text();
        // Goods without a name are described by category and slot, counted from 0, so the first
        // slot ends in 0.
        return name.isEmpty() ? category + QStringLiteral("_商品") + QString::number(i) : name;
    };
    upload.linePrefix = QStringLiteral("商品");
    upload.successEnding = QStringLiteral(" 图片上传成功！");
    upload.failureEnding = QStringLiteral(" 图片上传失败！");
    SlotUploadHooks hooks;
    hooks.slots = slots;
    hooks.pending = [this](int i) { return labUploadPath[i]->text(); };
    // The address goes into the buffer at once, so the list built below already uses it. Clearing
    // the path keeps a second apply from sending the same picture again.
    hooks.uploaded = [this](int i, const QString& address) {
        GoodsEditBuffer[i][1] = address;
        labUploadPath[i]->clear();
    };
    const QString report = UploadSlotPictures(upload, hooks);

    QList<GoodsFragments> fragments;
    for (int i = 0; i < slots; ++i) {
        // The texts are read after the uploads, as only then are new picture addresses known.
        // Field 1 is left out below because the upload hook has already set it.
        const GoodsSlotTexts t = slotTexts(i);
        fragments << MakeGoodsFragments(t);
        QStringList& row = GoodsEditBuffer[i];
        row[0] = t.name;
        row[2] = t.price;
        row[3] = QString::number(t.linkChoice);
        row[4] = t.taobao;
        row[5] = t.paipai;
        row[6] = t.youa;
        row[7] = category;
    }
    const QString list = GoodsListHtml(fragments, MoreGoodsButton(txtMoreURL->text()));
    // The buffer may be longer than the slots through the padding above; only the rows that belong
    // to slots are passed on.
    const Table twelve = GoodsEditBuffer.mid(0, slots);

    SiteChange change(siteBase());
    const CategoryKey key = m_category;
    // The captures are copies, so the change writes the list and goods as they stood here, while
    // the record is looked up in GoodsArea as it is when the change runs.
    change.changeTables = [list, twelve, category, key] {
        // The category's record by its key: a name may be empty or repeated.
        qsizetype current = CategoryRecordOf(GoodsArea, key);
        if (current < 0)
            current = CurrentGoodsType;
        QStringList& record = GoodsArea[current];
        // Field 66 exists only in a record of 67 fields or more, so a shorter one is grown with
        // empty fields first.
        if (record.size() <= kGoodsListField)
            record.resize(kGoodsListField + 1);
        record[kGoodsListField] = list;
        AllGoods = MergeCategoryGoods(AllGoods, category, twelve);
    };
    const QString answer = CommitSiteChange(change, picNetToService);
    if (IsPlainSuccess(answer)) {
        MsgBox::info(QStringLiteral("商品信息提交成功！"));
        // The accepted version takes over the published one, then the working version gets the new
        // list. The field is set before the area's page is created from that same version.
        SiteInfo[AcceptedVersion] = SiteInfo[PublishVersion];
        SetSiteField(WorkingVersion, kGoodsSiteField, list);
        CreateAreaHtml(26, WorkingVersion);
    } else {
        TellNotPublished(answer, QStringLiteral("遇到错误,请您稍后再试..."));
    }
    picNetToService->HideNow();
    // The upload report follows either outcome of the commit; an empty one means there is nothing
    // to tell.
    if (!report.isEmpty())
        MsgBox::show(report, MsgBox::Icon::Information, QString());
}
