/*
 * Fills the form registry, so that windows can be opened by name without their classes being known
 * to the opener. Each finished window gets a factory, each later one only a name and a caption.
 * The network-error hook also goes through the registry and relies on the name frmNetError
 * registered here.
 */
#include "shell/ShellForms.h"

#include "platform/forms/Form.h"
#include "shell/frmGetBackPsw.h"
#include "shell/frmIE.h"
#include "shell/frmIE2.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "shell/frmNetError.h"
#include "shell/frmNetToKova.h"
#include "shell/frmRegister.h"
#include "shell/frmRefreashInfo.h"
#include "shell/frmSysInfo.h"
#include "shell/frmWebFrame.h"
#include "shell/frm修改密码.h"
#include "store/ServiceCall.h"

namespace {
template <class T>
void add(const char* name)
{
    // No window is built at registration: the factory captures nothing and makes a new T whenever
    // it is called.
    Forms::registerForm(QString::fromUtf8(name), [] { return new T; });
}
}  // namespace

void RegisterShellForms()
{
    add<frmNetToKova>("frmNetToKova");
    add<frmLogin>("frmLogin");
    add<frmMain>("frmMain");
    add<frmSysInfo>("frmSysInfo");
    add<frmNetError>("frmNetError");
    add<frmIE>("frmIE");
    add<frmWebFrame>("frmWebFrame");
    add<frmIE2>("frmIE2");
    add<frmGetBackPsw>("frmGetBackPsw");
    add<frmRefreashInfo>("frmRefreashInfo");
    add<frmRegister>("frmRegister");
    add<frm修改密码>("frm修改密码");

    // Windows of later parts of the program, empty until they arrive.
    static const struct {
        const char* name;
        const char* caption;
    } later[] = {
        {"frm店招图片设置", "店铺招牌图片制作"},
        {"frm网店网页装修", "网店网页装修"},
        {"frm网店官网", "网店官网 创建与管理"},
        {"frm注册域名", "注册网站域名"},
        {"frm图像编辑", "图像编辑"},
        {"frmMyUploadFiles", "我的图片空间"},
    };
    // Names and captions hold Chinese characters, so both are decoded as UTF-8 here.
    for (const auto& w : later)
        Forms::registerPlaceholder(QString::fromUtf8(w.name), QString::fromUtf8(w.caption));

    SetNetworkErrorHook([] { Forms::showModal(QStringLiteral("frmNetError")); });
}
