/*
 * Opens two notice windows and checks how the local address is chosen. The window tests run on the
 * shell fixture: they load a form by name through Forms, read its controls and close it with a
 * button click. The address tests need no fixture and call the functions directly.
 */
#include <QLabel>
#include <QPushButton>

#include "ShellFixture.h"
#include "shell/LocalIP.h"
#include "shell/frmNetError.h"
#include "store/ServiceCall.h"

namespace {

using NoticeWindowsTest = ShellTest;

TEST_F(NoticeWindowsTest, NetworkErrorWindowListsTheCausesAndCloses)
{
    ShowNetworkError();  // the hook the shell installs
    ASSERT_EQ(modalSeen, QStringList{"frmNetError"});
    auto* f = qobject_cast<frmNetError*>(Forms::loaded("frmNetError"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "提示");
    EXPECT_EQ(f->Label1.count(), 9);
    EXPECT_EQ(f->Label1[0]->text(), "遇到错误！");
    EXPECT_EQ(f->Label1[6]->text(), "4、当前版本暂不支持Vista及Windows7系统。");
    EXPECT_EQ(f->Label1[8]->text(), "则建议您重新启动电脑后再试一试。");
    f->cmdClose->click();
    EXPECT_FALSE(Forms::isLoaded("frmNetError"));
}

TEST_F(NoticeWindowsTest, NoticeWindowShowsTheLoginWindowsAddress)
{
    // The login window must be loaded and its label filled first, because the notice window
    // navigates to the address in that label when it loads.
    Forms::load("frmLogin");
    control<QLabel>("frmLogin", "labSysInfoURL")->setText("http://home.velmora.localhost:8710/notice/1.html");
    Forms::load("frmSysInfo");
    EXPECT_EQ(web("frmSysInfo", "webSysInfo")->location(), "http://home.velmora.localhost:8710/notice/1.html");
    EXPECT_EQ(Forms::loaded("frmSysInfo")->windowTitle(), "系统信息 ");
    control<QPushButton>("frmSysInfo", "cmdOK")->click();
    EXPECT_FALSE(Forms::isLoaded("frmSysInfo"));
}

TEST(LocalIPTest, FirstAdapterWithAnAddressDecides)
{
    EXPECT_EQ(PickLocalIP({}), "");
    EXPECT_EQ(PickLocalIP({"0.0.0.0", "192.168.1.5"}), "");
    EXPECT_EQ(PickLocalIP({"10.0.0.2", "192.168.1.5"}), "10.0.0.2");
    EXPECT_EQ(PickLocalIP({"", "192.168.1.5"}), "192.168.1.5");
    // Whatever this machine has, the answer is an address or empty, never loopback.
    const QString ip = GetLocalIP();
    EXPECT_FALSE(ip.startsWith("127."));
}

}  // namespace
