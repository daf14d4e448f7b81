#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "TestSupport.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/Program.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"

namespace {

// A window with a button that hides it, a close guard and a control array.
class frmProbe : public Form {
    Q_OBJECT
public:
    frmProbe() : Form(QStringLiteral("frmProbe")), labItem(QStringLiteral("labItem"), this)
    {
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        connect(cmdOK, &QPushButton::clicked, this, [this] { Hide(); });
        labItem.onLoad([this](ClickLabel* w, int i) {
            connect(w, &ClickLabel::clicked, this, [this, i] { clicked << i; });
        });
    }
    void Form_Load() override
    {
        ++loads;
        if (failLoad)
            throw std::runtime_error("load failed");
        labItem.load(0);
        labItem.load(2);
    }
    bool Form_QueryUnload() override { return allowClose; }

    static inline int loads = 0;
    static inline bool failLoad = false;
    bool allowClose = true;
    QPushButton* cmdOK;
    ControlArray<ClickLabel> labItem;
    QList<int> clicked;
};

class FormsTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        Forms::resetForTests();
        Forms::registerForm("frmProbe", [] { return new frmProbe; });
        frmProbe::loads = 0;
        frmProbe::failLoad = false;
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DataRootTest::TearDown();
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(FormsTest, DefaultInstanceLoadsOnceAndUnloadDestroysIt)
{
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    auto* f = Forms::get<frmProbe>("frmProbe");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Forms::load("frmProbe"), f);
    EXPECT_EQ(frmProbe::loads, 1);
    EXPECT_EQ(f->formName(), "frmProbe");

    QPointer<Form> guard(f);
    Forms::unload("frmProbe");
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    flushDeletes();
    EXPECT_TRUE(guard.isNull());

    // The next use makes a fresh instance and loads it again.
    EXPECT_NE(Forms::load("frmProbe"), nullptr);
    EXPECT_EQ(frmProbe::loads, 2);
    EXPECT_EQ(Forms::load("frmNoSuchWindow"), nullptr);
}

TEST_F(FormsTest, FailingLoadReachesCallerAndLeavesNothingLoaded)
{
    frmProbe::failLoad = true;
    EXPECT_THROW(Forms::load("frmProbe"), std::runtime_error);
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
    frmProbe::failLoad = false;
    EXPECT_NE(Forms::load("frmProbe"), nullptr);
}

TEST_F(FormsTest, PlaceholderNeverReplacesARealWindow)
{
    Forms::registerPlaceholder("frmLater", "以后的窗口");
    EXPECT_TRUE(Forms::isPlaceholder("frmLater"));
    Form* p = Forms::load("frmLater");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "以后的窗口");
    EXPECT_EQ(p->formName(), "frmLater");

    // Real before placeholder and placeholder before real end the same way.
    Forms::registerPlaceholder("frmProbe", "x");
    EXPECT_FALSE(Forms::isPlaceholder("frmProbe"));
    Forms::registerForm("frmLater", [] { return new frmProbe; });
    EXPECT_FALSE(Forms::isPlaceholder("frmLater"));
}

TEST_F(FormsTest, FindsControlsOfLoadedFormsOnly)
{
    EXPECT_EQ(Forms::find("frmProbe", "cmdOK"), nullptr);
    Forms::load("frmProbe");
    EXPECT_NE(Forms::find<QPushButton>("frmProbe", "cmdOK"), nullptr);
    EXPECT_NE(Forms::find("frmProbe", "labItem(2)"), nullptr);
    EXPECT_EQ(Forms::find("frmProbe", "labItem(1)"), nullptr);
    EXPECT_EQ(Forms::find("frmProbe", "cmdMissing"), nullptr);
}

TEST_F(FormsTest, ModalHookDrivesTheWindowAndHistoryRecordsIt)
{
    Forms::setModalHook([](Form& f) {
        EXPECT_TRUE(Forms::isLoaded(f.formName()));
        f.control<QPushButton>("cmdOK")->click();
        return 7;
    });
    EXPECT_EQ(Forms::showModal("frmProbe"), 7);
    EXPECT_EQ(Forms::modalHistory(), QStringList{"frmProbe"});
    // Hide keeps the form loaded.
    EXPECT_TRUE(Forms::isLoaded("frmProbe"));
}

TEST_F(FormsTest, RealModalLoopEndsOnHideAndOnUnload)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    QTimer::singleShot(0, f, [f] { f->cmdOK->click(); });
    f->exec();
    EXPECT_TRUE(Forms::isLoaded("frmProbe"));

    QTimer::singleShot(0, f, [f] { f->Unload(); });
    Forms::showModal("frmProbe");
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
}

TEST_F(FormsTest, ClosingAsksQueryUnloadFirst)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    f->show();
    f->allowClose = false;
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(Forms::isLoaded("frmProbe"));
    f->allowClose = true;
    f->reject();  // Esc goes the same way as the title bar
    EXPECT_FALSE(Forms::isLoaded("frmProbe"));
}

TEST_F(FormsTest, ControlArrayDispatchesByIndexAndUnloads)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    EXPECT_EQ(f->labItem.indices(), (QList<int>{0, 2}));
    f->labItem.load(5)->click();  // elements loaded later get the handlers too
    f->labItem[2]->click();
    EXPECT_EQ(f->clicked, (QList<int>{5, 2}));
    f->labItem.unload(0);
    EXPECT_FALSE(f->labItem.contains(0));
    EXPECT_EQ(f->labItem.count(), 2);
    EXPECT_EQ(f->labItem.load(2), f->labItem[2]);
}

TEST(TwipsTest, ConvertsAtFifteenToAPixel)
{
    const struct {
        int twips, pixels;
    } cases[] = {{15240, 1016}, {0, 0}, {-30, -2}, {-15, -1}, {7, 0}, {8, 1}, {22, 1}, {23, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Twips::toPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(Twips::fromPixels(1024), 15360);
}

TEST_F(FormsTest, TwipsGeometryRoundTrips)
{
    auto* f = Forms::get<frmProbe>("frmProbe");
    Form::placeTwips(f->cmdOK, 4230, 1965, 6060, 900);
    EXPECT_EQ(f->cmdOK->geometry(), QRect(282, 131, 404, 60));
    EXPECT_EQ(Form::leftTwips(f->cmdOK), 4230);
    EXPECT_EQ(Form::widthTwips(f->cmdOK), 6060);
}

TEST_F(FormsTest, TipPanelRemembersOnlyWhenTicked)
{
    QMap<int, QString> settings;
    QWidget host;
    TipPanel tip(&host, [&](int n) { return settings.value(n); },
                 [&](int n, const QString& v) { settings[n] = v; return true; });
    EXPECT_TRUE(tip.showTip(6, "第一条提示"));
    EXPECT_EQ(tip.labMsgSN()->text(), "6");
    EXPECT_EQ(tip.labOpeMsg()->text(), "第一条提示");
    tip.cmdClosOpeMsg()->click();  // closed without the tick: shown again next time
    EXPECT_FALSE(tip.isVisibleTo(&host));
    EXPECT_FALSE(settings.contains(6));

    EXPECT_TRUE(tip.showTip(6, "第一条提示"));
    tip.chkIKnowOpe()->setChecked(true);
    tip.cmdClosOpeMsg()->click();
    EXPECT_EQ(settings.value(6), "1");
    EXPECT_FALSE(tip.showTip(6, "第一条提示"));

    // The same panel then serves another tip of the window, unticked again.
    EXPECT_TRUE(tip.showTip(14, "第二条提示"));
    EXPECT_FALSE(tip.chkIKnowOpe()->isChecked());
    tip.chkIKnowOpe()->setChecked(true);
    tip.cmdClosOpeMsg()->click();
    EXPECT_EQ(settings.value(14), "1");
}

TEST_F(FormsTest, BoxesAnswerFromTheQueueAndRecordWhatWasAsked)
{
    InputBox::clear();
    InputBox::queueAnswer("新相册");
    InputBox::queueCancel();
    bool ok = false;
    EXPECT_EQ(InputBox::ask("相册名称：", "提示", "默认", &ok), "新相册");
    EXPECT_TRUE(ok);
    EXPECT_EQ(InputBox::ask("again"), "");
    EXPECT_EQ(InputBox::ask("third", "", "默认", &ok), "默认");  // nothing queued: the default is confirmed
    ASSERT_EQ(InputBox::asked().size(), 3);
    EXPECT_EQ(InputBox::asked()[0].defaultText, "默认");

    FileDialog::clear();
    FileDialog::queueAnswer("/tmp/a.jpg");
    EXPECT_EQ(FileDialog::getOpenFileName({"打开", "图片|*.jpg;*.gif"}), "/tmp/a.jpg");
    EXPECT_EQ(FileDialog::getSaveFileName({"保存"}), "");  // nothing queued: cancelled
    ASSERT_EQ(FileDialog::requests().size(), 2);
    EXPECT_EQ(FileDialog::requests()[1].kind, FileDialog::Request::Save);

    ColorDialog::clear();
    int color = 0x123456;
    ColorDialog::queueAnswer(255 + 256 * 128);
    EXPECT_TRUE(ColorDialog::pick(&color));
    EXPECT_EQ(color, 255 + 256 * 128);
    EXPECT_FALSE(ColorDialog::pick(&color));
    EXPECT_EQ(color, 255 + 256 * 128);
    EXPECT_EQ(ColorDialog::requests(), (QList<int>{0x123456, 255 + 256 * 128}));
}

TEST(FileDialogTest, FilterPairsBecomeQtFilters)
{
    EXPECT_EQ(FileDialog::qtFilter("图片文件|*.jpg;*.gif|所有文件(*.*)|*.*"),
              "图片文件 (*.jpg *.gif);;所有文件(*.*) (*.*)");
    EXPECT_EQ(FileDialog::qtFilter(""), "");
    EXPECT_EQ(FileDialog::qtFilter("odd"), "");
}

TEST(ProgramTest, EndIsOnlyRecordedInTestMode)
{
    Program::resetForTests();
    bool ran = false;
    Program::atEnd([&] { ran = true; });
    Program::end(3);
    EXPECT_TRUE(Program::endRequested());
    EXPECT_EQ(Program::exitCode(), 3);
    EXPECT_FALSE(ran);
    Program::resetForTests();
    EXPECT_FALSE(Program::endRequested());
}

}  // namespace

#include "FormsTest.moc"
