// The clipboard, the multiple-choice file box, the tip panel's look and the
// conversion of fractional twips.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "platform/forms/Clipboard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/Twips.h"

TEST(ClipboardTest, TextIsReadBackAsWritten)
{
    const QString cases[] = {
        QStringLiteral("http://img.velmora.localhost/space/demo/a.jpg"),
        QStringLiteral("<img src=\"a.jpg\">\r\n<p>宋体 文字</p>"),
        QStringLiteral("  blanks kept  "),
    };
    for (const QString& text : cases) {
        EXPECT_TRUE(Clipboard::setText(text)) << text.toStdString();
        EXPECT_EQ(Clipboard::text(), text);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);  // the system's clipboard, not a copy of ours
    }
    // The empty text clears what was there.
    EXPECT_TRUE(Clipboard::setText(QString()));
    EXPECT_EQ(Clipboard::text(), "");
    Clipboard::setText("x");
    Clipboard::clear();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST(ClipboardTest, AWriteThatDoesNotArriveIsReported)
{
    // Another program takes the clipboard as soon as we write to it.
    QClipboard* board = QGuiApplication::clipboard();
    bool busy = false;
    const auto spoiler = QObject::connect(board, &QClipboard::dataChanged, [&] {
        if (busy || board->text().isEmpty())
            return;
        busy = true;
        board->setText(QStringLiteral("someone else's text"));
        busy = false;
    });
    EXPECT_FALSE(Clipboard::setText(QStringLiteral("the page code")));
    QObject::disconnect(spoiler);
    EXPECT_EQ(Clipboard::text(), "someone else's text");
    EXPECT_TRUE(Clipboard::setText(QStringLiteral("the page code")));
    Clipboard::clear();
}

TEST(FileDialogTest, MultipleChoiceAnswersComeFromTheQueueAsLists)
{
    FileDialog::clear();
    const QStringList three = {"/tmp/a.jpg", "/tmp/b.gif", "/tmp/c d.png"};
    FileDialog::queueAnswers(three);
    FileDialog::queueAnswer("/tmp/one.bmp");  // a single answer serves a multiple box as a list of one
    FileDialog::queueAnswers({});             // cancelled
    FileDialog::queueAnswers({"/tmp/first.jpg", "/tmp/second.jpg"});  // a single box takes the first

    // Files of no picture: a picture box gives only pictures it could read.
    const FileDialog::Request request("", "模板文件(*.jpg;*.gif)|*.mb");
    EXPECT_EQ(FileDialog::getOpenFileNames(request), three);
    EXPECT_EQ(FileDialog::getOpenFileNames(request), QStringList{"/tmp/one.bmp"});
    EXPECT_EQ(FileDialog::getOpenFileNames(request), QStringList());
    EXPECT_EQ(FileDialog::getOpenFileName(request), "/tmp/first.jpg");
    EXPECT_EQ(FileDialog::getOpenFileNames(request), QStringList());  // queue empty: cancelled

    const QList<FileDialog::Request> asked = FileDialog::requests();
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[0].kind, FileDialog::Request::OpenMany);
    EXPECT_EQ(asked[0].filter, request.filter);
    EXPECT_EQ(asked[3].kind, FileDialog::Request::Open);
    FileDialog::clear();
    EXPECT_TRUE(FileDialog::requests().isEmpty());
    EXPECT_EQ(FileDialog::getOpenFileNames(request), QStringList());
    FileDialog::clear();
}

TEST(TipPanelTest, CaptionsAndCornerPictureFollowTheWindowsLook)
{
    QMap<int, QString> settings;
    const auto read = [&](int n) { return settings.value(n); };
    const auto write = [&](int n, const QString& v) {
        settings[n] = v;
        return true;
    };
    QWidget host;
    host.resize(400, 300);

    TipPanel plain(&host, read, write);
    EXPECT_EQ(plain.chkIKnowOpe()->text(), "我知道了，请不要再提示我了");
    EXPECT_EQ(plain.cmdClosOpeMsg()->text(), "&C.关闭");
    EXPECT_EQ(plain.imgCloseOpe(), nullptr);
    EXPECT_EQ(plain.findChild<QLabel*>("imgCloseOpe"), nullptr);

    TipPanel::Look look;
    look.boxCaption = QStringLiteral("我知道了，以后不再提示");
    look.closePicture = TipPanel::CrossPicture();
    TipPanel pictured(&host, read, write, look);
    EXPECT_EQ(pictured.chkIKnowOpe()->text(), "我知道了，以后不再提示");
    ClickLabel* corner = pictured.findChild<ClickLabel*>("imgCloseOpe");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->toolTip(), "关闭");
    EXPECT_FALSE(corner->pixmap().isNull());

    // The picture closes the panel as the button does, ticked box included.
    pictured.resize(300, 125);
    ASSERT_TRUE(pictured.showTip(42, "提示："));
    pictured.chkIKnowOpe()->setChecked(true);
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_FALSE(pictured.isVisibleTo(&host));
    EXPECT_EQ(settings.value(42), "1");
    EXPECT_GT(corner->x(), pictured.width() / 2);  // in the top right corner
}

TEST(TipPanelTest, PanelsOfOneWindowShareTheNumberOfTheTipShownLast)
{
    QMap<int, QString> settings;
    const auto read = [&](int n) { return settings.value(n); };
    const auto write = [&](int n, const QString& v) {
        settings[n] = v;
        return true;
    };
    QWidget host;
    auto* number = new QLabel(&host);
    number->setObjectName("labMsgSN");
    TipPanel::Look look;
    look.sharedMsgSN = number;
    TipPanel first(&host, read, write, look);
    TipPanel second(&host, read, write, look);
    EXPECT_EQ(first.labMsgSN(), number);

    ASSERT_TRUE(first.showTip(45, "翻页"));
    ASSERT_TRUE(second.showTip(44, "删除"));
    EXPECT_EQ(number->text(), "44");
    // Whichever panel is closed ticked stores "1" under the number shown last.
    first.chkIKnowOpe()->setChecked(true);
    first.cmdClosOpeMsg()->click();
    EXPECT_EQ(settings.value(44), "1");
    EXPECT_FALSE(settings.contains(45));
}

namespace {

// Every candidate place sorted by distance from `preferred` (ties by row, then
// column), the first clear one taken, else the first that covers least: the
// plain reading of what the tip's search must find.
QPoint nearestClearBySorting(const QRect& area, QSize size, QPoint preferred, const QList<QRect>& controls, int step)
{
    const auto covered = [&](QPoint at) {
        qint64 sum = 0;
        for (const QRect& c : controls) {
            const QRect both = c & QRect(at, size);
            sum += qint64(both.width()) * both.height();
        }
        return sum;
    };
    if (covered(preferred) == 0 || size.width() > area.width() || size.height() > area.height())
        return preferred;
    const int right = area.right() + 1 - size.width(), bottom = area.bottom() + 1 - size.height();
    std::set<int> xs{area.left(), right}, ys{area.top(), bottom};
    for (int x = preferred.x() - ((preferred.x() - area.left()) / step) * step; x <= right; x += step)
        xs.insert(x);
    for (int y = preferred.y() - ((preferred.y() - area.top()) / step) * step; y <= bottom; y += step)
        ys.insert(y);
    for (const QRect& c : controls) {
        xs.insert({c.right() + 1, c.left() - size.width()});
        ys.insert({c.bottom() + 1, c.top() - size.height()});
    }
    std::vector<QPoint> places;
    for (int y : ys)
        for (int x : xs)
            if (x >= area.left() && x <= right && y >= area.top() && y <= bottom)
                places.emplace_back(x, y);
    const auto distance = [&](QPoint p) {
        const qint64 dx = p.x() - preferred.x(), dy = p.y() - preferred.y();
        return dx * dx + dy * dy;
    };
    std::stable_sort(places.begin(), places.end(), [&](QPoint a, QPoint b) { return distance(a) < distance(b); });
    QPoint best = preferred;
    qint64 least = covered(preferred);
    for (QPoint p : places) {
        const qint64 c = covered(p);
        if (c == 0)
            return p;
        if (c < least) {
            least = c;
            best = p;
        }
    }
    return best;
}

}  // namespace

TEST(TipPanelTest, NearestClearPlaceIsTheOneSortingEveryPlaceGives)
{
    const QRect area(0, 0, 400, 300);
    // Hand-made: equal distances either way (the upper, then the left one
    // wins), a window with no clear place (the least covered), a free corner.
    // Each against the place it must be, so the reference is checked too.
    const struct {
        const char* what;
        QSize size;
        QPoint preferred;
        QList<QRect> controls;
        QPoint expected;
    } cases[] = {
        {"a button straight under the tip", {40, 20}, {100, 100}, {QRect(90, 90, 60, 40)}, {100, 70}},
        {"equal ways up, down, left and right", {20, 20}, {100, 100}, {QRect(100, 100, 20, 20)}, {100, 80}},
        {"equal ways left and right of a column of buttons", {20, 20}, {100, 100}, {QRect(100, 0, 20, 300)}, {80, 100}},
        {"every place covers something", {380, 280}, {10, 10}, {QRect(0, 0, 400, 10), QRect(200, 150, 5, 5)}, {10, 10}},
        {"only one corner clear", {100, 100}, {150, 100}, {QRect(0, 0, 400, 200), QRect(100, 200, 300, 100)}, {0, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TipPanel::nearestClear(area, c.size, c.preferred, c.controls, 4), c.expected);
        EXPECT_EQ(nearestClearBySorting(area, c.size, c.preferred, c.controls, 4), c.expected);
    }
    // Crowded windows of every kind, with steps from one pixel up.
    std::mt19937 random(69);
    const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QRect small(0, 0, 240, 180);
    for (int round = 0; round < 300; ++round) {
        const QSize size(in(10, 120), in(10, 90));
        const QPoint preferred(in(-20, 230), in(-20, 170));
        QList<QRect> controls;
        for (int k = in(1, 20); k > 0; --k)
            controls << QRect(in(-10, 230), in(-10, 170), in(2, 80), in(2, 60));
        const int step = in(1, 9);
        const QPoint expected = nearestClearBySorting(small, size, preferred, controls, step);
        ASSERT_EQ(TipPanel::nearestClear(small, size, preferred, controls, step), expected) << "round " << round;
    }
}

TEST(TwipsTest, FractionalTwipsRoundByTheRuleOfWholeTwips)
{
    const struct {
        double twips;
        int pixels;
    } cases[] = {
        {7.5, 1},     {-7.5, 0},    {7.4999, 0},  {-7.4999, 0}, {22.5, 2},   {-22.5, -1},
        {37.5, 3},    {52.5, 4},    {14.99, 1},   {0.0, 0},     {-0.0, 0},   {2550.0 / 2, 85},
        {1e12, std::numeric_limits<int>::max()},  {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Twips::toPixels(c.twips), c.pixels) << c.twips;

    // Whole values give what whole twips give, over a range that crosses every half.
    for (int t = -1000; t <= 1000; ++t)
        ASSERT_EQ(Twips::toPixels(double(t)), Twips::toPixels(t)) << t;
    for (int t : {-30, -23, -22, -8, -7, 7, 8, 22, 23, 30})
        EXPECT_EQ(Twips::toPixels(t), static_cast<int>(std::lround(t / 15.0))) << t;

    // Two places a whole number of pixels apart stay that far apart on the
    // screen wherever they lie, on either side of 0: a frame centred at +x.5
    // pixels and a wider picture centred at -y.5 keep their distance.
    for (double x : {0.0, 7.5, 3.75, 11.25, 14.0, 1.0}) {
        for (int k = -60; k <= 60; ++k)
            ASSERT_EQ(Twips::toPixels(x + 15.0 * k), Twips::toPixels(x) + k) << x << " moved by " << k << " px";
    }
}
