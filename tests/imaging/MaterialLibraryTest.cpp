// The material library with the headless web view: its layout, and how a
// foreground's size block reaches the area designer's controls when some of
// its values cannot be used.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>

#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "imaging/frm素材.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/HeadlessWebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

const QString kArea = QStringLiteral("frm图片设置");

// Takes the place of the area designer with bare controls. They are found by object name, so the
// names here must match the lookups exactly. Their parent, the form, deletes them.
class AreaFixture : public Form {
public:
    AreaFixture() : Form(kArea)
    {
        for (const char* label : {"labSCURL", "labBJFlag", "labQJFlag", "labURLFlag"})
            (new QLabel(this))->setObjectName(QString::fromLatin1(label));
        for (const char* box : {"txtQJW", "txtQJH"})
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(box));
        auto* sp = new QComboBox(this);
        sp->setObjectName(QStringLiteral("cobQJSP"));
        // The order matters: the size block's third value is an index into this list, its fourth
        // one into the list below. "300,200,1,2," therefore selects 左对齐 and 底端, while 0 would be
        // 居中 in both.
        sp->addItems({QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
        auto* cz = new QComboBox(this);
        cz->setObjectName(QStringLiteral("cobQJCZ"));
        cz->addItems({QStringLiteral("居中"), QStringLiteral("顶端"), QStringLiteral("底端")});
    }
};

// Loads the opener with a page address and flag before each test, so that a test only has to load
// the library itself. The previous web backend is kept and put back afterwards, since the setting
// outlives a single test.
class MaterialLibraryTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        m_backend = WebView::backend();
        // Comes before any form is loaded, because the tests cast the library's webSC to
        // HeadlessWebView.
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterImagingForms();
        Forms::registerForm(kArea, [] { return new AreaFixture; });
        area = Forms::load(kArea);
        area->control<QLabel>(QStringLiteral("labSCURL"))->setText(QStringLiteral("http://pages.localhost/shop/sc01/qj3.aspx"));
        // With 1 the choice counts as a foreground: its address goes to DialogParams[4] and
        // labQJFlag is marked.
        area->control<QLabel>(QStringLiteral("labURLFlag"))->setText(QStringLiteral("1"));
        // Id 0 goes with the area designer as the opener.
        PicEditorId = 0;
        ReDimArgs(DialogParams, 7);
        // The area's own size. It differs from the markers in items 5 and 6, so a skipped value
        // that was wrongly replaced by the area's size would show.
        DialogParams[1] = QStringLiteral("480");
        DialogParams[2] = QStringLiteral("260");
        DialogParams[5] = QStringLiteral("old w");
        DialogParams[6] = QStringLiteral("old h");
    }
    void TearDown() override
    {
        Forms::resetForTests();
        Forms::unregisterForm(kArea);
        WebView::setBackend(m_backend);
        DataRootTest::TearDown();
    }
    // Reads a line edit or, failing that, a combo box. The name must belong to one of the two, as
    // the second lookup is not checked for null.
    QString text(const char* name) const
    {
        if (auto* b = area->control<QLineEdit>(QString::fromLatin1(name)))
            return b->text();
        return area->control<QComboBox>(QString::fromLatin1(name))->currentText();
    }

    Form* area = nullptr;

private:
    WebView::Backend m_backend = WebView::Backend::Headless;
};

// Feeds one size block per round through the page text and checks that a bad value leaves its own
// target alone while the others still arrive.
TEST_F(MaterialLibraryTest, UnusableSizeValuesAreSkippedOneByOne)
{
    // In the last row 120 is taken, -5 leaves the height marker, x leaves the first list at 居中,
    // and 1 selects 顶端.
    const struct {
        const char* block;
        const char* item5;
        const char* item6;
        const char* horizontal;
        const char* vertical;
    } cases[] = {
        {"300,200,1,2,", "300", "200", "左对齐", "底端"},
        {"300,200,1,2", "300", "200", "左对齐", "居中"},    // the last value has no comma
        {",abc,2,7,", "old w", "old h", "右对齐", "居中"},  // empty, not a number, outside the list
        {"120,-5,x,1,", "120", "old h", "居中", "顶端"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        // Every target is reset each round; otherwise a skipped value would show the result of the
        // round before.
        DialogParams[5] = QStringLiteral("old w");
        DialogParams[6] = QStringLiteral("old h");
        for (const char* list : {"cobQJSP", "cobQJCZ"})
            area->control<QComboBox>(QString::fromLatin1(list))->setCurrentIndex(0);
        area->control<QLineEdit>(QStringLiteral("txtQJW"))->clear();
        area->control<QLineEdit>(QStringLiteral("txtQJH"))->clear();
        auto* f = dynamic_cast<frm素材*>(Forms::load(QStringLiteral("frm素材")));
        ASSERT_NE(f, nullptr);
        auto* web = qobject_cast<HeadlessWebView*>(f->webSC);
        EXPECT_EQ(web->location(), QStringLiteral("http://pages.localhost/shop/sc01/qj3.aspx"));
        // The page hands over its choice as text: the address between triple braces, then the size
        // block between triple square brackets.
        web->setPageText(QStringLiteral("前景 {{{http://s/q.gif}}}[[[") + QString::fromLatin1(c.block) + QStringLiteral("]]]"));
        f->cmdOK_Click();
        EXPECT_EQ(DialogParams[4], QStringLiteral("http://s/q.gif"));
        EXPECT_EQ(DialogParams[5], QString::fromLatin1(c.item5));
        EXPECT_EQ(DialogParams[6], QString::fromLatin1(c.item6));
        // When the width was skipped, item 5 still holds the marker, which the width box is not
        // expected to show.
        if (DialogParams[5] != QLatin1String("old w")) {
            EXPECT_EQ(text("txtQJW"), DialogParams[5]);
        }
        EXPECT_EQ(text("cobQJSP"), QString::fromUtf8(c.horizontal));
        EXPECT_EQ(text("cobQJCZ"), QString::fromUtf8(c.vertical));
        // The foreground is marked as chosen even when parts of its size were skipped, and no
        // message appears.
        EXPECT_EQ(area->control<QLabel>(QStringLiteral("labQJFlag"))->text(), QStringLiteral("3"));
        EXPECT_TRUE(MsgBox::shown().isEmpty());
        // The next round then loads a new library instead of meeting this one again.
        Forms::unload(QStringLiteral("frm素材"));
    }
}

// When the page gives no text, OK reports the failed read and unloads the library, and the address
// item stays empty.
TEST_F(MaterialLibraryTest, AnUnansweredPageIsAFailedRead)
{
    auto* f = dynamic_cast<frm素材*>(Forms::load(QStringLiteral("frm素材")));
    qobject_cast<HeadlessWebView*>(f->webSC)->setUnresponsive(true);
    f->cmdOK_Click();
    EXPECT_EQ(MsgBox::last().text, frm素材::kReadFailed);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm素材")));
    EXPECT_TRUE(DialogParams[4].isEmpty());
}

TEST_F(MaterialLibraryTest, TheCloseBoxHidesAndTheLayoutFollowsTheWindow)
{
    auto* f = dynamic_cast<frm素材*>(Forms::load(QStringLiteral("frm素材")));
    f->show();
    f->close();
    // Closing only hides the form, so it can be shown again without loading.
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm素材")));
    EXPECT_FALSE(f->isVisible());

    f->resize(900, 640);
    // Called directly, because Qt holds back the resize event of a hidden widget until it is
    // shown.
    f->Form_Resize();
    const int w = f->outerWidthTwips();
    const int h = f->outerHeightTwips();
    EXPECT_EQ(Form::widthTwips(f->webSC), w - 75);
    EXPECT_EQ(Form::heightTwips(f->webSC), h - 1560);
    // The button row starts 405 twips below the web view. The buttons stand 1815 apart around
    // cmdOK: for w = 13500, cmdRefresh is at 7365, cmdOK at 9180 and cmdCancel at 10995.
    const int top = Form::topTwips(f->webSC) + Form::heightTwips(f->webSC) + 405;
    EXPECT_EQ(Form::topTwips(f->cmdOK), top);
    EXPECT_EQ(Form::leftTwips(f->cmdOK), w - 4320);
    EXPECT_EQ(Form::leftTwips(f->cmdRefresh), w - 4320 - 1815);
    EXPECT_EQ(Form::leftTwips(f->cmdCancel), w - 4320 + 1815);
    EXPECT_EQ(Form::topTwips(f->cmdCancel), top);
    EXPECT_EQ(Form::topTwips(f->fraMome), top - 270);
    EXPECT_EQ(Form::leftTwips(f->fraMome), w - 4320 - 10830);
}

TEST_F(MaterialLibraryTest, ASmallScreenMaximisesTheLibrary)
{
    // Set before the load, since the window state is checked straight after it, without showing
    // the form.
    SmallScreen = true;
    auto* f = Forms::load(QStringLiteral("frm素材"));
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
}

}  // namespace
