#include "imaging/ImagingForms.h"

#include "imaging/frm网络截图.h"
#include "platform/forms/Form.h"

void RegisterImagingForms()
{
    Forms::registerForm(QStringLiteral("frm网络截图"), [] { return new frm网络截图; });
}
