// The instant-messenger dialog with the real web engine: confirming lays the
// codes out as a page shows them and tells the member which ones are larger
// than a button's box, with their sizes.
#include "PicWidgetFixture.h"
#include "PictureServer.h"
#include "store/ImCodeFilter.h"
#include "widgets/frmIMSet.h"

namespace {

using IMDialogEngineTest = PicWidgetEngineServiceTest;

TEST_F(IMDialogEngineTest, OkTellsWhichCodesShowLargerThanAButtonsBox)
{
    PictureServer server;
    const QStringList slots{
        QStringLiteral("<a href=\"http://chata.example.test/message?uin=1\"><img src=\"") + server.address("chat.png") +
            QStringLiteral("\" /></a>"),
        QStringLiteral("<a href=\"http://chata.example.test/message?uin=2\"><img src=\"") + server.address("150x60.png") +
            QStringLiteral("\" /></a>"),
        QStringLiteral("<img src=\"") + server.address("chat.png") + QStringLiteral("\" /><br /><b>售前咨询</b>"),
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
