// The branch dialog with the real web engine: the apply lays the messenger
// codes out in the panel's box and tells, with the success, which branch's
// code shows larger than the box and how large.

#include "GoodsDialogsFixture.h"
#include "PictureServer.h"

namespace {

class BranchDialogEngineTest : public BranchDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BranchDialogTest::SetUp());
        WebView::setBackend(WebView::Backend::Engine);
    }
    void TearDown() override
    {
        WebView::setBackend(WebView::Backend::Headless);
        BranchDialogTest::TearDown();
    }
};

TEST_F(BranchDialogEngineTest, TheSuccessTellsWhichCodeShowsLargerThanItsBox)
{
    PictureServer server;
    auto* f = openBranches();
    ASSERT_NE(f, nullptr);
    f->txtIMCode[0]->setPlainText(QStringLiteral("<a href=\"http://chata.example.test/message?uin=1\"><img src=\"") +
                                  server.address("chat.png") +
                                  QStringLiteral("\" /></a><br /><font size=\"2\">客服小美</font>"));
    f->txtIMCode[3]->setPlainText(QStringLiteral("<img src=\"") + server.address("160x90.png") + QStringLiteral("\" />"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    ASSERT_EQ(messages().size(), 1);
    const QString told = messages().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("分店信息成功应用到网站中！"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("四分店的即时通讯代码显示出来有 160 × 90 像素"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("%1 × %2 像素").arg(kImCodeBoxWidth).arg(kImCodeBoxHeight)));
    EXPECT_FALSE(told.contains(QStringLiteral("一分店"))) << told.toStdString();
    EXPECT_EQ(DialogResult, 99);
}

}  // namespace
