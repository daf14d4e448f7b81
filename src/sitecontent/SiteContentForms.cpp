/*
 * Hands the form registry one factory for each site window, so that other windows can open it by
 * name; whatever a factory builds passes through KeepXmlFitText before the registry receives it.
 */
#include "sitecontent/SiteContentForms.h"

#include "platform/forms/Form.h"
#include "platform/forms/XmlFitBoxes.h"
#include "sitecontent/frm商品分类管理.h"
#include "sitecontent/frm商品分类设置.h"
#include "sitecontent/frm分店设置.h"
#include "sitecontent/frm商品设置.h"
#include "sitecontent/frm推荐商品设置.h"
#include "sitecontent/frm注册域名.h"
#include "sitecontent/frm背景音乐设置.h"
#include "sitecontent/frm站长证书.h"

// Registering builds no window: each lambda runs its form's constructor only when the registry
// calls it.
void RegisterSiteContentForms()
{
    // What the member types into a site window reaches the site tables and the
    // service, which carries only what XML can.
    Forms::registerForm(QStringLiteral("frm注册域名"), [] { return KeepXmlFitText(new frm注册域名); });
    Forms::registerForm(QStringLiteral("frm站长证书"), [] { return KeepXmlFitText(new frm站长证书); });
    Forms::registerForm(QStringLiteral("frm商品分类管理"), [] { return KeepXmlFitText(new frm商品分类管理); });
    Forms::registerForm(QStringLiteral("frm商品分类设置"), [] { return KeepXmlFitText(new frm商品分类设置); });
    // The string is the only link between a window and those who open it, so it must match their
    // spelling; the compiler does not notice a difference.
    Forms::registerForm(QStringLiteral("frm背景音乐设置"), [] { return KeepXmlFitText(new frm背景音乐设置); });
    Forms::registerForm(QStringLiteral("frm商品设置"), [] { return KeepXmlFitText(new frm商品设置); });
    Forms::registerForm(QStringLiteral("frm推荐商品设置"), [] { return KeepXmlFitText(new frm推荐商品设置); });
    Forms::registerForm(QStringLiteral("frm分店设置"), [] { return KeepXmlFitText(new frm分店设置); });
}
