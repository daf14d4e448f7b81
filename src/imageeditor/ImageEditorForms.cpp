#include "imageeditor/ImageEditorForms.h"

#include "imageeditor/frm图像编辑.h"
#include "platform/forms/Form.h"

void RegisterImageEditorForms()
{
    Forms::registerForm(QStringLiteral("frm图像编辑"), [] { return new frm图像编辑; });
}
