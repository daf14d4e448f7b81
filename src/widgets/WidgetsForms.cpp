#include "widgets/WidgetsForms.h"

#include "platform/forms/Form.h"
#include "widgets/frmHot图片设置.h"
#include "widgets/frm网店图片设置.h"
#include "widgets/frm走马灯图片设置.h"

void RegisterWidgetsForms()
{
    // The picture widget dialogs of the shop-page editor.
    Forms::registerForm(QStringLiteral("frm网店图片设置"), [] { return new frm网店图片设置; });
    Forms::registerForm(QStringLiteral("frm走马灯图片设置"), [] { return new frm走马灯图片设置; });
    Forms::registerForm(QStringLiteral("frmHot图片设置"), [] { return new frmHot图片设置; });
    // The size prompt and the crop dialog they open come with the imaging windows.
    Forms::registerPlaceholder(QStringLiteral("frm图片尺寸设置"), QStringLiteral("图片尺寸设置"));
    Forms::registerPlaceholder(QStringLiteral("frm图像剪裁"), QStringLiteral("图像剪裁"));
}
