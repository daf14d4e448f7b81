#include "website/WebsiteForms.h"

#include "platform/forms/Form.h"
#include "platform/forms/XmlFitBoxes.h"
#include "website/frm网店官网.h"
#include "website/frm网站模板.h"

void RegisterWebsiteForms()
{
    // What the member types into a site window reaches the site tables and the
    // service, which carries only what XML can.
    Forms::registerForm(QStringLiteral("frm网店官网"), [] { return KeepXmlFitText(new frm网店官网); });
    Forms::registerForm(QStringLiteral("frm网站模板"), [] { return KeepXmlFitText(new frm网站模板); });
    // Dialogs the builder opens that other parts of the program provide.
    Forms::registerPlaceholder(QStringLiteral("frm颜色设置"), QStringLiteral("颜色设置"));
    Forms::registerPlaceholder(QStringLiteral("frm热点关注设置"), QStringLiteral("热点关注设置"));
    Forms::registerPlaceholder(QStringLiteral("frm导出网站文件"), QStringLiteral("导出网站文件"));
}
