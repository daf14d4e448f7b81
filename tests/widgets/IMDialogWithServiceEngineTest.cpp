// The instant-messenger dialog with the real web engine: confirming lays the
// codes out as a page shows them and tells the member which ones are larger
// than a button's box, with their sizes.

#include "PicWidgetFixture.h"
#include "ScriptedHttpServer.h"
#include "TestSupport.h"
#include "store/ImCodeFilter.h"
#include "widgets/frmIMSet.h"

namespace {

class IMDialogEngineTest : public PicWidgetServiceTest {
protected:
    void SetUp() override
    {
        PicWidgetServiceTest::SetUp();
        WebView::setBackend(WebView::Backend::Engine);
    }
    void TearDown() override
    {
        PicWidgetServiceTest::TearDown();
        WebView::setBackend(WebView::Backend::Headless);
    }
};


TEST_F(IMDialogEngineTest, OkTellsWhichCodesShowLargerThanAButtonsBox)
{
    const QByteArray button = PngBytes(QSize(77, 22));
    const QByteArray large = PngBytes(QSize(150, 60));
    ScriptedHttpServer server([&](const ScriptedHttpServer::Request& r, ScriptedHttpServer::Connection& c) {
        c.reply(200, r.path.contains("large") ? large : button, "Content-Type: image/png\r\n");
    });
    const QString at = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    const QStringList slots{
        QStringLiteral("<a href=\"tencent://message/?uin=1\"><img src=\"") + at + QStringLiteral("qq.png\" /></a>"),
        QStringLiteral("<a href=\"tencent://message/?uin=2\"><img src=\"") + at + QStringLiteral("large.png\" /></a>"),
        QStringLiteral("<img src=\"") + at + QStringLiteral("qq.png\" /><br />") + QStringLiteral("<b>售前咨询</b>"),
    };
    QString codes = slots.join(QStringLiteral("{,}")) + QStringLiteral("{,}");
    for (int i = 3; i < frmIMSet::kSlots; ++i)
        codes += QStringLiteral("{,}");
    MsgBox::clear();
    ReDimArgs(DialogArgs, 3);
    DialogArgs[0] = QString();
    DialogArgs[1] = codes;
    formScript = [](Form& f) {
        auto* d = dynamic_cast<frmIMSet*>(&f);
        ASSERT_NE(d, nullptr);
        d->cmdOK->click();
    };
    Forms::showModal(QStringLiteral("frmIMSet"));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    const QString told = MsgBox::last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("第 2 在线聊天工具的即时通讯代码显示出来有 150 × 60 像素"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("%1 × %2 像素之内").arg(kImCodeBoxWidth).arg(kImCodeBoxHeight)));
    EXPECT_FALSE(told.contains(QStringLiteral("第 1 "))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("第 3 "))) << told.toStdString();
    EXPECT_FALSE(Forms::isLoaded("frmIMSet"));
    EXPECT_EQ(DialogArgs.at(1), codes);  // the codes themselves go to the template as written
}

}  // namespace
