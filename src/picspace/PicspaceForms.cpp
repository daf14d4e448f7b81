#include "picspace/PicspaceForms.h"

#include "picspace/frmMyUploadFiles.h"
#include "picspace/frmViewPic.h"
#include "picspace/frm修改描述信息.h"
#include "platform/forms/Form.h"

void RegisterPicspaceForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
    Forms::registerForm(QStringLiteral("frmMyUploadFiles"), [] { return new frmMyUploadFiles; });
    Forms::registerForm(QStringLiteral("frmViewPic"), [] { return new frmViewPic; });
    Forms::registerForm(QStringLiteral("frm修改描述信息"), [] { return new frm修改描述信息; });
}
