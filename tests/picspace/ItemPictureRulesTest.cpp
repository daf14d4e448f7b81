// The item-picture rules without a window: the lists, the memo, the crop
// frame, the preview and the address.
#include <gtest/gtest.h>

#include "picspace/ItemPictureRules.h"
#include "store/MemberContext.h"

namespace {

// SplitItemList ends its result with an empty piece and holds at least index + 2 entries, so the
// entry at the index exists and something follows it. "a{,}" with index 3 splits into "a" and "",
// then grows to five entries. "a{,}b" lacks the closing separator and still gains the empty last
// piece.
TEST(ItemPictureRules, ListsSplitWithTheirLastPieceAndArePaddedToTheIndex)
{
    struct Case {
        const char* list;
        int index;
        QStringList entries;
    };
    const Case cases[] = {
        {"a{,}b{,}", 1, {"a", "b", ""}},
        {"a{,}b", 0, {"a", "b", ""}},
        {"", 0, {"", ""}},
        {"a{,}", 3, {"a", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const QStringList entries = SplitItemList(QString::fromUtf8(c.list), c.index);
        EXPECT_EQ(entries, c.entries) << c.list << " " << c.index;
        // Joining drops the last piece and puts a separator after each other entry, so "a{,}b"
        // comes back as "a{,}b{,}".
        EXPECT_EQ(JoinItemList(entries), c.entries.mid(0, c.entries.size() - 1).join("{,}") + "{,}") << c.list;
    }
    EXPECT_EQ(JoinItemList({""}), "");
}

TEST(ItemPictureRules, TheMemoIsShortenedPast30CharactersAndNamedWhenEmpty)
{
    // The limit counts characters, not bytes: 30 pass whole, while 31 become the first 27 plus
    // three dots, 30 again.
    const QString thirty(30, QChar(u'字'));
    const std::pair<QString, QString> cases[] = {
        {"", "商品图片"},
        {"   ", "商品图片"},
        {"  红色  ", "红色"},
        {thirty, thirty},
        {thirty + "x", QString(27, QChar(u'字')) + "..."},
        {QString(35, QLatin1Char('a')), QString(27, QLatin1Char('a')) + "..."},
    };
    for (const auto& [caption, memo] : cases)
        EXPECT_EQ(ItemPictureMemo(caption), memo) << caption.toStdString();
}

TEST(ItemPictureRules, TheCropFrameAndThePreviewTakeWholeParts)
{
    // The height is scaled to a 600 wide frame and cut down, not rounded: 400 * 600 / 601 is
    // 399.3, giving 399, and 901 / 2 gives 450. A picture one pixel high falls to 0.
    EXPECT_EQ(ItemCropHeight(601, 400), 399);
    EXPECT_EQ(ItemCropHeight(1200, 901), 450);
    EXPECT_EQ(ItemCropHeight(601, 1), 0);
    // The longer side is held to 150 and smaller pictures are not enlarged. 399 * 150 / 600 is
    // 99.75, giving 99; 0 x 0 must come back as it is.
    const std::tuple<int, int, QSize> previews[] = {
        {100, 80, {100, 80}}, {600, 399, {150, 99}}, {150, 600, {37, 150}}, {600, 900, {100, 150}}, {0, 0, {0, 0}},
    };
    for (const auto& [w, h, size] : previews)
        EXPECT_EQ(ItemPreviewSize(w, h), size) << w << "x" << h;
}

}  // namespace
