/*
 * Checks how a template record becomes the layout of the edit buttons and panels. PlanEditButtons
 * reads the record's fields and returns a plan of positions in twips, labels and page texts.
 * ApplyFieldDefaults then fills empty picture fields of the record from that plan, and
 * WriteLayoutPages writes the pages of the shown panels into the temp folder under the global
 * UserDataPath. The plan tests need only a record, while the page tests need a data root and
 * compare the files with golden copies.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QFile>

#include "TemplateFixtures.h"
#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "shopeditor/EditButtonLayout.h"
#include "store/MemberContext.h"

namespace {

using B = ButtonArray;

// A record whose field 8 holds the counts and whose element fields follow.
QStringList slotRecord(const QString& counts, const QStringList& elementFields)
{
    // The element fields must come straight after the fixed fields and in the order of the counts:
    // pictures, texts, marquees, then links. A picture, text or marquee takes five fields and a
    // link takes one, so a wrong count shifts the groups behind it.
    QStringList r = MakeRecord({{8, counts}});
    r.append(elementFields);
    return r;
}

// Five fields of a picture, text or marquee block with the given geometry list.
QStringList block(const QString& geometry) { return {QString(), geometry, QString(), QString(), QString()}; }

// A geometry list reads "size flag, x, y" in pixels, and it is the second of the five fields in
// its block.
QStringList blocks(std::initializer_list<QString> geometries)
{
    QStringList out;
    for (const QString& g : geometries)
        out += block(g);
    return out;
}

TEST(EditButtonLayoutTest, SlotButtonsFollowTheRecord)
{
    // An expected button is its kind, its index within its own group, then left and top in twips,
    // at 15 to the pixel: "1,10,20" gives 150 and 300. Rounding comes before the scaling, so 2.5
    // becomes 2 and then 30, and 3.5 becomes 4 and then 60. A y of 200000000 would be 3000000000
    // twips, more than a signed 32-bit number holds, so that slot is dropped.
    const struct Case {
        const char* name;
        QStringList record;
        QList<SlotButton> buttons;
    } cases[] = {
        {"a slot whose y is no number gets no button, later slots keep their index",
         slotRecord("3,0,0,0", blocks({"1,10,20", "1,10,abc", "1,30,40"})),
         {{B::Picture, 0, 150, 300}, {B::Picture, 2, 450, 600}}},
        {"item 0 \"0\" chooses the small button, \"1\" and empty the normal one",
         slotRecord("3,0,0,0", blocks({"0,10,20", "1,10,20", ",10,20"})),
         {{B::PictureSmall, 0, 150, 300}, {B::Picture, 1, 150, 300}, {B::Picture, 2, 150, 300}}},
        {"texts follow the pictures; a marquee is never small",
         slotRecord("1,1,1,0", blocks({"1,1,2", "0,3,4", "0,5,6"})),
         {{B::Picture, 0, 15, 30}, {B::TextSmall, 0, 45, 60}, {B::Marquee, 0, 75, 90}}},
        {"links read items 3, 4 and 5 of their \"{,}\" list",
         slotRecord("0,0,0,2", {Entries({"p.jpg", "http://a", "tip", "0", "7", "8"}),
                                Entries({"p.jpg", "http://a", "tip", "1", "-7", "8"})}),
         {{B::LinkSmall, 0, 105, 120}, {B::Link, 1, -105, 120}}},
        {"pixels are rounded half to even and may be negative",
         slotRecord("2,0,0,0", blocks({"1,2.5,3.5", "1,-2.5,0.4"})),
         {{B::Picture, 0, 30, 60}, {B::Picture, 1, -30, 0}}},
        {"a far button is placed beyond the 16-bit twip range",
         slotRecord("1,0,0,0", blocks({"1,30,5000"})), {{B::Picture, 0, 450, 75000}}},
        {"a coordinate beyond 32-bit twips gets no button",
         slotRecord("1,0,0,0", blocks({"1,30,200000000"})), {}},
        {"counts that are no numbers give no buttons",
         slotRecord("x,,-2,abc", blocks({"1,10,20"})), {}},
        {"counts beyond the fields the row holds place only what is there",
         slotRecord("1000000000,0,0,0", blocks({"1,1,1", "1,2,2"})),
         {{B::Picture, 0, 15, 15}, {B::Picture, 1, 30, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is compared, so the order of the buttons and the absence of extra ones
        // are checked too.
        EXPECT_EQ(PlanEditButtons(c.record).buttons, c.buttons);
    }
}

TEST(EditButtonLayoutTest, CountLabelsAreWrittenAsTheyStand)
{
    // The labels keep the raw text, with its blank, letters or minus sign. Reading them as numbers
    // is left to PreviousElementCount.
    const EditButtonPlan plan = PlanEditButtons(MakeRecord({{8, " 2,abc,-1"}}));
    EXPECT_EQ(plan.picCount, " 2");
    EXPECT_EQ(plan.txtCount, "abc");
    EXPECT_EQ(plan.marqueeCount, "-1");
    EXPECT_EQ(plan.linkCount, "");  // the item after the last "," is empty
    EXPECT_EQ(PlanEditButtons(MakeRecord({{8, "1"}})).txtCount, "");
}

TEST(EditButtonLayoutTest, ReLayoutRemovesThePreviousElementsAndPlacesTheNew)
{
    // Five pictures and three marquees make eight blocks, and the link appended below is the ninth
    // element. With a text count of 0, the sixth block is already the first marquee.
    QStringList first = slotRecord("5,0,3,1", blocks({"1,1,1", "1,1,1", "1,1,1", "1,1,1", "1,1,1", "1,2,2",
                                                      "1,2,2", "1,2,2"}));
    first.append(Entries({"", "", "", "1", "3", "3"}));
    const EditButtonPlan before = PlanEditButtons(first);
    ASSERT_EQ(before.buttons.size(), 9);

    // Elements 1 to n − 1 of each group go: pictures 1..4, marquees 1..2, no link.
    EXPECT_EQ(PreviousElementCount(before.picCount), 5);
    EXPECT_EQ(PreviousElementCount(before.txtCount), 0);
    EXPECT_EQ(PreviousElementCount(before.marqueeCount), 3);
    EXPECT_EQ(PreviousElementCount(before.linkCount), 1);

    // The counts now say two pictures and one text, so the third block is a text although it looks
    // like the first. The 0 in the second block makes that picture button small.
    const EditButtonPlan after = PlanEditButtons(slotRecord("2,1,0,0", blocks({"1,10,10", "0,20,20", "1,30,30"})));
    const QList<SlotButton> expected{{B::Picture, 0, 150, 150}, {B::PictureSmall, 1, 300, 300}, {B::Text, 0, 450, 450}};
    EXPECT_EQ(after.buttons, expected);
}

TEST(EditButtonLayoutTest, PreviousCountLabels)
{
    // Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Blanks around a number do
    // not matter, and a negative number or plain text counts as 0, which leaves nothing to remove.
    const struct {
        const char* label;
        qint64 count;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"2.5", 2}, {"3.5", 4}, {"-4", 0}, {"abc", 0}, {"", 0}, {" 7 ", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviousElementCount(QString::fromUtf8(c.label)), c.count) << c.label;
}

TEST(EditButtonLayoutTest, WidgetButtonsNeedAnExactOneAndTwoNumbers)
{
    // Field 9 has its position in the two items after four zeros, field 12 in the two items after
    // six. The switch is compared as text, so "1 " and "10" leave the button hidden. A position
    // that is missing or no number hides it as well, even when the switch is "1".
    const struct {
        const char* im;   // field 9
        const char* hot;  // field 12
        bool imShown, hotShown;
        qint32 left, top;  // of whichever is shown
    } cases[] = {
        {"1,0,0,0,0,10,20", "0,0,0,0,0,0,0,10,20", true, false, 150, 300},
        {"1 ,0,0,0,0,10,20", "1,0,0,0,0,0,0,10,20", false, true, 150, 300},
        {"10,0,0,0,0,10,20", "1,0,0,0,0,0,0,-1,3000", false, true, -15, 45000},
        {"1,0,0,0,0,x,20", "1,0,0,0,0,0,0,10", false, false, 0, 0},
        {"", "", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.im) + " / " + c.hot);
        const EditButtonPlan plan = PlanEditButtons(MakeRecord({{9, c.im}, {12, c.hot}}));
        EXPECT_EQ(plan.im.shown, c.imShown);
        EXPECT_EQ(plan.im.label, c.imShown ? "1" : "0");
        EXPECT_EQ(plan.hot.shown, c.hotShown);
        EXPECT_EQ(plan.hot.label, c.hotShown ? "1" : "0");
        // No row shows both buttons, so one pair of coordinates is enough. With neither shown, the
        // position is not checked.
        const WidgetButton& shown = c.imShown ? plan.im : plan.hot;
        if (c.imShown || c.hotShown) {
            EXPECT_EQ(shown.left, c.left);
            EXPECT_EQ(shown.top, c.top);
        }
    }
}

TEST(EditButtonLayoutTest, PreviewSizesFitIntoAHundredPixels)
{
    // The longer side becomes 100 and the other is scaled by the same factor and cut off: 80 by
    // 300 gives 8000 / 300 = 26.67, so 26, and 101 by 100 gives 10000 / 101 = 99.01, so 99. Zero
    // and empty sizes come back unchanged, without a division by zero.
    const struct {
        const char *w, *h, *fw, *fh;
    } cases[] = {{"500", "500", "100", "100"}, {"600", "300", "100", "50"}, {"300", "600", "50", "100"},
                 {"80", "300", "26", "100"},   {"100", "100", "100", "100"}, {"0", "0", "0", "0"},
                 {"101", "100", "100", "99"},  {"", "", "", ""}};
    for (const auto& c : cases) {
        const PicturePreview p = FitPreview(QString(), QString::fromUtf8(c.w), QString::fromUtf8(c.h));
        EXPECT_EQ(p.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.fh) << c.w << "x" << c.h;
    }
    // The suffix is added after the extension the address already has. An empty address stays
    // empty, so a slot without a picture does not end up with a bare ".jpg".
    EXPECT_EQ(FitPreview("http://x/a.jpg", "1", "1").url, "http://x/a.jpg.jpg");
    EXPECT_EQ(FitPreview("", "1", "1").url, "");
}

TEST(EditButtonLayoutTest, ItemPicturePanel)
{
    // Only the first character of the header turns the panel on.
    const QString header = "10,0,0,0,0,0,0,0,0,0,0,600,0,500,400,10,-20";
    // In the header, 600 and 0 are the limits for the pictures, 500 and 400 the panel's size, and
    // 10 and -20 its position. Size and position are scaled by 15, so the panel may start above
    // its parent's top edge. A height limit of 0 reads "不限" in the note.
    const EditButtonPlan plan = PlanEditButtons(MakeRecord({{16, header}}));
    ASSERT_TRUE(plan.itemPictures.shown);
    EXPECT_EQ(plan.itemPictures.geometry.width, 7500);
    EXPECT_EQ(plan.itemPictures.geometry.height, 6000);
    EXPECT_EQ(plan.itemPictures.geometry.left, 150);
    EXPECT_EQ(plan.itemPictures.geometry.top, -300);
    EXPECT_EQ(plan.itemPictures.note, "图片大小(像素) 宽度：600 高度：不限 [图片大于此范围时将自动缩小或剪裁]");
    EXPECT_EQ(plan.itemPictures.pictures, "{,}{,}{,}{,}{,}{,}{,}{,}");
    EXPECT_EQ(plan.itemPictures.sizes,
              "500,500{,}500,500{,}500,500{,}500,500{,}500,500{,}500,500{,}500,500{,}500,500{,}");
    EXPECT_EQ(plan.itemPictures.captions, "{,}{,}{,}{,}{,}{,}{,}{,}");
    // The previews are worked out from the default sizes, not from the empty field: 500 by 500
    // fits to 100 by 100.
    for (const PicturePreview& p : plan.itemPictures.previews) {
        EXPECT_EQ(p.url, "");
        EXPECT_EQ(p.width, "100");
        EXPECT_EQ(p.height, "100");
    }

    // The two limits are not treated alike: an empty width stays blank in the note, while an empty
    // height becomes "不限".
    EXPECT_EQ(ItemPictureNote("", "300"), "图片大小(像素) 宽度： 高度：300 [图片大于此范围时将自动缩小或剪裁]");
    EXPECT_EQ(ItemPictureNote("750", ""), "图片大小(像素) 宽度：750 高度：不限 [图片大于此范围时将自动缩小或剪裁]");

    // Sizes that are no numbers leave the panel as it is; filled fields stay.
    QStringList filled = MakeRecord({{16, "1,0,0,0,0,0,0,0,0,0,0,600,0,abc,-4,1,2"},
                                     {17, "a{,}"},
                                     {18, "1,1{,}"},
                                     {19, "c{,}"}});
    // Besides "abc", the -4 also leaves its side unset: a negative height is refused although it
    // is a number. Left and top are read on their own, so 1 still gives 15.
    const EditButtonPlan kept = PlanEditButtons(filled);
    EXPECT_FALSE(kept.itemPictures.geometry.width.has_value());
    EXPECT_FALSE(kept.itemPictures.geometry.height.has_value());
    EXPECT_EQ(kept.itemPictures.geometry.left, 15);
    // A default is present in the plan only when the record's own field is empty, which is what
    // keeps ApplyFieldDefaults from overwriting the member's entries.
    EXPECT_FALSE(kept.itemPictures.pictures || kept.itemPictures.sizes || kept.itemPictures.captions);
    const QStringList before = filled;
    ApplyFieldDefaults(kept, filled);
    EXPECT_EQ(filled, before);

    QStringList empty = MakeRecord({{16, header}});
    ApplyFieldDefaults(plan, empty);
    EXPECT_EQ(empty[17], "{,}{,}{,}{,}{,}{,}{,}{,}");
    EXPECT_EQ(empty[19], "{,}{,}{,}{,}{,}{,}{,}{,}");

    // As a number "01" would be 1, but its first character is 0, so the panel stays off and no
    // defaults are planned.
    const EditButtonPlan off = PlanEditButtons(MakeRecord({{16, "01,0,0"}}));
    EXPECT_FALSE(off.itemPictures.shown);
    EXPECT_FALSE(off.itemPictures.pictures);
}

TEST(EditButtonLayoutTest, DescriptionAndNotesPanels)
{
    // Fields 20 and 22 are headers in the order switch, width, height, left, top, and fields 21
    // and 23 hold the texts. The text "n" alone does not show the notes, because their switch is
    // 0.
    const EditButtonPlan plan = PlanEditButtons(
        MakeRecord({{20, "1,600,400,10,3000"}, {21, "<p>x</p>"}, {22, "0,600,400,10,20"}, {23, "n"}}));
    ASSERT_TRUE(plan.description.shown);
    EXPECT_EQ(plan.description.geometry.width, 9000);
    EXPECT_EQ(plan.description.geometry.height, 6000);
    EXPECT_EQ(plan.description.geometry.left, 150);
    EXPECT_EQ(plan.description.geometry.top, 45000);
    EXPECT_TRUE(plan.description.pageText.endsWith("<body>\r<p>x</p></body></html>"));
    EXPECT_FALSE(plan.notes.shown);

    // The frame leaves 15 twips free on every side, so width and height each shrink by 30.
    const PanelInnerGeometry g = PanelFrame(9000, 6000);
    EXPECT_EQ(g.frameLeft, 15);
    EXPECT_EQ(g.frameTop, 15);
    EXPECT_EQ(g.frameWidth, 8970);
    EXPECT_EQ(g.frameHeight, 5970);
    // Half the free space, cut off: (7500 - 7245) / 2 is 127.5 and gives 127.
    EXPECT_EQ(Centred(7500, 7245), 127);
    EXPECT_EQ(Centred(100000, 7000), 46500);
}

// Runs the page tests on a data root with a member folder. UserDataPath is a global that
// WriteLayoutPages reads, so it has to be set before the pages are written.
class EditButtonLayoutPagesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        UserDataPath = dataPath("\\UserData\\demo");
    }

    QByteArray page(const QString& name) const { return readFileBytes(dataPath("\\UserData\\demo\\temp\\" + name)); }
    // Read as raw bytes, so a change of encoding or line ends fails the comparison as well as a
    // change of text.
    static QByteArray golden(const QString& name) { return readFileBytes(TEST_FILE("golden/") + name); }
};

TEST_F(EditButtonLayoutPagesTest, TheTenPagesAreWrittenByteForByte)
{
    // The character 𠀀 takes two UTF-16 units in a QString, so writing the description also tests
    // how a surrogate pair is encoded. Only the first two slots have a picture and a size; the
    // other six must come out as the same empty page.
    const QStringList record = MakeRecord({
        {16, "1,0,0,0,0,0,0,0,0,0,0,750,0,500,500,0,0"},
        {17, Entries({"http://img.example/shop/a.jpg", "http://img.example/shop/b.gif"}, 8)},
        {18, Entries({"600,300", "80,300", "", "", "", "", "", ""})},
        {20, "1,500,500,0,0"},
        {21, QStringLiteral("<p align=\"center\">纯棉<b>T恤</b>，𠀀 价格</p>\r\n<img src=\"x.jpg\">")},
        {22, "1,500,500,0,600"},
        {23, QStringLiteral("<div>拍下请留言</div>")},
    });
    const WrittenPages pages = WriteLayoutPages(PlanEditButtons(record));

    EXPECT_EQ(page("picview0.html"), golden("layout-picview0.html"));
    EXPECT_EQ(page("picview1.html"), golden("layout-picview1.html"));
    for (int n = 2; n < 8; ++n)
        EXPECT_EQ(page(QStringLiteral("picview%1.html").arg(n)), golden("layout-picview-empty.html")) << n;
    EXPECT_EQ(page("bbinfo.html"), golden("layout-bbinfo.html"));
    EXPECT_EQ(page("notes.html"), golden("layout-notes.html"));
    // The returned paths name the files just written, and a slot without a picture has one too.
    EXPECT_EQ(pages.previews[3], dataPath("\\UserData\\demo\\temp\\picview3.html"));
    EXPECT_EQ(pages.notes, dataPath("\\UserData\\demo\\temp\\notes.html"));
}

TEST_F(EditButtonLayoutPagesTest, HiddenPanelsLeaveTheirEarlierPages)
{
    writeFileBytes(dataPath("\\UserData\\demo\\temp\\bbinfo.html"), "earlier");
    writeFileBytes(dataPath("\\UserData\\demo\\temp\\picview0.html"), "earlier");
    const WrittenPages pages =
        WriteLayoutPages(PlanEditButtons(MakeRecord({{16, "0"}, {20, "0,1,1,1,1"}, {22, "1,1,1,1,1"}})));
    EXPECT_EQ(page("bbinfo.html"), "earlier");
    EXPECT_EQ(page("picview0.html"), "earlier");
    EXPECT_TRUE(pages.description.isEmpty());
    // The record has no notes text, so the expected page is the golden one with its body text cut
    // out. That text must be encoded first, because the golden bytes are in the code page and
    // would not match it otherwise.
    EXPECT_EQ(page("notes.html"), golden("layout-notes.html").replace(CodePage::encode(QStringLiteral("<div>拍下请留言</div>")), ""));
}

TEST_F(EditButtonLayoutPagesTest, NothingIsWrittenWithoutAMemberFolder)
{
    // The description panel is switched on, so only the missing folder can be the reason for the
    // empty path.
    UserDataPath.clear();
    const WrittenPages pages = WriteLayoutPages(PlanEditButtons(MakeRecord({{20, "1,1,1,1,1"}})));
    EXPECT_TRUE(pages.description.isEmpty());
}

}  // namespace


namespace {

// Our own tags around a well-formed body must nest as a strict reader sees them.
TEST(EditButtonLayoutPageShapeTest, PanelPageParsesWithAStrictReader)
{
    for (PanelPage which : {PanelPage::Description, PanelPage::Notes}) {
        // Converted to UTF-8 for the parser, which reads Unicode encodings; this test is about the
        // nesting of the tags, not the code page used for the files.
        const QByteArray text = PanelPageText(which, QStringLiteral("<p>宝贝<b>好</b></p>")).toUtf8();
        pugi::xml_document doc;
        const pugi::xml_parse_result r = doc.load_buffer(text.constData(), text.size());
        ASSERT_TRUE(r) << r.description();
        const pugi::xml_node html = doc.child("html");
        ASSERT_TRUE(html);
        // In pugixml a lookup on a missing node gives an empty node, so a missing head or style
        // fails the comparison instead of crashing the test.
        EXPECT_STREQ(html.child("head").child("style").attribute("type").value(), "text/css");
        EXPECT_EQ(QString::fromUtf8(html.child("head").child_value("title")),
                  which == PanelPage::Description ? "宝贝描述" : "购买须知");
        EXPECT_EQ(QString::fromUtf8(html.child("body").child("p").child_value("b")), "好");
        // pugixml accepts several top-level elements, so a successful parse alone would not reveal
        // markup after the closing html tag.
        EXPECT_FALSE(html.next_sibling());
    }
}

}  // namespace
