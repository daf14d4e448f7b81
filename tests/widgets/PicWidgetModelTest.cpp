// The picture widget dialogs without a window: what each kind reads from the
// editor, how its lists are rebuilt and compared, the memo, the picture
// address, the rule for a chosen file, the preview fit and the scroll ranges.
#include <gtest/gtest.h>

#include "SettingsFixtures.h"
#include "TestSupport.h"
#include "store/MemberContext.h"
#include "widgets/PicWidgetModel.h"

namespace {

using K = PicWidgetKind;

using settingsfixtures::entries;

// Items are taken by position. A marquee hands attributes, geometry, pictures, links and tips,
// while the hot widget has one header in front, so its three lists each sit one place earlier.
TEST(PicWidgetOpening, ListsReadFromTheEditorsItems)
{
    struct Case {
        const char* what;
        K kind;
        QStringList args;
        QStringList pictures;  // expected, N + 1 items
        QString width, height;
    };
    // Ten entries each close with a separator, so splitting gives eleven items, the last one an
    // empty tail. N slots are therefore held as N + 1 strings.
    const QStringList tenEmpty(11, QString());
    QStringList shortList = tenEmpty;
    shortList[0] = "a.jpg";
    shortList[1] = "b.jpg";
    // Fourteen separators stand before last.gif, which puts it at index 14, the fifteenth slot;
    // index 15 is the tail.
    QStringList fifteen(16, QString());
    fifteen[14] = "last.gif";
    // Sizes are read as text by position: items 3 and 4 of the marquee geometry, so
    // "0,0,0,300,150" gives "300" and "150", and items 1 and 2 of the hot header. An item that is
    // not there reads as an empty string.
    const Case cases[] = {
        {"empty lists as ten separators", K::Marquee, {"1,2", "0,0,0,300,150", entries(10), entries(10), entries(10)},
         tenEmpty, "300", "150"},
        {"a short list gets empty entries", K::Marquee, {"", "0,0,0,300,150", "a.jpg{,}b.jpg{,}", "", ""},
         shortList, "300", "150"},
        {"a geometry list without its sizes", K::Marquee, {"", "0,0", entries(10), entries(10), entries(10)}, tenEmpty,
         "", ""},
        {"hot: header items 1 and 2, lists one item earlier", K::Hot,
         {"x,120,160", entries(14) + "last.gif{,}", entries(15), entries(15)}, fifteen, "120", "160"},
        {"hot: a header without item 2", K::Hot, {"x,120", entries(15), entries(15), entries(15)}, QStringList(16, ""),
         "120", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PicWidgetLists l = ReadWidgetLists(c.kind, c.args);
        EXPECT_EQ(l.pictures, c.pictures);
        // Links and tips are filled up to the same length as the pictures (11 for the marquee, 16
        // for hot) even when handed as empty strings, so one slot number can index all three
        // lists.
        EXPECT_EQ(l.links.size(), MembersOf(c.kind).slots + 1);
        EXPECT_EQ(l.tips.size(), MembersOf(c.kind).slots + 1);
        EXPECT_EQ(AreaWidthText(c.kind, l), c.width);
        EXPECT_EQ(AreaHeightText(c.kind, l), c.height);
    }
}

TEST(PicWidgetOpening, AreaNoteStatesTheSizeAsItStands)
{
    EXPECT_EQ(AreaNote("950", "200"),
              QStringLiteral("2、此区域的图片大小为 950×200(像素)，若您选择的图片大于此范围则会自动弹出剪裁界面让您对图片"
                             "进行剪裁（仅限于.jpg和.bmp格式的图片）。"));
    // The texts are not checked as numbers; two empty ones leave just the multiplication sign.
    EXPECT_TRUE(AreaNote("", "").startsWith(QStringLiteral("2、此区域的图片大小为 ×(像素)")));
}

TEST(PicWidgetOpening, MembersOfTheThreeKinds)
{
    struct Case {
        K kind;
        const char* form;
        int slots, box, scrollMax;
        const char* caller;
        bool mirrors, files;
    };
    const Case cases[] = {
        {K::ShopPictures, "frm网店图片设置", 5, 150, 4420, "0", false, false},
        {K::Marquee, "frm走马灯图片设置", 10, 100, 10140, "2", true, true},
        {K::Hot, "frmHot图片设置", 15, 50, 16140, "1", true, true},
    };
    for (const Case& c : cases) {
        const PicWidgetMembers& m = MembersOf(c.kind);
        SCOPED_TRACE(c.form);
        // The names are char pointers: EXPECT_STREQ compares their characters, where EXPECT_EQ
        // would compare addresses.
        EXPECT_STREQ(m.formName, c.form);
        EXPECT_EQ(m.slots, c.slots);
        EXPECT_EQ(m.box, c.box);
        EXPECT_EQ(m.scrollMax(), c.scrollMax);
        EXPECT_STREQ(m.cutCaller, c.caller);
        EXPECT_EQ(m.mirrorsTexts, c.mirrors);
        EXPECT_EQ(m.hasFileButtons, c.files);
        // The last frame ends inside the panel; its bottom shows at the full scroll.
        EXPECT_LE(30 + (m.slots - 1) * m.pitch + m.frameHeight, m.panelHeight);
    }
}

// WriteBackLists rewrites the items in place, and its return value says whether that counts as a
// change. Both are checked, because the items can alter while the result is false.
TEST(PicWidgetCommit, RebuiltListsGoBackOnlyWhereTheyDiffer)
{
    struct Case {
        const char* what;
        K kind;
        QStringList handed;
        // Lists as the dialog holds them after the edit (the handed ones unless set).
        std::function<void(PicWidgetLists&)> edit;
        QStringList expected;
        bool changed;
    };
    // "item 5" stands behind the last list and must come through untouched.
    const QStringList marquee{"1,2,", "0,0,0,300,150,", entries(10), entries(10), entries(10), "item 5"};
    QStringList withSeparatorAdded = marquee;
    // One filled entry and nine separators make ten again, so the only difference from the handed
    // list is the "a" in slot 0.
    withSeparatorAdded[3] = "a{,}" + entries(9);
    QStringList noSeparator = marquee;
    // "a", eight empty entries and "j" fill ten slots with only nine separators. Joining closes
    // "j" as well, so the list differs from the handed one without any edit.
    noSeparator[3] = "a{,}" + entries(8) + "j";
    QStringList noSeparatorBack = marquee;
    noSeparatorBack[3] = "a{,}" + entries(8) + "j{,}";
    QStringList attributesOnly = marquee;
    // The closing comma is put back, yet the result stays false: for the marquee this list does
    // not count by itself. For the shop pictures it does, and so does the hot header.
    attributesOnly[0] = "1,2";
    QStringList longList = marquee;
    // Twelve entries for ten slots: the two beyond the slots must survive reading and joining, or
    // a mere open and commit would drop them.
    longList[2] = entries(10) + "11.jpg{,}12.jpg{,}";
    QStringList hot{"x,120,160,", entries(15), entries(15), entries(15)};
    QStringList hotHeader = hot;
    hotHeader[0] = "x,120,160";
    QStringList shopAttributes{"1,2", "0,0,0,950,200,", entries(5), entries(5), entries(5)};
    QStringList shopAttributesBack = shopAttributes;
    shopAttributesBack[0] = "1,2,";

    const Case cases[] = {
        {"no edit", K::Marquee, marquee, nullptr, marquee, false},
        {"an edited link", K::Marquee, marquee, [](PicWidgetLists& l) { l.links[0] = "a"; }, withSeparatorAdded, true},
        {"a last entry without its separator", K::Marquee, noSeparator, nullptr, noSeparatorBack, true},
        {"the marquee's attribute list alone", K::Marquee, attributesOnly, nullptr, marquee, false},
        {"the shop pictures' attribute list counts", K::ShopPictures, shopAttributes, nullptr, shopAttributesBack, true},
        {"a list longer than the slots is kept whole", K::Marquee, longList, nullptr, longList, false},
        {"hot header", K::Hot, hotHeader, nullptr, hot, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PicWidgetLists lists = ReadWidgetLists(c.kind, c.handed);
        // A nullptr edit makes an empty std::function, which tests false; calling it would throw.
        if (c.edit)
            c.edit(lists);
        QStringList args = c.handed;
        EXPECT_EQ(WriteBackLists(c.kind, lists, args), c.changed);
        EXPECT_EQ(args, c.expected);
    }
}

// The last item is taken for the tail behind the final separator and is dropped, so a list without
// that tail would lose its last real entry.
TEST(PicWidgetCommit, JoinListWritesEveryItemButTheLast)
{
    EXPECT_EQ(JoinList({"a", "", "b", ""}, "{,}"), "a{,}{,}b{,}");
    EXPECT_EQ(JoinList({""}, ","), "");
    EXPECT_EQ(JoinList({}, ","), "");
}

TEST(PicWidgetCommit, UploadMemo)
{
    // U+6587 is a single QChar, so this text is exactly at the limit of 30. One character more is
    // cut to the first 27 plus three dots, which makes 30 again.
    const QString thirty = QString(30, QChar(0x6587));
    const QString thirtyOne = QStringLiteral("a") + thirty;
    EXPECT_EQ(UploadMemo(thirtyOne), thirtyOne.left(27) + "...");
    EXPECT_EQ(UploadMemo(thirtyOne).size(), 30);
    EXPECT_EQ(UploadMemo(thirty), thirty);
    EXPECT_EQ(UploadMemo(""), QStringLiteral("网店首页模板素材"));
    // Blanks are trimmed before the test for emptiness, so a text of blanks alone also gets the
    // default.
    EXPECT_EQ(UploadMemo("   "), QStringLiteral("网店首页模板素材"));
    EXPECT_EQ(UploadMemo("  tip  "), "tip");
}

TEST(PicWidgetCommit, FailureLinesAndRefusedTexts)
{
    // Slots count from 0 and messages from 1: index 2 is picture 3, and index 6 below is picture
    // 7.
    EXPECT_EQ(UploadFailureLine(2), QStringLiteral("第 3 张图片上传失败！\r"));
    struct Case {
        const char* text;
        const char* mark;
    };
    // Only a whole mark is refused; a part of one such as "{,", or a plain comma, may stand in the
    // text.
    const Case cases[] = {
        {"http://a/b", ""}, {"a{,}b", "{,}"}, {"x</F>", "</F>"}, {"<//R>", "<//R>"}, {"y<///T>", "<///T>"},
        {"{,", ""},         {"a,b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForbiddenMark(c.text), c.mark) << c.text;
    EXPECT_TRUE(ForbiddenTextMessage(6, true, "{,}").contains(QStringLiteral("第 7 张图片")));
}

TEST(PicWidgetChoice, FileRule)
{
    struct Case {
        const char* path;
        qint64 bytes;
        ChosenFile rule;
    };
    // Files ending in .jpg or .bmp go on to the area comparison whatever their size, in either
    // letter case and with blanks around the path. The other endings, .jpeg included, are judged
    // by bytes: 513536 still passes, while 520 * 1024 = 532480 does not.
    const Case cases[] = {
        {"/p/a.png", 513536, ChosenFile::Pending},
        {"/p/a.png", 513537, ChosenFile::TooLarge},
        {"/p/A.JPG", 600 * 1024, ChosenFile::CompareWithArea},
        {"/p/a.bmp", 600 * 1024, ChosenFile::CompareWithArea},
        {"/p/a.jpeg", 600 * 1024, ChosenFile::TooLarge},
        {"/p/a.jpeg", 90 * 1024, ChosenFile::Pending},
        {"/p/a.png", 90 * 1024, ChosenFile::Pending},
        {"/p/a.png", 520 * 1024, ChosenFile::TooLarge},
        {"/p/a.gif ", 1000, ChosenFile::Pending},
        {" /p/a.jpg ", 10, ChosenFile::CompareWithArea},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyChosenFile(c.path, c.bytes), c.rule) << c.path << " " << c.bytes;
    EXPECT_EQ(SizeRefusal(" /p/a.png "), QStringLiteral("错误！文件：/p/a.png 的大小超出500K！"));
}

TEST(PicWidgetChoice, AreaTestAndPreviewFit)
{
    EXPECT_FALSE(LargerThanArea(200, 100, 300, 150));
    // A picture exactly as large as the area fits; one side over the limit is enough to make it
    // larger.
    EXPECT_FALSE(LargerThanArea(300, 150, 300, 150));
    EXPECT_TRUE(LargerThanArea(310, 100, 300, 150));
    EXPECT_TRUE(LargerThanArea(200, 151, 300, 150));

    struct Case {
        const char* w;
        const char* h;
        int box;
        std::optional<PreviewSize> fit;
    };
    // The longer side becomes the box and the other is scaled and cut to a whole number: 120x160
    // in a box of 50 gives 120 * 50 / 160 = 37.5, so "37". A picture that already fits is not
    // enlarged, and texts that are no numbers give no size.
    const Case cases[] = {
        {"300", "150", 100, PreviewSize{"100", "50"}}, {"120", "160", 50, PreviewSize{"37", "50"}},
        {"80", "400", 100, PreviewSize{"20", "100"}},  {"40", "30", 100, PreviewSize{"40", "30"}},
        {"950", "200", 150, PreviewSize{"150", "31"}}, {"0", "50", 100, PreviewSize{"0", "50"}},
        {"a", "50", 100, std::nullopt},                {"", "", 100, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPreview(c.w, c.h, c.box), c.fit) << c.w << "x" << c.h;
}

TEST(PicWidgetChoice, CutPicArgsForTheCropRoad)
{
    // The arguments are positional: the caller code, "0", the area's width and height, two paths,
    // and an empty last item that must still be present.
    EXPECT_EQ(MakeCutPicArgs("2", "300", "150", "/p/a.jpg", "/t/picview3.jpg"),
              (QStringList{"2", "0", "300", "150", "/p/a.jpg", "/t/picview3.jpg", ""}));
}

}  // namespace
