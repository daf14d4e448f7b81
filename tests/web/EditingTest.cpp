/*
 * Checks how editing commands are prepared for the web view, how the headless view records and
 * answers them, and how a page's answer is waited for. EditCommand::make sorts a command by name
 * and converts colour numbers; HeadlessWebView keeps the resulting document commands for
 * comparison and can be told to stop responding. PageRead::wait turns an answer given through a
 * callback into a return value, empty when the time runs out. ClickTarget shows whether user input
 * got through during such a wait.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/web/EditCommand.h"
#include "platform/web/HeadlessWebView.h"
#include "ClickTarget.h"
#include "platform/web/PageRead.h"

namespace {

// The low byte is red, so 0x123456 gives red 56, green 34 and blue 12, written "#563412". The
// double 65535.0 is 0x00FFFF, red and green full, and becomes "#FFFF00". Command names match in
// any letter case.
TEST(EditCommandTest, ColourNumbersBecomeHexTextAndOtherValuesStay)
{
    const struct {
        const char* name;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"ForeColor", 255, "#FF0000"},  // the runtime's red: red is the low byte
        {"forecolor", 0xFF0000, "#0000FF"},
        {"BackColor", qlonglong(0x00FF00), "#00FF00"},
        {"BACKCOLOR", 0x123456u, "#563412"},
        {"ForeColor", 0, "#000000"},
        {"ForeColor", 0x01FFFFFF, "#FFFFFF"},  // bits above the colour ignored
        {"ForeColor", 65535.0, "#FFFF00"},
        {"ForeColor", "#00ff80", "#00ff80"},   // text is already the engine's
        {"FontSize", 3, 3},
        {"FontName", QStringLiteral("宋体"), QStringLiteral("宋体")},
        {"CreateLink", "true", "true"},
    };
    for (const auto& c : cases) {
        const EditCommand e = EditCommand::make(QString::fromLatin1(c.name), true, c.value);
        EXPECT_EQ(e.value, c.expected) << c.name << " " << c.value.toString().toStdString();
        EXPECT_EQ(e.kind, EditCommand::Kind::Document) << c.name;
        EXPECT_TRUE(e.showUI);
    }
}

// The whole name has to match, in any letter case: RefreshAll is an ordinary document command
// although it begins with Refresh.
TEST(EditCommandTest, RefreshAndModeSwitchesAreTheViewsOwn)
{
    const struct {
        const char* name;
        EditCommand::Kind kind;
    } cases[] = {
        {"Refresh", EditCommand::Kind::Refresh},   {"refresh", EditCommand::Kind::Refresh},
        {"editMode", EditCommand::Kind::DesignOn}, {"EDITMODE", EditCommand::Kind::DesignOn},
        {"BrowseMode", EditCommand::Kind::DesignOff}, {"Bold", EditCommand::Kind::Document},
        {"RefreshAll", EditCommand::Kind::Document},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditCommand::make(QString::fromLatin1(c.name), false, {}).kind, c.kind) << c.name;
}

TEST(HeadlessWebViewTest, RecordsEditingCommandsInOrderAsTheEngineGetsThem)
{
    HeadlessWebView view(nullptr);
    view.navigate("/tmp/bbinfo.html");
    EXPECT_TRUE(view.execCommand("editMode"));
    EXPECT_TRUE(view.designMode());
    EXPECT_TRUE(view.execCommand("Bold"));
    EXPECT_TRUE(view.execCommand("ForeColor", true, 255));
    EXPECT_TRUE(view.execCommand("FontName", false, QStringLiteral("黑体")));
    EXPECT_TRUE(view.execCommand("Refresh"));
    EXPECT_TRUE(view.execCommand("CreateLink", true, "http://www.velmora.localhost/"));

    // Mode switches and the refresh are missing here because the view handles them itself.
    // ForeColor is written out with its hex text, so the conversion is checked without relying on
    // make.
    const QList<EditCommand> expected = {
        EditCommand::make("Bold", false, {}),
        EditCommand{EditCommand::Kind::Document, "ForeColor", true, QStringLiteral("#FF0000")},
        EditCommand::make("FontName", false, QStringLiteral("黑体")),
        EditCommand::make("CreateLink", true, "http://www.velmora.localhost/"),
    };
    EXPECT_EQ(view.commands(), expected);
    EXPECT_EQ(view.refreshCount(), 1);
    EXPECT_TRUE(view.designMode());  // a refresh keeps the document editable
    view.execCommand("BrowseMode");
    EXPECT_FALSE(view.designMode());
}

TEST(HeadlessWebViewTest, MarkupReadsAndAnUnresponsivePage)
{
    HeadlessWebView view(nullptr);
    view.setBodyMarkup("<p>a</p>");
    EXPECT_EQ(view.bodyHtml(), QString("<p>a</p>"));
    EXPECT_EQ(view.documentHtml(), QString("<html><head></head><body><p>a</p></body></html>"));
    EXPECT_TRUE(view.setBodyHtml("<b>b</b>"));
    EXPECT_EQ(view.bodyHtml(), QString("<b>b</b>"));
    view.setPageText("");
    // The optional holds an empty string here, while an unresponsive page below gives an optional
    // without a value. Callers can tell the two apart.
    EXPECT_EQ(view.pageText(), QString());  // an empty page is an answer

    view.setUnresponsive(true);
    EXPECT_FALSE(view.pageText().has_value());
    EXPECT_FALSE(view.bodyHtml().has_value());
    EXPECT_FALSE(view.documentHtml().has_value());
    EXPECT_FALSE(view.evaluate("1").has_value());
    EXPECT_FALSE(view.setBodyHtml("<i>c</i>"));
    EXPECT_FALSE(view.execCommand("Bold"));
    EXPECT_EQ(view.bodyHtml(), std::nullopt);
    view.setUnresponsive(false);
    EXPECT_EQ(view.bodyHtml(), QString("<b>b</b>"));  // the failed write changed nothing
}

TEST(WebViewFrameTest, APageAtMinus30TwipsStartsAtTheContainersCorner)
{
    QWidget container;
    container.resize(300, 200);
    HeadlessWebView view(&container);
    // At 15 twips a pixel, -30 twips is -2 pixels. The frame is 2 pixels wide on each side, so the
    // page starts at -2 + 2 = 0 in the container and measures 250 - 4 by 150 - 4.
    view.setGeometry(-30 / 15, -30 / 15, 250, 150);
    EXPECT_EQ(view.pageRect(), QRect(2, 2, 246, 146));
    EXPECT_EQ(view.mapTo(&container, view.pageRect().topLeft()), QPoint(0, 0));

    // The frame is drawn: dark above and left, light below and right.
    const QImage img = view.grab().toImage();
    EXPECT_LT(qGray(img.pixel(0, 10)), qGray(img.pixel(249, 10)));
    EXPECT_LT(qGray(img.pixel(10, 0)), qGray(img.pixel(10, 149)));
}

TEST(PageReadTest, AnswersNowLaterOrNeverAndLateAnswersAreDropped)
{
    // At once.
    EXPECT_EQ(PageRead::wait([](PageRead::Deliver d) { d(QStringLiteral("x")); }, 1000), QVariant("x"));
    // Later, within the limit; only the first answer counts.
    auto later = PageRead::wait(
        [](PageRead::Deliver d) {
            // The inner lambda copies d, because the outer one has returned by the time the timer
            // fires.
            QTimer::singleShot(20, [d] {
                d(7);
                d(8);
            });
        },
        5000);
    EXPECT_EQ(later, QVariant(7));

    // Never in time: nothing, and the answer that comes afterwards touches
    // nothing of the finished wait.
    PageRead::Deliver kept;
    // Keeps a copy of the callback beyond the wait, which ends after 50 ms without an answer.
    auto none = PageRead::wait([&](PageRead::Deliver d) { kept = d; }, 50);
    EXPECT_FALSE(none.has_value());
    EXPECT_FALSE(PageRead::waiting());
    kept(QStringLiteral("late"));
}

TEST(PageReadTest, TheMembersInputRunsNothingDuringTheWait)
{
    ClickTarget target;
    bool waitedWhileClicked = false;
    auto result = PageRead::wait(
        [&](PageRead::Deliver d) {
            // The input comes at 10 ms and the answer at 100 ms, so the click and the key press
            // fall inside the wait.
            QTimer::singleShot(10, [&] {
                waitedWhileClicked = PageRead::waiting();
                QTest::mouseClick(&target.button, Qt::LeftButton);
                QTest::keyClick(&target.button, Qt::Key_Space);
            });
            QTimer::singleShot(100, [d] { d(true); });
        },
        5000);
    ASSERT_TRUE(result.has_value());
    // Without this the zero clicks below would prove nothing, as the input might have come outside
    // the wait or not at all.
    EXPECT_TRUE(waitedWhileClicked);
    // Gives input that was merely put off a chance to arrive, so the count below shows that it was
    // dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.clicks, 0);

    // Outside a wait the same click works.
    QTest::mouseClick(&target.button, Qt::LeftButton);
    EXPECT_EQ(target.clicks, 1);
}

}  // namespace
