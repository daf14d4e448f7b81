/*
 * Picks a sub-template from a gallery page and returns its page text. OK reads the choice out of
 * the page's own text, stores the record through the scratch file and puts the resulting HTML in
 * SubTemplateResult item 1 with DialogResult 1. Any failure shows a message and leaves the dialog
 * open.
 */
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

const QString kNoSubTemplateChosen = QStringLiteral("您尚未选择要调用的模板，请您先选择模板再继续...");
const QString kFailed = QStringLiteral("调用失败！请您稍后再试...");

}  // namespace

frm网店网页子模板::frm网店网页子模板() : GalleryDialog(QStringLiteral("frm网店网页子模板")) {}

QString frm网店网页子模板::galleryUrl() const { return SubTemplateGalleryUrl(SubTemplateResult.value(0)); }

void frm网店网页子模板::cmdOK_Click()
{
    const std::optional<QString> text = webMB->pageText();
    const GalleryChoice choice = text ? ReadGalleryChoice(*text) : GalleryChoice::NotLoaded;
    if (choice != GalleryChoice::Chosen) {
        MsgBox::info(choice == GalleryChoice::NothingYet ? kNoSubTemplateChosen : kFailed);
        return;
    }
    // Without a member folder the path is empty, and StoreSubTemplate is still called with it.
    const QString path = UserDataPath.isEmpty() ? QString() : Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> html = StoreSubTemplate(SubTemplateRecord(*text), path);
    QApplication::restoreOverrideCursor();
    if (!html) {
        MsgBox::info(kFailed);
        return;
    }
    // Item 1 is written by index, so a list left too short is widened first.
    if (SubTemplateResult.size() < 3)
        SubTemplateResult.resize(3);
    SubTemplateResult[1] = *html;
    DialogResult = 1;
    Hide();
}

