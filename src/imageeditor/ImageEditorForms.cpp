/*
 * Registers the editor's two windows by name, each with a function that creates a new one.
 */
#include "imageeditor/ImageEditorForms.h"

#include "imageeditor/frm图像编辑.h"
#include "imageeditor/frm在图片上写字.h"
#include "platform/forms/Form.h"

void RegisterImageEditorForms()
{
    Forms::registerForm(QStringLiteral("frm图像编辑"), [] { return new frm图像编辑; });
    Forms::registerForm(QStringLiteral("frm在图片上写字"), [] { return new frm在图片上写字; });
}
