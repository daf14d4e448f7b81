/*
 * Fills the form registry with the windows of the template editor. Each built form is registered
 * under its own name with a function that creates it, and dialogs provided elsewhere get a
 * placeholder made of a name and a caption.
 */
#include "shopeditor/ShopeditorForms.h"

#include "platform/forms/Form.h"
#include "shopeditor/frm图片描述信息.h"
#include "shopeditor/frm模板背景音乐.h"
#include "shopeditor/frm编辑文字.h"
#include "shopeditor/frm编辑网页.h"
#include "shopeditor/frm编辑链接.h"
#include "shopeditor/frm网店网页子模板.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"

void RegisterShopeditorForms()
{
    // The string and the class after new are tied together only by this line: the compiler catches
    // a renamed class but not a name string that no longer fits.
    Forms::registerForm(QStringLiteral("frm网店网页装修"), [] { return new frm网店网页装修; });
    Forms::registerForm(QStringLiteral("frm网店网页模板"), [] { return new frm网店网页模板; });
    Forms::registerForm(QStringLiteral("frm编辑网页"), [] { return new frm编辑网页; });
    Forms::registerForm(QStringLiteral("frm网店网页子模板"), [] { return new frm网店网页子模板; });
    Forms::registerForm(QStringLiteral("frm编辑链接"), [] { return new frm编辑链接; });
    Forms::registerForm(QStringLiteral("frm编辑文字"), [] { return new frm编辑文字; });
    Forms::registerForm(QStringLiteral("frm图片描述信息"), [] { return new frm图片描述信息; });
    Forms::registerForm(QStringLiteral("frm模板背景音乐"), [] { return new frm模板背景音乐; });

    // Dialogs the editor opens that other parts of the program provide.
    static const struct {
        const char* name;
        const char* caption;
    } later[] = {
        {"frm网店图片设置", "网店图片设置"},
        {"frm走马灯图片设置", "走马灯图片设置"},
        {"frmHot图片设置", "热卖图片设置"},
        {"frmIMSet", "旺旺设置"},
        {"frm上传宝贝图片", "上传宝贝图片"},
        {"frmMyUploadFiles", "我的图片空间"},
    };
    // The table holds plain narrow literals, so the Chinese names and captions must be UTF-8 bytes
    // for fromUtf8 to restore them.
    for (const auto& w : later)
        Forms::registerPlaceholder(QString::fromUtf8(w.name), QString::fromUtf8(w.caption));
}
