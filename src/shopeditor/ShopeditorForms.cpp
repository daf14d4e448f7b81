#include "shopeditor/ShopeditorForms.h"

#include "platform/forms/Form.h"
#include "shopeditor/frm编辑网页.h"
#include "shopeditor/frm网店网页子模板.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"

void RegisterShopeditorForms()
{
    Forms::registerForm(QStringLiteral("frm网店网页装修"), [] { return new frm网店网页装修; });
    Forms::registerForm(QStringLiteral("frm网店网页模板"), [] { return new frm网店网页模板; });
    Forms::registerForm(QStringLiteral("frm编辑网页"), [] { return new frm编辑网页; });
    Forms::registerForm(QStringLiteral("frm网店网页子模板"), [] { return new frm网店网页子模板; });
    // The picture picker is the picture space's; until it is there, an empty
    // window answers the description editor's picture button.
    Forms::registerPlaceholder(QStringLiteral("frmMyUploadFiles"), QStringLiteral("我的图片空间"));
}
