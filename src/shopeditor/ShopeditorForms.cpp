#include "shopeditor/ShopeditorForms.h"

#include "platform/forms/Form.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"

void RegisterShopeditorForms()
{
    Forms::registerForm(QStringLiteral("frm网店网页装修"), [] { return new frm网店网页装修; });
    Forms::registerForm(QStringLiteral("frm网店网页模板"), [] { return new frm网店网页模板; });
}
