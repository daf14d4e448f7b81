#include "shopeditor/frm网店网页子模板.h"

#include <QApplication>
#include <QPushButton>

#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shopeditor/HtmlEditing.h"
#include "shopeditor/TemplateLibrary.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

const QString kNothingChosen = QStringLiteral("您尚未选择要调用的模板，请您先选择模板再继续...");
const QString kFailed = QStringLiteral("调用失败！请您稍后再试...");

}  // namespace

frm网店网页子模板::frm网店网页子模板() : Form(QStringLiteral("frm网店网页子模板"))
{
    setWindowTitle(QStringLiteral("网页模板"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15240, 10680);

    webMB = WebView::create(this, QStringLiteral("webMB"));
    placeTwips(webMB, -30, -30, 15300, 10020);
    webMB->setSilent(true);
    webMB->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);

    cmdOK = new QPushButton(QStringLiteral("&Y.调用选择的模板"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 10440, 10110, 2535, 450);
    cmdCancel = new QPushButton(QStringLiteral("&B.关 闭"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 13125, 10110, 1815, 450);
    setCancelButton(cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frm网店网页子模板::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frm网店网页子模板::cmdCancel_Click);
    centerOnOwner(QApplication::activeWindow());
}

void frm网店网页子模板::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    const QString url = SubTemplateGalleryUrl(SubTemplateResult.value(0));
    if (!url.isEmpty())
        webMB->navigate(url);
}

void frm网店网页子模板::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    // The close box hides the picker like its Close button, so that the
    // gallery survives; the description editor unloads it from code.
    if (unloadMode == ControlMenu) {
        cancel = true;
        Hide();
    }
}

void frm网店网页子模板::cmdOK_Click()
{
    const std::optional<QString> text = webMB->pageText();
    const GalleryChoice choice = text ? ReadGalleryChoice(*text) : GalleryChoice::NotLoaded;
    if (choice != GalleryChoice::Chosen) {
        MsgBox::info(choice == GalleryChoice::NothingYet ? kNothingChosen : kFailed);
        return;
    }
    const QString path = UserDataPath.isEmpty() ? QString() : Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> html = StoreSubTemplate(SubTemplateRecord(*text), path);
    QApplication::restoreOverrideCursor();
    if (!html) {
        MsgBox::info(kFailed);
        return;
    }
    if (SubTemplateResult.size() < 3)
        SubTemplateResult.resize(3);
    SubTemplateResult[1] = *html;
    DialogResult = 1;
    Hide();
}

void frm网店网页子模板::cmdCancel_Click() { Hide(); }
