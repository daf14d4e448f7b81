#include "areadesigner/AreaDesignerForms.h"

#include "areadesigner/frm图片设置.h"
#include "areadesigner/frm导出网站文件.h"
#include "areadesigner/frm更新网站.h"
#include "areadesigner/frm热点关注设置.h"
#include "areadesigner/frm颜色设置.h"
#include "platform/forms/Form.h"
#include "platform/forms/XmlFitBoxes.h"

void RegisterAreaDesignerForms()
{
    // What the member types into a site window reaches the site tables and the
    // service, which carries only what XML can.
    Forms::registerForm(QStringLiteral("frm颜色设置"), [] { return KeepXmlFitText(new frm颜色设置); });
    Forms::registerForm(QStringLiteral("frm更新网站"), [] { return KeepXmlFitText(new frm更新网站); });
    Forms::registerForm(QStringLiteral("frm图片设置"), [] { return KeepXmlFitText(new frm图片设置); });
    Forms::registerForm(QStringLiteral("frm导出网站文件"), [] { return KeepXmlFitText(new frm导出网站文件); });
    Forms::registerForm(QStringLiteral("frm热点关注设置"), [] { return KeepXmlFitText(new frm热点关注设置); });
}
