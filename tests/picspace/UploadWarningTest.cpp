// The upload warning: shown while its road's setting is empty, the ticked box
// stopping it for that road only, the frame's close storing nothing, and the
// road kept without loading the website builder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "picspace/PicspaceForms.h"
#include "picspace/UploadWarning.h"
#include "picspace/frm上传截屏提示.h"
#include "platform/forms/Form.h"
#include "platform/system/Paths.h"
#include "store/MemberContext.h"
#include "store/Settings.h"
#include "support/UploadFixtures.h"

using namespace uploadfixtures;

namespace {

// Runs the warning without a real modal loop: the hook set in SetUp counts each prompt, notes the
// road it was shown for and lets `answer` play the member. A test sets `answer`, calls
// ShowUploadWarningIfDue, then compares `shown` with the user settings the prompt did or did not
// write.
class UploadWarningTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath);
        CreateUserSettings();
        Forms::resetForTests();
        RegisterPicspaceForms();
        RegisterUploadFixtures();
        // Forms that are a ModalFixture run their own part and never get here, so only the
        // remaining windows reach this lambda.
        InstallUploadModalHook([this](Form& form) {
            if (form.formName() == kPrompt) {
                ++shown;
                // Read while the prompt is still up, before the answer can close it.
                roadsSeen << UploadWarningRoad();
                if (answer)
                    answer(*dynamic_cast<frm上传截屏提示*>(&form));
            }
            return 0;
        });
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DataRootTest::TearDown();
    }

    // The box is ticked first because confirming is what stores the setting. Static, so it serves
    // both as an `answer` and as a direct call on a prompt loaded by hand.
    static void tickAndConfirm(frm上传截屏提示& prompt)
    {
        QTest::mouseClick(prompt.chkIKnow, Qt::LeftButton);
        QTest::mouseClick(prompt.cmdYes, Qt::LeftButton);
    }

    // Starts at 0 for each test, since gtest builds a new fixture object every time.
    int shown = 0;
    QStringList roadsSeen;
    std::function<void(frm上传截屏提示&)> answer;
};

TEST_F(UploadWarningTest, ATickedBoxStopsThePromptForItsRoadOnly)
{
    answer = tickAndConfirm;
    ShowUploadWarningIfDue(kBatchUploadRoad);
    EXPECT_EQ(shown, 1);
    // The batch road is "2" and keeps its answer in setting 36; the replace road is "3" and uses
    // 37.
    EXPECT_EQ(GetUserSetting(36), QStringLiteral("1"));
    EXPECT_EQ(GetUserSetting(37), QString());
    EXPECT_FALSE(Forms::isLoaded(kPrompt));

    ShowUploadWarningIfDue(kBatchUploadRoad);
    EXPECT_EQ(shown, 1);

    ShowUploadWarningIfDue(kReplaceUploadRoad);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(GetUserSetting(37), QStringLiteral("1"));
    // Two entries for three calls: the repeated batch call never reached the hook.
    EXPECT_EQ(roadsSeen, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // Nothing loaded the builder to hand the road over.
    EXPECT_FALSE(Forms::isLoaded(kBuilder));
}

TEST_F(UploadWarningTest, ConfirmingWithoutTheBoxOrClosingByTheFrameStoresNothing)
{
    struct Case {
        const char* how;
        std::function<void(frm上传截屏提示&)> answer;
    };
    const Case cases[] = {
        {"confirmed without the box", [](frm上传截屏提示& p) { QTest::mouseClick(p.cmdYes, Qt::LeftButton); }},
        {"closed by the frame with the box ticked",
         [](frm上传截屏提示& p) {
             p.chkIKnow->setChecked(true);
             p.close();
         }},
    };
    // The cases share one road and one data root, so the second prompt appears only if the first
    // case left setting 37 empty.
    for (const Case& c : cases) {
        answer = c.answer;
        const int before = shown;
        ShowUploadWarningIfDue(kReplaceUploadRoad);
        EXPECT_EQ(shown, before + 1) << c.how;
        EXPECT_EQ(GetUserSetting(37), QString()) << c.how;
        EXPECT_FALSE(Forms::isLoaded(kPrompt)) << c.how;
    }
    // Two cases plus this call make 3: the warning is still due after both. `answer` is still the
    // frame close of the last case.
    ShowUploadWarningIfDue(kReplaceUploadRoad);
    EXPECT_EQ(shown, 3);
}

TEST_F(UploadWarningTest, TheRoadShowsInTheBuilderLabelWhileTheBuilderIsLoaded)
{
    auto* builder = dynamic_cast<BuilderFixture*>(Forms::load(kBuilder));
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->text("labUploadJM"), QStringLiteral("0"));
    answer = tickAndConfirm;
    ShowUploadWarningIfDue(kReplaceUploadRoad);
    EXPECT_EQ(builder->text("labUploadJM"), QStringLiteral("3"));
    EXPECT_EQ(GetUserSetting(37), QStringLiteral("1"));

    // The builder's own label decides which setting the prompt stores.
    builder->setText("labUploadJM", QStringLiteral("2"));
    // Loaded directly, not shown modally, so the hook and `answer` stay out of it. Setting 37 is
    // already "1" from the road before, so 36 turning "1" shows that the label's "2" was followed.
    auto* prompt = dynamic_cast<frm上传截屏提示*>(Forms::load(kPrompt));
    ASSERT_NE(prompt, nullptr);
    tickAndConfirm(*prompt);
    EXPECT_EQ(GetUserSetting(36), QStringLiteral("1"));
}

TEST_F(UploadWarningTest, ThePromptReadsAsOneParagraph)
{
    auto* prompt = dynamic_cast<frm上传截屏提示*>(Forms::load(kPrompt));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("提示"));
    QString text;
    // The paragraph is spread over five labels, joined here in index order.
    for (int i = 0; i < 5; ++i)
        text += prompt->Label2[i]->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("在上传的过程中，请务必保持上传界面置于屏幕的最前端")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("不要在屏幕上显示其它程序的运行界面。")));
    EXPECT_FALSE(prompt->chkIKnow->isChecked());
    EXPECT_EQ(prompt->cmdYes->text(), QStringLiteral("&Y.确 定"));
}

}  // namespace
