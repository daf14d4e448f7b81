#include "picspace/PicspaceForms.h"

#include "picspace/frmMyUploadFiles.h"
#include "platform/forms/Form.h"

void RegisterPicspaceForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
    Forms::registerForm(QStringLiteral("frmMyUploadFiles"), [] { return new frmMyUploadFiles; });
}
