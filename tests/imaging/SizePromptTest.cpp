// The picture-size prompts and the foreground advice, opened modally as their
// openers open them, played through their real buttons.
#include "imaging/ImagingForms.h"
#include "imaging/SizePrompt.h"
#include "imaging/frm图像剪裁.h"
#include "imaging/frm更换前景图提示.h"
#include "platform/forms/ImageControl.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Each test starts with freshly registered forms, a demo user and that user's temp folder. The
// tests put a hook in place of the user: showModal hands each window to the hook, which clicks its
// buttons, and the test then reads what the window left in the shared arguments, the settings and
// the modal history.
class PromptTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // The forms and the modal history are reached through static calls and outlive a single
        // test, so they are reset here before registering and again in TearDown.
        Forms::resetForTests();
        RegisterImagingForms();
        CurrentUser = QStringLiteral("demo");
        UserDataPath = dataPath(QStringLiteral("UserData/demo"));
        // The crop window is expected to write picview2.jpg into this folder, so it has to exist
        // beforehand.
        ASSERT_TRUE(QDir().mkpath(UserDataPath + QStringLiteral("/temp")));
        Forms::clearModalHistory();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        DataRootTest::TearDown();
    }
    // Sends a real press and release to the middle of the widget, so the button's own signal path
    // runs instead of a handler being called directly.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
};

// CloseBox closes the window without pressing either of its buttons.
enum class Button { SelectFirst, SelectSecond, Cancel, CloseBox };

}  // namespace

TEST_F(PromptTest, SizePromptsCropOnlyWhenTheirChoiceSaysSo)
{
    // Ends with an open bracket; the size and then `rest` follow, giving "[600×300(像素)]".
    const QString larger = QStringLiteral("您所选的图片的尺寸大于当前设置区域的尺寸[");
    const QString rest = QStringLiteral("(像素)]，请您选择以下的处理方式：");
    const struct {
        const char* prompt;
        QString message;
        // With this set both choices lead to cropping, and the first one also changes the frame to
        // 500 by 500.
        bool itemPicture;
        // With this set the second choice, which does not crop, leaves "2" in CutPicArgs[6].
        bool marksSecond;
    } prompts[] = {
        {"frm背景图片设置", QStringLiteral("您所选的图片的尺寸大小与当前设置区域的尺寸[950×150") + rest, false, false},
        {"frm前景图片设置", larger + QStringLiteral("950×150") + rest, false, false},
        {"frm图片尺寸设置", larger + QStringLiteral("600×300") + rest, false, true},
        {"frm宝贝图片尺寸设置", larger + QStringLiteral("600×300") + rest, true, false},
    };
    const QString fileInside = UserDataPath + QStringLiteral("/temp/picview2.jpg");
    for (const auto& p : prompts) {
        for (Button button : {Button::SelectFirst, Button::SelectSecond, Button::Cancel, Button::CloseBox}) {
            SCOPED_TRACE(testing::Message() << p.prompt << " button " << int(button));
            Forms::clearModalHistory();
            // Removed each round, so that finding the file later proves this round's crop wrote
            // it.
            QFile::remove(fileInside);
            // The two sizes differ on purpose: 950×150 here and 600×300 in CutPicArgs below. The
            // message then shows which of them a prompt reads.
            DialogParams = QStringList{QString(), QStringLiteral("950"), QStringLiteral("150")};
            // Element 6 is not filled below; it is expected to stay empty unless a prompt marks
            // it.
            ReDimArgs(CutPicArgs, 7);
            CutPicArgs[0] = QStringLiteral("12");
            CutPicArgs[1] = QStringLiteral("0");
            CutPicArgs[2] = QStringLiteral("600");
            CutPicArgs[3] = QStringLiteral("300");
            // This test never creates none.bmp, yet a confirmed crop still has to produce
            // fileInside.
            CutPicArgs[4] = UserDataPath + QStringLiteral("/none.bmp");
            CutPicArgs[5] = fileInside;

            // A QPointer turns null when its form is destroyed, so the check during the crop works
            // whether the prompt was hidden or already deleted.
            QPointer<Form> prompt;
            QSize frame;
            bool promptHiddenDuringCrop = false;
            // One hook serves both windows. The crop window is recognised first and confirmed at
            // once; any other form has to be a size prompt.
            Forms::setModalHook([&](Form& form) {
                if (auto* crop = dynamic_cast<frm图像剪裁*>(&form)) {
                    promptHiddenDuringCrop = !prompt || !prompt->isVisible();
                    // Read before the click, since confirming may close and destroy the crop
                    // window.
                    frame = crop->shaCut->size();
                    click(crop->cmdOK);
                    return 1;
                }
                auto* size = dynamic_cast<SizePrompt*>(&form);
                EXPECT_NE(size, nullptr);
                // ASSERT macros cannot be used in a lambda that returns a value, so a wrong form
                // is reported above and left here by hand.
                if (!size)
                    return 0;
                prompt = size;
                // Without this the prompt would never be visible, and the check that it is hidden
                // during the crop would pass without proving anything.
                size->show();
                EXPECT_EQ(size->Label1->text(), p.message);
                EXPECT_EQ(size->labNote->text(), QStringLiteral("[注：本设置仅适用于 .jpg 和 .bmp 格式的图片]"));
                EXPECT_TRUE(size->firstChoice->isChecked());
                switch (button) {
                case Button::SelectFirst:
                    click(size->cmdSelect);
                    break;
                case Button::SelectSecond:
                    // A radio button reacts only within its indicator and text, so the middle of a
                    // wide one may miss. Six pixels from the left lands on the indicator.
                    QTest::mouseClick(size->secondChoice, Qt::LeftButton, {},
                                      QPoint(6, size->secondChoice->height() / 2));
                    EXPECT_TRUE(size->secondChoice->isChecked());
                    click(size->cmdSelect);
                    break;
                case Button::Cancel:
                    click(size->cmdCancel);
                    break;
                case Button::CloseBox:
                    size->close();
                    break;
                }
                return 0;
            });
            Forms::showModal(QString::fromUtf8(p.prompt));
            // The hook refers to this round's local variables and must be gone before they are.
            Forms::setModalHook({});

            const bool select = button == Button::SelectFirst || button == Button::SelectSecond;
            // The first choice crops in each prompt, the second only for the item picture. For
            // frm图片尺寸设置 with SelectSecond this is false, so CutPicArgs[1] stays "0" while
            // CutPicArgs[6] becomes "2".
            const bool crops = select && (button == Button::SelectFirst || p.itemPicture);
            QStringList history{QString::fromUtf8(p.prompt)};
            if (crops)
                history << QStringLiteral("frm图像剪裁");
            // Compares the whole list, so an additional window or a different order fails too.
            EXPECT_EQ(Forms::modalHistory(), history);
            EXPECT_FALSE(Forms::isLoaded(QString::fromUtf8(p.prompt)));
            EXPECT_EQ(CutPicArgs[1], crops ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_EQ(QFile::exists(fileInside), crops);
            // Only this combination overwrites the requested 600×300; in the other rounds elements
            // 2 and 3 must come back untouched.
            const bool to500 = p.itemPicture && button == Button::SelectFirst;
            EXPECT_EQ(CutPicArgs[2], to500 ? QStringLiteral("500") : QStringLiteral("600"));
            EXPECT_EQ(CutPicArgs[3], to500 ? QStringLiteral("500") : QStringLiteral("300"));
            EXPECT_EQ(CutPicArgs[6],
                      p.marksSecond && button == Button::SelectSecond ? QStringLiteral("2") : QString());
            if (crops) {
                EXPECT_TRUE(promptHiddenDuringCrop);
                EXPECT_EQ(frame, to500 ? QSize(500, 500) : QSize(600, 300));
            }
        }
    }
}

TEST_F(PromptTest, PromptTextsAndChoicesAreTheirOwn)
{
    const struct {
        const char* prompt;
        const char* caption;
        const char* first;
        const char* second;
    } rows[] = {
        {"frm背景图片设置", "背景图片设置", "Opt1", "Option2"},
        {"frm前景图片设置", "图片设置", "Opt1", "Option2"},
        {"frm图片尺寸设置", "图片设置", "Opt1", "Option2"},
        {"frm宝贝图片尺寸设置", "宝贝图片设置", "Opt0", "Opt1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.prompt);
        Form* form = Forms::load(QString::fromUtf8(r.prompt));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(r.caption));
        // Opt1 is the first choice in three prompts but the second in frm宝贝图片尺寸设置, so the names
        // come from the table.
        auto* first = form->control<QRadioButton>(QString::fromUtf8(r.first));
        auto* second = form->control<QRadioButton>(QString::fromUtf8(r.second));
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->text().contains(QStringLiteral("按图像比例缩小并剪裁")));
        EXPECT_EQ(form->control<QPushButton>(QStringLiteral("cmdSelect"))->text(), QStringLiteral("&Y.确 定"));
        EXPECT_EQ(form->control<QPushButton>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("&C.取 消"));
        Forms::unload(QString::fromUtf8(r.prompt));
    }
    // The loop has unloaded this form, so it has to be loaded again here.
    auto* item = Forms::get<SizePrompt>(QStringLiteral("frm宝贝图片尺寸设置"));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->labItemNote, nullptr);
    EXPECT_EQ(item->labItemNote->text(),
              QStringLiteral("500×500的图像占用空间小,在网上打开速度快,尺寸大小适合宝贝展示,推荐使用。"));
}

TEST_F(PromptTest, ForegroundAdviceRemembersATickedBoxOnlyWithAButton)
{
    enum class Press { Continue, Abandon, CloseBox };
    const struct {
        bool ticked;
        Press press;
        // Expected value of user setting 39: "1" only when the box was ticked and one of the two
        // buttons was pressed. Ticking and then using the close box stores nothing.
        const char* setting;
        // Expected DialogResult: 99 for continuing, and the 0 set beforehand in the other cases,
        // even when abandoning stores the tick.
        int result;
    } cases[] = {
        {false, Press::Continue, "", 99}, {true, Press::Continue, "1", 99}, {false, Press::Abandon, "", 0},
        {true, Press::Abandon, "1", 0},   {false, Press::CloseBox, "", 0},  {true, Press::CloseBox, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ticked << " " << int(c.press));
        // Both results are reset each round; otherwise a "1" or 99 from the case before could pass
        // for this one's.
        SetUserSetting(39, QString());
        DialogResult = 0;
        Forms::setModalHook([&](Form& form) {
            auto* advice = dynamic_cast<frm更换前景图提示*>(&form);
            EXPECT_NE(advice, nullptr);
            if (!advice)
                return 0;
            advice->show();
            // The box must start unticked, as a single click toggles it.
            EXPECT_FALSE(advice->chkIKnow->isChecked());
            EXPECT_EQ(advice->windowTitle(), QStringLiteral("更换前景图提示"));
            EXPECT_EQ(advice->Label1.size(), 6);
            EXPECT_EQ(advice->Label1.at(0)->text(),
                      QStringLiteral("您正在进行更换前景图的操作，在操作之前请先参考下面的建议："));
            EXPECT_TRUE(advice->Label1.at(5)->font().bold());
            if (c.ticked)
                click(advice->chkIKnow);
            switch (c.press) {
            case Press::Continue:
                click(advice->cmdContinue);
                break;
            case Press::Abandon:
                click(advice->Command1);
                break;
            case Press::CloseBox:
                advice->close();
                break;
            }
            return 0;
        });
        Forms::showModal(QStringLiteral("frm更换前景图提示"));
        Forms::setModalHook({});
        EXPECT_EQ(GetUserSetting(39), QString::fromUtf8(c.setting));
        EXPECT_EQ(DialogResult, c.result);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm更换前景图提示")));
    }
}
