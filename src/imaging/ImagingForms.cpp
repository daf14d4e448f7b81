#include "imaging/ImagingForms.h"

#include "imaging/frm网络截图.h"
#include "imaging/frm素材.h"
#include "platform/forms/Form.h"

void RegisterImagingForms()
{
    Forms::registerForm(QStringLiteral("frm网络截图"), [] { return new frm网络截图; });
    Forms::registerForm(QStringLiteral("frm素材"), [] { return new frm素材; });
}
