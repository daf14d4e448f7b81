#include "areadesigner/AreaDesignerForms.h"

#include "areadesigner/frm颜色设置.h"
#include "platform/forms/Form.h"

void RegisterAreaDesignerForms()
{
    Forms::registerForm(QStringLiteral("frm颜色设置"), [] { return new frm颜色设置; });
    // The area designer itself comes later; the windows that open it by name
    // meanwhile find an empty one.
    Forms::registerPlaceholder(QStringLiteral("frm图片设置"), QStringLiteral("图片设置"));
}
