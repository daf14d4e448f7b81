/*
 * Tests a keyed picture list and a keyed tree on real widgets. The tree tests share a fixture that
 * shows a window holding a tree tied to a picture list, and each calls build() for the same two
 * roots and three children. They then read nodes back by key, send mouse and key events, and count
 * NodeClick signals. The window must be exposed first, because click positions come from the
 * laid-out rows.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"

namespace {

TEST(ImageListTest, BuiltInPicturesAreCompiledInAndKeyed)
{
    const QStringList names = ImageList::BuiltInNames();
    for (const char* name : {"album", "folder", "file", "picture", "flash", "png", "edit", "local", "web"}) {
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
        const QPixmap p = ImageList::BuiltIn(QString::fromUtf8(name));
        // A missing picture ends the test here, since its size would say nothing more.
        ASSERT_FALSE(p.isNull()) << name;
        EXPECT_EQ(p.size(), QSize(16, 16)) << name;
    }
    EXPECT_TRUE(ImageList::BuiltIn(QStringLiteral("nothing")).isNull());
    // The name is looked up as a key, not followed as a path: "album" exists, yet "../album" gives
    // a null picture.
    EXPECT_TRUE(ImageList::BuiltIn(QStringLiteral("../album")).isNull());

    ImageList list(nullptr, "ImageList1");
    EXPECT_TRUE(list.AddBuiltIn(QStringLiteral("Rool"), QStringLiteral("album")));
    EXPECT_TRUE(list.AddBuiltIn(QStringLiteral("Type"), QStringLiteral("folder")));
    // A refused picture must leave no key behind; keys() below lists only the three that were
    // accepted.
    EXPECT_FALSE(list.AddBuiltIn(QStringLiteral("Bad"), QStringLiteral("nothing")));
    // A picture of another size is shown at the list's size.
    QPixmap big(40, 30);
    big.fill(Qt::blue);
    EXPECT_TRUE(list.Add(QStringLiteral("swf1"), big));
    EXPECT_EQ(list.ListImages(QStringLiteral("swf1")).size(), QSize(16, 16));
    EXPECT_EQ(list.keys(), (QStringList{"Rool", "Type", "swf1"}));
    EXPECT_TRUE(list.ListImages(QStringLiteral("rool")).isNull());  // keys keep their case
}

// The window owns the list and the tree as their parent, so the two plain pointers need no
// cleanup. A test may still delete one early, because a QObject leaves its parent's children when
// it is destroyed.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 400);
        images = new ImageList(window.get(), "ImageList1");
        images->AddBuiltIn(QStringLiteral("Rool"), QStringLiteral("album"));
        images->AddBuiltIn(QStringLiteral("Type"), QStringLiteral("folder"));
        tree = new TreeView(window.get(), "tvwDir");
        // The list is tied to the tree before build() runs, since build() names pictures by the
        // keys added just above.
        tree->setImageList(images);
        tree->setGeometry(0, 0, 300, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Two roots with children, as the album tree builds them.
    void build()
    {
        for (auto [key, text] : {std::pair{"wwwGoodsBoot", "商品图片"}, std::pair{"wwwMyBoot", "我创建的相册"}}) {
            // An empty parent key makes a root. A failed ASSERT returns from build() only, so the
            // calling test would go on with a partly built tree.
            ASSERT_NE(tree->Add({}, QString::fromUtf8(key), QString::fromUtf8(text)), nullptr);
            // A Windows colour keeps red in its lowest byte, so 255 becomes QColor(255, 0, 0).
            tree->setForeColor(QString::fromUtf8(key), FromWindowsColor(255));
            tree->setImage(QString::fromUtf8(key), QStringLiteral("Rool"));
            // The root is expanded while it still has no children, and the state must last until
            // they are added below.
            tree->setExpanded(QString::fromUtf8(key), true);
        }
        tree->Add(QStringLiteral("wwwMyBoot"), QStringLiteral("My0"), QStringLiteral("旅行"), QStringLiteral("Type"));
        tree->Add(QStringLiteral("wwwMyBoot"), QStringLiteral("My3"), QStringLiteral("家人"), QStringLiteral("Type"));
        tree->Add(QStringLiteral("wwwGoodsBoot"), QStringLiteral("Goods"), QStringLiteral("(无)"),
                  QStringLiteral("Type"));
    }

    // The rectangle is in viewport coordinates, so clicks at this point must go to
    // tree->viewport(), not to the tree.
    QPoint nodeCentre(const QString& key) const { return tree->visualItemRect(tree->Node(key)).center(); }

    std::unique_ptr<QWidget> window;
    ImageList* images = nullptr;
    TreeView* tree = nullptr;
};

TEST_F(TreeViewTest, KeyedNodesKeepParentsOrderColourPictureAndExpansion)
{
    build();
    EXPECT_EQ(tree->Count(), 5);
    EXPECT_EQ(tree->ChildKeys({}), (QStringList{"wwwGoodsBoot", "wwwMyBoot"}));
    EXPECT_EQ(tree->ChildKeys(QStringLiteral("wwwMyBoot")), (QStringList{"My0", "My3"}));
    EXPECT_EQ(tree->ParentKey(QStringLiteral("My3")), QStringLiteral("wwwMyBoot"));
    EXPECT_EQ(tree->Text(QStringLiteral("My3")), QStringLiteral("家人"));
    EXPECT_EQ(tree->ForeColor(QStringLiteral("wwwMyBoot")), QColor(255, 0, 0));
    EXPECT_TRUE(tree->Expanded(QStringLiteral("wwwMyBoot")));
    EXPECT_FALSE(tree->Expanded(QStringLiteral("My0")));
    EXPECT_EQ(tree->Image(QStringLiteral("wwwMyBoot")), QStringLiteral("Rool"));
    // The node shows the list's picture under its key.
    const QImage shown = tree->Node(QStringLiteral("My0"))->icon(0).pixmap(16, 16).toImage();
    // QImage equality also compares formats, so the list's picture is converted first.
    EXPECT_EQ(shown, images->ListImages(QStringLiteral("Type")).toImage().convertToFormat(shown.format()));
    // Nothing is selected until the member clicks.
    EXPECT_EQ(tree->SelectedItem(), QString());
}

TEST_F(TreeViewTest, DuplicateKeysAndMissingParentsAddNothingAndBuildingGoesOn)
{
    build();
    struct Case {
        const char* parent;
        const char* key;
    };
    // In order: a key already used by a root, a key already used under the same parent, an unknown
    // parent, and an empty key.
    const Case refused[] = {{"", "wwwMyBoot"}, {"wwwMyBoot", "My0"}, {"nowhere", "My9"}, {"wwwMyBoot", ""}};
    for (const Case& c : refused)
        EXPECT_EQ(tree->Add(QString::fromUtf8(c.parent), QString::fromUtf8(c.key), QStringLiteral("x")), nullptr)
            << c.key;
    EXPECT_EQ(tree->Count(), 5);
    // The refused second "My0" must not overwrite the first node's text with "x".
    EXPECT_EQ(tree->Text(QStringLiteral("My0")), QStringLiteral("旅行"));
    EXPECT_NE(tree->Add(QStringLiteral("wwwMyBoot"), QStringLiteral("My4"), QStringLiteral("新")), nullptr);
    // Keys are compared with case: "my0" is another key.
    EXPECT_NE(tree->Add(QStringLiteral("wwwMyBoot"), QStringLiteral("my0"), QStringLiteral("小写")), nullptr);
    tree->Clear();
    EXPECT_EQ(tree->Count(), 0);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // Clear() must forget the keys as well as the nodes, or this one would be refused as a
    // duplicate.
    EXPECT_NE(tree->Add({}, QStringLiteral("wwwMyBoot"), QStringLiteral("again")), nullptr);
}

TEST_F(TreeViewTest, ClickOnANodeFiresNodeClickWithKeyAndTextCodeSelectionDoesNot)
{
    build();
    QSignalSpy clicks(tree, &TreeView::NodeClick);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, nodeCentre(QStringLiteral("My3")));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("My3"));
    EXPECT_EQ(clicks.at(0).at(1).toString(), QStringLiteral("家人"));
    EXPECT_EQ(tree->SelectedItem(), QStringLiteral("My3"));

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, nodeCentre(QStringLiteral("Goods")));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(1).toString(), QStringLiteral("(无)"));

    // Moving with the arrow keys chooses the node as a click does.
    tree->setFocus();
    // The visible rows are wwwGoodsBoot, Goods, wwwMyBoot, My0, My3, so Down moves from Goods to
    // the root wwwMyBoot and fires the third signal.
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks.at(2).at(0).toString(), tree->SelectedItem());

    tree->setSelectedItem(QStringLiteral("My0"));
    EXPECT_EQ(tree->SelectedItem(), QStringLiteral("My0"));
    EXPECT_EQ(clicks.count(), 3);
    // A click on a root's expand sign folds it without choosing it.
    const QRect root = tree->visualItemRect(tree->Node(QStringLiteral("wwwMyBoot")));
    // The item's rectangle starts to the right of its indentation, so half an indentation left of
    // it is the middle of the expand sign.
    const QPoint sign(root.left() - tree->indentation() / 2, root.center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, sign);
    // The fold proves that the click hit the sign, so the unchanged count below is not just a
    // miss.
    EXPECT_FALSE(tree->Expanded(QStringLiteral("wwwMyBoot")));
    EXPECT_EQ(clicks.count(), 3);
    // A click on empty space below the nodes chooses nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(150, 390));
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(TreeViewTest, PicturesFollowTheImageListAndSurviveItsRemoval)
{
    build();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // Adding under a key in use replaces its picture, and nodes showing it must change without
    // another setImage call.
    images->Add(QStringLiteral("Type"), red);
    const QImage shown = tree->Node(QStringLiteral("My0"))->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
    delete images;
    tree->setImage(QStringLiteral("My0"), QStringLiteral("Rool"));  // no list: no picture, no crash
    EXPECT_TRUE(tree->Node(QStringLiteral("My0"))->icon(0).isNull());
    // The key is kept even when no picture can be shown for it.
    EXPECT_EQ(tree->Image(QStringLiteral("My0")), QStringLiteral("Rool"));
}

}  // namespace
