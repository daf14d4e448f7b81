#include "widgets/WidgetsForms.h"

#include "platform/forms/Form.h"
#include "widgets/frm店招图片设置.h"

void RegisterWidgetsForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).

    // The shop-sign designer, and the size prompt it opens for a larger
    // background until the prompt's own window is registered.
    Forms::registerForm(QStringLiteral("frm店招图片设置"), [] { return new frm店招图片设置; });
    Forms::registerPlaceholder(QStringLiteral("frm背景图片设置"), QStringLiteral("背景图片设置"));
}
