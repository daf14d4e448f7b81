#include "areadesigner/AreaDesignerForms.h"

#include "areadesigner/frm图片设置.h"
#include "areadesigner/frm导出网站文件.h"
#include "areadesigner/frm更新网站.h"
#include "areadesigner/frm热点关注设置.h"
#include "areadesigner/frm颜色设置.h"
#include "platform/forms/Form.h"

void RegisterAreaDesignerForms()
{
    Forms::registerForm(QStringLiteral("frm颜色设置"), [] { return new frm颜色设置; });
    Forms::registerForm(QStringLiteral("frm更新网站"), [] { return new frm更新网站; });
    Forms::registerForm(QStringLiteral("frm图片设置"), [] { return new frm图片设置; });
    Forms::registerForm(QStringLiteral("frm导出网站文件"), [] { return new frm导出网站文件; });
    Forms::registerForm(QStringLiteral("frm热点关注设置"), [] { return new frm热点关注设置; });
}
