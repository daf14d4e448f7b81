#include "picspace/PicspaceForms.h"

#include "picspace/frmMyUploadFiles.h"
#include "picspace/frmViewPic.h"
#include "picspace/frm上传截屏提示.h"
#include "picspace/frm上传单个文件.h"
#include "picspace/frm上传宝贝图片.h"
#include "picspace/frm上传特定.h"
#include "picspace/frm修改描述信息.h"
#include "platform/forms/Form.h"

void RegisterPicspaceForms()
{
    // Each window of the folder: Forms::registerForm(name, factory).
    Forms::registerForm(QStringLiteral("frmMyUploadFiles"), [] { return new frmMyUploadFiles; });
    Forms::registerForm(QStringLiteral("frmViewPic"), [] { return new frmViewPic; });
    Forms::registerForm(QStringLiteral("frm修改描述信息"), [] { return new frm修改描述信息; });

    // The batch upload and its warning, with empty stand-ins for the windows
    // it opens by name that other folders provide.
    Forms::registerForm(QStringLiteral("frm上传截屏提示"), [] { return new frm上传截屏提示; });
    Forms::registerForm(QStringLiteral("frm上传特定"), [] { return new frm上传特定; });
    Forms::registerPlaceholder(QStringLiteral("frm图像剪裁"), QStringLiteral("图像剪裁"));
    Forms::registerPlaceholder(QStringLiteral("frm水印设置"), QStringLiteral("水印设置"));
    Forms::registerPlaceholder(QStringLiteral("frm图像压缩"), QStringLiteral("图像压缩"));

    // Replacing one file, and the item-picture upload with its size prompt.
    Forms::registerForm(QStringLiteral("frm上传单个文件"), [] { return new frm上传单个文件; });
    Forms::registerForm(QStringLiteral("frm上传宝贝图片"), [] { return new frm上传宝贝图片; });
    Forms::registerPlaceholder(QStringLiteral("frm宝贝图片尺寸设置"), QStringLiteral("宝贝图片设置"));
}
