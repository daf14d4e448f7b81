// The drop-down list of the member's names: a very long name neither widens
// the open list to the screen nor is lost, and short names open as usual.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/forms/NameComboBox.h"

namespace {

// The popup is a window of its own, reached through the view, and its real width is measured after
// events have run. The width is held both to the box's own limit and to half the screen, so a
// limit that is itself too large would still fail.
TEST(NameComboBoxTest, AVeryLongNameOpensAListNoWiderThanItsLimitWithTheNameInItsTip)
{
    QWidget window;
    window.resize(800, 300);
    auto* box = new NameComboBox(&window);
    box->setGeometry(20, 20, 149, 26);
    const QString longName(300, QChar(0x5546));  // 300 Chinese characters
    box->addItems({QStringLiteral("新品上架"), longName});
    window.show();
    QCoreApplication::processEvents();

    box->showPopup();
    QCoreApplication::processEvents();
    QWidget* list = box->view()->window();
    // If the view still sat inside the test window, the widths below would be those of the window
    // and not of the list.
    ASSERT_NE(list, &window);
    EXPECT_TRUE(list->isVisible());
    EXPECT_LE(list->width(), box->listWidthLimit());
    EXPECT_LT(list->width(), window.screen()->availableGeometry().width() / 2);
    EXPECT_EQ(box->itemData(1, Qt::ToolTipRole).toString(), longName);
    // Only the name too long for the list gets a tip; the short one has none.
    EXPECT_FALSE(box->itemData(0, Qt::ToolTipRole).isValid());
    EXPECT_EQ(box->itemText(1), longName);  // what the program reads stays whole
    box->hidePopup();
}

TEST(NameComboBoxTest, AVeryLongNameOpensItsListWhereAShortListOpens)
{
    // The box well away from the screen's left edge.
    QWidget window;
    window.setGeometry(300, 150, 500, 300);
    auto* box = new NameComboBox(&window);
    box->setGeometry(120, 20, 149, 26);
    box->addItems({QStringLiteral("新品上架"), QStringLiteral("女装")});
    window.show();
    QCoreApplication::processEvents();
    // The same popup window is measured for both openings, so the two rectangles can be compared
    // directly.
    QWidget* list = box->view()->window();
    box->showPopup();
    QCoreApplication::processEvents();
    const QRect shortList = list->geometry();
    box->hidePopup();
    // The short list must open clear of the screen's left edge; otherwise a long list pushed over
    // to that edge could have the same corner and the comparison would prove nothing.
    ASSERT_GT(shortList.left(), 100);

    box->addItem(QString(300, QChar(0x5546)));
    box->showPopup();
    QCoreApplication::processEvents();
    const QRect longList = list->geometry();
    // Only the corner has to match, as the long list may be wider.
    EXPECT_EQ(longList.topLeft(), shortList.topLeft());
    EXPECT_LE(longList.width(), box->listWidthLimit());
    EXPECT_TRUE(box->screen()->availableGeometry().contains(longList));
    box->hidePopup();
}

TEST(NameComboBoxTest, ShortNamesOpenAtLeastAsWideAsTheBox)
{
    QWidget window;
    auto* box = new NameComboBox(&window);
    box->setGeometry(0, 0, 420, 26);
    box->addItems({QStringLiteral("茶"), QStringLiteral("酒")});
    window.show();
    box->showPopup();
    QCoreApplication::processEvents();
    EXPECT_GE(box->view()->window()->width(), 420);
    // One-character names need little room, so the width here comes from the box, and the limit
    // must rise to the box's 420 pixels for the list to cover it.
    EXPECT_EQ(box->listWidthLimit(), 420);
    box->hidePopup();
}

}  // namespace
