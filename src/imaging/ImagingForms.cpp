/*
 * Pairs each form's name with a small function that makes a new object of that form at every call
 * and returns the bare pointer, keeping no hold on it. The size prompts are registered through a
 * function of their own.
 */
#include "imaging/ImagingForms.h"

#include "imaging/SizePrompt.h"
#include "imaging/frm图像剪裁.h"
#include "imaging/frm图像压缩.h"
#include "imaging/frm水印设置.h"
#include "imaging/frm更换前景图提示.h"
#include "imaging/frm网络截图.h"
#include "imaging/frm素材.h"
#include "platform/forms/Form.h"

void RegisterImagingForms()
{
    Forms::registerForm(QStringLiteral("frm图像剪裁"), [] { return new frm图像剪裁; });
    Forms::registerForm(QStringLiteral("frm更换前景图提示"), [] { return new frm更换前景图提示; });
    RegisterSizePrompts();
    Forms::registerForm(QStringLiteral("frm图像压缩"), [] { return new frm图像压缩; });
    Forms::registerForm(QStringLiteral("frm水印设置"), [] { return new frm水印设置; });
    Forms::registerForm(QStringLiteral("frm网络截图"), [] { return new frm网络截图; });
    Forms::registerForm(QStringLiteral("frm素材"), [] { return new frm素材; });
}
