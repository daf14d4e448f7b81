/*
 * Shows a web page of site designs in which the member picks one, then previews it or applies it
 * to his site. Both commands follow one path: readTemplate turns the page's text into
 * TemplateData, BuildTemplateVersion takes its row together with the keep-boxes, and then either a
 * preview page is written and opened in a modal window or ApplyTemplate is run. The apply also
 * needs m_base, which Form_Load reads when the window opens. The builder window, if it is loaded,
 * supplies the page's address and has its changed views reloaded after an apply.
 */
#include "website/frm网站模板.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <exception>

#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "site/Publish.h"
#include "site/KeptTyping.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "website/TemplateApply.h"
#include "website/frm网店官网.h"

namespace {

// The name under which the builder window is looked up, for the label that holds the gallery's
// address and for the views to reload after an apply.
const QString kTemplateBuilder = QStringLiteral("frm网店官网");

// The top is left at 0 because Form_Resize sets the row of the boxes; only `left` and the size
// given here last.
QCheckBox* keepBox(QWidget* parent, const char* name, const QString& caption, int left, bool ticked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(ticked);
    Form::placeTwips(box, left, 0, 2200, 255);
    return box;
}

} // namespace

frm网站模板::frm网站模板() : Form(QStringLiteral("frm网站模板"))
{
    setWindowTitle(QStringLiteral("网站模板库"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // Wide enough for the four keep-boxes and the three buttons in one row.
    setClientSizeTwips(14400, 9000);

    webMB = WebView::create(this, QStringLiteral("webMB"));
    webMB->setSilent(true);
    placeTwips(webMB, 45, 0, 11910, 6240);

    cheQJ = keepBox(this, "cheQJ", QStringLiteral("保留原先的前景图"), 135, false);
    cheBJ = keepBox(this, "cheBJ", QStringLiteral("保留原先的背景图"), 2415, false);
    cheTxt = keepBox(this, "cheTxt", QStringLiteral("保留原先的文字"), 4845, true);
    // Ticked and disabled, so the member cannot clear it and keepBoxes reports the text as kept
    // each time.
    cheTxt->setEnabled(false);
    cheMusic = keepBox(this, "cheMusic", QStringLiteral("保留原先的背景音乐设置"), 7050, true);
    // The common width of 2200 twips gives way to what the caption needs in the current font.
    // Form_Resize measures this width to decide whether the buttons still fit beside the boxes.
    cheMusic->resize(cheMusic->sizeHint().width(), cheMusic->height());

    const auto button = [this](const char* name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        placeTwips(b, left, 0, width, 435);
        return b;
    };
    cmdView = button("cmdView", QStringLiteral("&V.预 览"), 9375, 1095);
    cmdOK = button("cmdOK", QStringLiteral("&Y.应用到我的网站中"), 9375, 1095);
    cmdCancel = button("cmdCancel", QStringLiteral("&B.关 闭"), 9375, 1095);
    // These placements replace the common one given by the lambda. The widths count from here on,
    // since Form_Resize works out the left edges from them, going from right to left.
    placeTwips(cmdView, 7500, 0, 1095, 435);
    placeTwips(cmdOK, 8670, 0, 2055, 435);
    placeTwips(cmdCancel, 10800, 0, 1095, 435);

    fraSM = new QGroupBox(QStringLiteral("操作说明"), this);
    fraSM->setObjectName(QStringLiteral("fraSM"));
    placeTwips(fraSM, 45, 0, 11910, 1650);
    const QString notes[4] = {
        QStringLiteral("1、请先从模板列表中选择中一个模板，然后点击右下角的“预览”按钮查看模板效果。"),
        QStringLiteral("2、若对模板效果满意则可以点击“应用到我的网站中”按钮，即可把模板套用到您的网站中了。"),
        QStringLiteral("建议您先预览一下这几种模式的效果后再决定选择哪些模式来“应用到我的网站中”。"),
        QStringLiteral("注：选择保留原先的前景图、背景图、文字、背景音乐是指您若对网站进行过某些设置，则套入新模板后会把您"
                       "已经设置过的信息保留下来；"),
    };
    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(notes[i], fraSM);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setWordWrap(true);
        // Rows 330 twips apart, so the tops are 270, 600, 930 and 1260, and the last row ends at
        // 1560 inside the 1650 of the frame.
        placeTwips(Label1[i], 120, 270 + 330 * i, 11670, 300);
    }

    picNetToService = new WaitPanel(this, "picNetToService");
    picNetToService->label()->setObjectName(QStringLiteral("Label8"));
    placeTwips(picNetToService, 3600, 3000, 4800, 1000);
    picNetToService->hide();

    connect(cmdView, &QPushButton::clicked, this, [this] { Forms::guard([this] { cmdView_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Forms::guard([this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frm网站模板::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    QString address;
    // The address stays empty when the builder or its label is not found, and the view is then
    // sent to an empty address.
    if (const auto* label = Forms::find<QLabel>(kTemplateBuilder, QStringLiteral("labMBURL")))
        address = label->text();
    webMB->navigate(address);
    readBase();
}

void frm网站模板::readBase()
{
    // The design chosen on the gallery page is the member's, not the site's:
    // a refusal leaves the page as he left it and reads the base again.
    m_base = ReadKeepingTyping(this, {.load = [this] { readBase(); }});
}

void frm网站模板::Form_Resize()
{
    // The 2760 twips kept free under the gallery hold the boxes, the buttons and the notes. At a
    // height of 9000 the gallery gets 6240 and the boxes start at 6435.
    const int w = widthTwips(this), h = heightTwips(this);
    // A window smaller than its bottom rows gives the gallery no room rather
    // than a negative size.
    resizeTwips(webMB, std::max(0, w - 90), std::max(0, h - 2760));
    const int boxesTop = topTwips(webMB) + heightTwips(webMB) + 195;
    for (QCheckBox* box : {cheQJ, cheBJ, cheTxt, cheMusic})
        moveTwips(box, leftTwips(box), boxesTop);
    // The buttons end at the gallery's right edge. Where they would cover the
    // last keep-box, they take a row of their own under the boxes and the
    // notes move down into the room left below them; the notes start under
    // the buttons.
    const int right = leftTwips(webMB) + widthTwips(webMB);
    // Worked from right to left: at a width of 14400 the gallery ends at 14355, so the close
    // button starts at 13260, the apply button at 11130 and the preview button at 9960.
    const int cancelLeft = right - widthTwips(cmdCancel);
    const int okLeft = cancelLeft - 75 - widthTwips(cmdOK);
    const int viewLeft = okLeft - 75 - widthTwips(cmdView);
    // The 120 twips are the smallest gap allowed after the last box. With the preview button at
    // 9960 and the box at 7050, a box wider than 2790 sends the buttons to their own row.
    const bool ownRow = viewLeft < leftTwips(cheMusic) + widthTwips(cheMusic) + 120;
    // Beside the boxes the taller buttons start 90 higher. With boxes at 6435 in a 9000 high
    // window, the notes run from 6795 to 8445 in the shared row, or from 7185 to 8835 when the
    // buttons have their own, so both arrangements fit.
    const int buttonsTop = ownRow ? boxesTop + 300 : boxesTop - 90;
    moveTwips(cmdView, std::max(0, viewLeft), buttonsTop);
    moveTwips(cmdOK, std::max(0, okLeft), buttonsTop);
    moveTwips(cmdCancel, std::max(0, cancelLeft), buttonsTop);
    moveTwips(fraSM, leftTwips(fraSM), buttonsTop + heightTwips(cmdView) + 15);
}

TemplateKeep frm网站模板::keepBoxes() const
{
    TemplateKeep keep;
    keep.foreground = cheQJ->isChecked();
    keep.background = cheBJ->isChecked();
    keep.text = cheTxt->isChecked();
    keep.music = cheMusic->isChecked();
    return keep;
}

bool frm网站模板::readTemplate(bool preview, TemplateData& data)
{
    // A page that does not answer in time has no text, as an empty page.
    const QString text = webMB->pageText().value_or(QString());
    // Shown once the page's text is in hand. The paths that return false hide the panel again
    // after their message.
    picNetToService->ShowNow();
    data = ReadTemplatePage(text);
    if (data.state == TemplatePageState::NotChosen) {
        MsgBox::info(TemplateNotChosenMessage(preview));
    } else if (data.state == TemplatePageState::Failed) {
        MsgBox::info(TemplateFailedMessage());
    } else {
        // A copy of the chosen design in the member's folder; what is applied
        // is the data just read, whatever the copy's fate.
        SaveDataFile(data.recordText, Paths::resolve(UserDataPath, QStringLiteral("mb.dat")));
        // The wait panel is left up on success, so a caller that gets true must hide it on each
        // way out, exceptions included.
        return true;
    }
    picNetToService->HideNow();
    return false;
}

void frm网站模板::cmdView_Click()
{
    TemplateData data;
    if (!readTemplate(true, data))
        return;
    try {
        // The template's row goes to this call alone, while the preview gets only the goods mode
        // and the boxes, so the version has to be built first.
        BuildTemplateVersion(data.siteRow, keepBoxes());
        const QString path = WriteTemplatePreview(data.goodsMode, keepBoxes());
        WebPageURL = path;
        // Two arguments for the page window: the address at 0 and the caption at 1. They must be
        // in place before the window is shown.
        ReDimArgs(DialogArgs, 2);
        DialogArgs[0] = path;
        DialogArgs[1] = kTemplatePreviewTitle;
        Forms::showModal(QStringLiteral("frmIE"));
    } catch (const std::exception&) {
        picNetToService->HideNow();
        MsgBox::info(Forms::kUnexpectedError);
        return;
    }
    picNetToService->HideNow();
}

void frm网站模板::cmdOK_Click()
{
    // Asked before the page is read, so a member stopped here has neither waited nor changed
    // anything.
    if (!SiteDomainGuard())
        return;
    TemplateData data;
    if (!readTemplate(false, data))
        return;
    TemplateApplyResult result;
    try {
        // Null when the builder is not loaded; the apply then goes on without reloading views or
        // colours.
        auto* builder = dynamic_cast<frm网店官网*>(Forms::loaded(kTemplateBuilder));
        // Recorded before the version is built and applied. Taken later, it would already hold the
        // new pages, and refreshChangedViews would find nothing to reload.
        const auto before = builder ? builder->shownPages() : std::vector<std::pair<WebView*, QByteArray>>();
        BuildTemplateVersion(data.siteRow, keepBoxes());
        result = ApplyTemplate(data.goodsMode, keepBoxes(), m_base);
        if (result == TemplateApplyResult::Applied && builder) {
            builder->refreshChangedViews(before);
            builder->applySiteColours();
        }
    } catch (const std::exception&) {
        picNetToService->HideNow();
        MsgBox::info(Forms::kUnexpectedError);
        return;
    }
    picNetToService->HideNow();
    // Only an applied template closes the window. The other outcomes leave it open with the chosen
    // design and the boxes as they were, so the member can try again.
    switch (result) {
    case TemplateApplyResult::NoDomain:
    case TemplateApplyResult::Told:
    case TemplateApplyResult::Unchanged:  // the commit told it
        return;
    case TemplateApplyResult::Refused:
        MsgBox::info(QStringLiteral("抱歉！网站更新失败，请您稍后再试..."));
        return;
    case TemplateApplyResult::Applied:
        MsgBox::info(QStringLiteral("模板成功应用到网站！"));
        Unload();
        return;
    }
}

void frm网站模板::cmdCancel_Click() { Unload(); }
