// The editor's side of the element exchange: which fields each command hands
// over and takes back, the slot previews, mute and the item-picture slots.
#include <gtest/gtest.h>

#include "TemplateFixtures.h"
#include "shopeditor/ElementEdit.h"
#include "shopeditor/PageGenerator.h"
#include "shopeditor/PreviewFit.h"
#include "store/TextHelpers.h"

namespace {

using K = ElementKind;

// In these lists the separator closes an entry, so ten separators are ten empty entries.
QString ten() { return QStringLiteral("{,}").repeated(10); }

// Two pictures, one text, two marquees and three links: 58 fields, each
// holding its own number as text, so that a moved field shows.
QStringList numberedRecord()
{
    // The size follows from the counts: elements start at field 30, a picture, text or marquee
    // block takes five fields and a link one, so 30 + 2*5 + 1*5 + 2*5 + 3 = 58.
    QStringList r;
    for (int n = 0; n < 58; ++n)
        r << QStringLiteral("f%1").arg(n);
    // Pictures, texts, marquees, links: the same numbers as kCounts, and the two must agree.
    r[8] = QStringLiteral("2,1,2,3");
    return r;
}

const ElementCounts kCounts{2, 1, 2, 3};

TEST(ElementExchangeTest, EachCommandHandsOverAndTakesBackItsOwnFields)
{
    // `items` is the length of the argument list, `fields` the record fields behind it; link and
    // music hand over two items for one field. The text block starts at 30 + 2*5 = 40 and hands
    // over 42 and 44; marquee 1 starts at 40 + 5 + 5 = 50.
    const struct Case {
        const char* name;
        K kind;
        qint64 index;
        QString dialog;
        qsizetype items;
        std::vector<qint64> fields;
    } cases[] = {
        {"picture block 0", K::Picture, 0, "frm网店图片设置", 5, {30, 31, 32, 33, 34}},
        {"picture block 1", K::Picture, 1, "frm网店图片设置", 5, {35, 36, 37, 38, 39}},
        {"the text follows the pictures", K::Text, 0, "frm编辑文字", 2, {42, 44}},
        {"marquee 1 of 2 is the second marquee", K::Marquee, 1, "frm走马灯图片设置", 5, {50, 51, 52, 53, 54}},
        {"link l after all blocks", K::Link, 2, "frm编辑链接", 2, {57}},
        {"instant messenger", K::Messenger, 0, "frmIMSet", 2, {10, 11}},
        {"hot pictures", K::Hot, 0, "frmHot图片设置", 4, {12, 13, 14, 15}},
        {"music", K::Music, 0, "frm模板背景音乐", 2, {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList record = numberedRecord();
        const auto e = ExchangeFor(c.kind, c.index, kCounts, record.size());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->dialog, c.dialog);
        EXPECT_EQ(e->fields, c.fields);
        const QStringList args = ArgsFor(*e, record);
        ASSERT_EQ(args.size(), c.items);
        for (size_t n = 0; n < c.fields.size(); ++n)
            EXPECT_EQ(args[qsizetype(n)], QStringLiteral("f%1").arg(c.fields[n]));

        // Back: exactly the element's fields change.
        QStringList answer = args;
        // Items without a field are changed too, so the loop below would catch one that was
        // written into the record.
        for (QString& a : answer)
            a = QStringLiteral("new ") + a;
        QStringList after = record;
        TakeBack(*e, answer, after);
        for (qsizetype f = 0; f < record.size(); ++f) {
            const bool mine = std::find(c.fields.begin(), c.fields.end(), f) != c.fields.end();
            EXPECT_EQ(after[f], mine ? QStringLiteral("new ") + record[f] : record[f]) << "field " << f;
        }
    }
}

TEST(ElementExchangeTest, EmptyFieldsGetTheirDefaults)
{
    // With the fields empty, what ArgsFor returns is its defaults. List lengths differ by kind:
    // five entries for a picture block, ten for marquee, link and messenger, fifteen for hot
    // pictures. Header fields stay empty.
    QStringList record(58);
    record[8] = QStringLiteral("2,1,2,3");
    const struct Case {
        const char* name;
        K kind;
        QStringList args;
    } cases[] = {
        {"picture lists of five", K::Picture,
         {"", "", "{,}{,}{,}{,}{,}", "{,}{,}{,}{,}{,}", "{,}{,}{,}{,}{,}"}},
        {"marquee lists of ten", K::Marquee, {"", "", ten(), ten(), ten()}},
        {"hot lists of fifteen, the header unchanged", K::Hot,
         {"", QStringLiteral("{,}").repeated(15), QStringLiteral("{,}").repeated(15), QStringLiteral("{,}").repeated(15)}},
        {"link of ten entries", K::Link, {ten(), ""}},
        {"messenger names and codes", K::Messenger, {ten(), ten()}},
        {"music on, endless, no address", K::Music, {"1{,}0{,}{,}{,}{,}{,}{,}{,}{,}{,}", ""}},
        {"text stays empty", K::Text, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = ExchangeFor(c.kind, 0, kCounts, record.size());
        ASSERT_TRUE(e);
        EXPECT_EQ(ArgsFor(*e, record), c.args);
    }
}

TEST(ElementExchangeTest, ElementsTheLayoutDidNotPlaceOpenNothing)
{
    // A valid index runs from 0 to the count minus 1, so picture 2 of two fails. The record must
    // also reach the element's field: link 2 is field 57, which a record of 57 fields (0 to 56)
    // lacks, and music needs field 25.
    const struct Case {
        const char* name;
        K kind;
        qint64 index;
        qsizetype recordSize;
    } cases[] = {
        {"picture past the count", K::Picture, 2, 58}, {"text past the count", K::Text, 1, 58},
        {"marquee past the count", K::Marquee, 2, 58}, {"link past the count", K::Link, 3, 58},
        {"negative index", K::Link, -1, 58},           {"record without the link's field", K::Link, 2, 57},
        {"record without the music field", K::Music, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ExchangeFor(c.kind, c.index, kCounts, c.recordSize));
    }
    // A label that is negative or no number counts as 0 and does not disturb the others.
    EXPECT_EQ(CountsFromLabels("2", "x", "-1", "3.0").pictures, 2);
    EXPECT_EQ(CountsFromLabels("2", "x", "-1", "3").texts, 0);
    EXPECT_EQ(CountsFromLabels("2", "x", "-1", "3").marquees, 0);
}

TEST(ElementExchangeTest, ADialogThatLeavesFewerItemsBlanksNoField)
{
    QStringList record = numberedRecord();
    const auto e = ExchangeFor(K::Hot, 0, kCounts, record.size());
    ASSERT_TRUE(e);
    // One item for four fields: a field whose item is missing keeps its text.
    TakeBack(*e, {QStringLiteral("h")}, record);
    EXPECT_EQ(record[12], "h");
    EXPECT_EQ(record[13], "f13");
}

TEST(PreviewFitTest, FitsIntoTheBoxKeepingProportions)
{
    // The longer side takes the box size; the other is scaled and cut, not rounded: 480 * 150 /
    // 640 = 112.5 gives 112. A picture that already fits is not enlarged, and a size with a part
    // that is no number comes back as it was.
    const struct Case {
        QString w, h;
        int box;
        FittedSize fitted;
    } cases[] = {
        {"640", "480", 150, {"150", "112"}}, {"640", "480", 100, {"100", "75"}},
        {"640", "480", 50, {"50", "37"}},    {"300", "200", 100, {"100", "66"}},
        {"300", "500", 150, {"90", "150"}},  {"80", "60", 100, {"80", "60"}},
        {"100", "100", 100, {"100", "100"}}, {"", "", 100, {"", ""}},
        {"abc", "40", 100, {"abc", "40"}},   {"60", "400", 100, {"15", "100"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitIntoBox(c.w, c.h, c.box), c.fitted) << c.w.toStdString() << "x" << c.h.toStdString() << " in "
                                                         << c.box;
    // The layout's 100-pixel previews use the same fit.
    const PicturePreview p = FitPreview("http://x/a.jpg", "640", "480");
    // The preview address is the picture's own with one more extension. The tests below show .png
    // followed by .png, but .gif followed by .jpg.
    EXPECT_EQ(p.url, "http://x/a.jpg.jpg");
    EXPECT_EQ(p.width, "100");
    EXPECT_EQ(p.height, "75");
}

TEST(ElementExchangeTest, WidgetPreviewsCoverEverySlot)
{
    QStringList record(58);
    record[8] = QStringLiteral("2,1,2,3");
    // Width and height are items 3 and 4 here, but items 1 and 2 in the hot pictures' field 12. In
    // a box of 150, 640 by 480 becomes 150 by 112; in the hot pictures' box of 50 it becomes 50 by
    // 37.
    record[31] = QStringLiteral("1,10,20,640,480,");
    record[32] = Entries({"http://p/a.jpg", "http://p/b.gif"});
    record[12] = QStringLiteral("1,640,480,3,5,60,60,10,10");
    // One preview comes back per slot, filled or not. The marquee's header is empty, so its
    // previews have the box of 100 but no width or height.
    const struct Case {
        K kind;
        size_t pages;
        SlotPreview first, last;
    } cases[] = {
        {K::Picture, 5, {"http://p/a.jpg", "150", "150", "112", "#EBE9EE"}, {"", "150", "150", "112", "#EBE9EE"}},
        {K::Marquee, 10, {"", "100", "", "", "#EBE9EE"}, {"", "100", "", "", "#EBE9EE"}},
        {K::Hot, 15, {"", "50", "50", "37", "#EBE9EE"}, {"", "50", "50", "37", "#EBE9EE"}},
    };
    for (const Case& c : cases) {
        const auto e = ExchangeFor(c.kind, 0, kCounts, record.size());
        ASSERT_TRUE(e && e->previews);
        const auto pages = WidgetPreviews(*e->previews, ArgsFor(*e, record));
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_EQ(pages.front(), c.first);
        EXPECT_EQ(pages.back(), c.last);
    }
    const auto e = ExchangeFor(K::Picture, 0, kCounts, record.size());
    // Slot previews use the address unchanged, without the extra extension FitPreview adds.
    EXPECT_EQ(WidgetPreviews(*e->previews, ArgsFor(*e, record))[1].url, "http://p/b.gif");
}

TEST(MuteTest, TheTemplateKeepsItsMusicWhileTheWorkingPagePlaysNone)
{
    // Both results hold the first three entries, each closed by a separator, whatever the field's
    // length. They differ in the first entry alone, the on switch: `silent` sets it to 0, `kept`
    // leaves it, even when it is empty.
    const struct Case {
        QString field, silent, kept;
    } cases[] = {
        {"1{,}3{,}http://m/a.mp3{,}{,}{,}", "0{,}3{,}http://m/a.mp3{,}", "1{,}3{,}http://m/a.mp3{,}"},
        {"1{,}0{,}http://m/a.mp3", "0{,}0{,}http://m/a.mp3{,}", "1{,}0{,}http://m/a.mp3{,}"},
        {"", "0{,}{,}{,}", "{,}{,}{,}"},
    };
    for (const Case& c : cases) {
        const MuteFields m = MuteMusic(c.field);
        EXPECT_EQ(m.silent, c.silent);
        EXPECT_EQ(m.kept, c.kept);
    }

    QStringList record = LoadDemoTemplate(QStringLiteral("custom-area-spring.txt"));
    ASSERT_GT(record.size(), 25);
    const MuteFields m = MuteMusic(record[25]);
    const QString address = ListItem(SplitText(m.kept, "{,}"), 2);
    // Every string contains the empty one, so without an address the checks on the kept page would
    // pass without proving anything.
    ASSERT_FALSE(address.isEmpty());
    record[25] = m.silent;
    const GeneratedPage silent = GeneratePage(TemplateRecord(record));
    EXPECT_FALSE(silent.musicOn);
    EXPECT_FALSE(silent.workingPage.contains(address));
    // The same record is generated again with just field 25 exchanged, so the music's return can
    // come from nothing else.
    record[25] = m.kept;
    const GeneratedPage kept = GeneratePage(TemplateRecord(record));
    EXPECT_TRUE(kept.musicOn);
    EXPECT_TRUE(kept.workingPage.contains(address));
    EXPECT_TRUE(kept.code.contains(address));
}

ItemPictureLists eightFilled()
{
    QString p, s, c;
    for (int i = 0; i < 8; ++i) {
        p += QStringLiteral("http://p/%1.jpg{,}").arg(i);
        s += QStringLiteral("%1,%1{,}").arg(100 + i);
        c += QStringLiteral("c%1{,}").arg(i);
    }
    return {p, s, c};
}

TEST(ItemPicturesTest, RemovingEmptiesOneSlotInPlace)
{
    const ItemPictureLists removed = RemoveItemPicture(eightFilled(), 3);
    const QStringList p = SplitText(removed.pictures, "{,}"), s = SplitText(removed.sizes, "{,}"),
                      c = SplitText(removed.captions, "{,}");
    // Eight entries, each closed by a separator, split into nine parts; the ninth is the empty
    // rest.
    ASSERT_EQ(p.size(), 9);
    ASSERT_EQ(s.size(), 9);
    ASSERT_EQ(c.size(), 9);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i], i == 3 ? QString() : QStringLiteral("http://p/%1.jpg").arg(i));
        // An emptied slot gets the size 500,500 instead of an empty entry; its address and caption
        // do become empty.
        EXPECT_EQ(s[i], i == 3 ? QStringLiteral("500,500") : QStringLiteral("%1,%1").arg(100 + i));
        EXPECT_EQ(c[i], i == 3 ? QString() : QStringLiteral("c%1").arg(i));
    }

    // Empty lists are first filled up to eight slots, and all eight sizes become 500,500, not just
    // that of slot 5.
    const ItemPictureLists fromEmpty = RemoveItemPicture({}, 5);
    EXPECT_EQ(fromEmpty.pictures, QStringLiteral("{,}").repeated(8));
    EXPECT_EQ(fromEmpty.sizes, QStringLiteral("500,500{,}").repeated(8));
    EXPECT_EQ(fromEmpty.captions, QStringLiteral("{,}").repeated(8));
}

TEST(ItemPicturesTest, SlotEntriesStayInPlaceWhateverTheListLength)
{
    // The result has eight closed entries in each case. Writing slot 4 of a two-entry list adds
    // empty entries 2 and 3 before the X and three more after it. A slot of 8 writes no X, yet the
    // list is still filled up.
    const struct Case {
        const char* name;
        QString list;
        int slot;
        QString expected;
    } cases[] = {
        {"short list filled up", "a{,}b{,}", 4, "a{,}b{,}{,}{,}X{,}{,}{,}{,}"},
        {"long list cut to eight", "0{,}1{,}2{,}3{,}4{,}5{,}6{,}7{,}8{,}9{,}", 7, "0{,}1{,}2{,}3{,}4{,}5{,}6{,}X{,}"},
        {"no closing separator", "a{,}b", 1, "a{,}X{,}{,}{,}{,}{,}{,}{,}"},
        {"slot outside 0 to 7 changes nothing", "a{,}b{,}", 8, "a{,}b{,}{,}{,}{,}{,}{,}{,}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceSlotEntry(c.list, c.slot, "X", ""), c.expected) << c.name;
}

TEST(ItemPicturesTest, PickingPutsAddressSizeAndMemoIntoTheSlot)
{
    // Of the pick, item 1 is the address, items 2 and 3 the size and item 4 the memo, which
    // becomes the caption. The slot stores the full size, 800,600; the preview alone is scaled, to
    // 100 by 75.
    const struct Case {
        const char* name;
        QStringList pick;
        QString size, caption;
        PicturePreview preview;
    } cases[] = {
        {"large picture", {"1", "http://p/new.jpg", "800", "600", "memo", "", ""}, "800,600", "memo",
         {"http://p/new.jpg.jpg", "100", "75"}},
        {"small picture keeps its size", {"1", "http://p/s.gif", "60", "40", "", "", ""}, "60,40", "",
         {"http://p/s.gif.jpg", "60", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemPictureLists before = eightFilled();
        const ItemPictureLists after = PickItemPicture(before, 2, c.pick);
        // Comparing whole lists also shows that the other seven slots kept their entries.
        EXPECT_EQ(after.pictures, ReplaceSlotEntry(before.pictures, 2, c.pick[1], ""));
        EXPECT_EQ(after.sizes, ReplaceSlotEntry(before.sizes, 2, c.size, ""));
        EXPECT_EQ(after.captions, ReplaceSlotEntry(before.captions, 2, c.caption, ""));
        EXPECT_EQ(ListItem(SplitText(after.captions, "{,}"), 2), c.caption);
        const PicturePreview p = PickedPreview(c.pick);
        EXPECT_EQ(p.url, c.preview.url);
        EXPECT_EQ(p.width, c.preview.width);
        EXPECT_EQ(p.height, c.preview.height);
    }
}

TEST(ItemPicturesTest, AnUploadedPictureIsPreviewedAsTheLayoutShowsIt)
{
    ItemPictureLists lists = eightFilled();
    lists.pictures = ReplaceSlotEntry(lists.pictures, 6, "http://p/up.png", "");
    lists.sizes = ReplaceSlotEntry(lists.sizes, 6, "300,200", "");
    const PicturePreview p = UploadedPreview(lists, 6);
    EXPECT_EQ(p.url, "http://p/up.png.png");
    EXPECT_EQ(p.width, "100");
    EXPECT_EQ(p.height, "66");
    // The removed slot still has the size 500,500, but without an address the preview address
    // stays empty and gets no extension.
    EXPECT_EQ(UploadedPreview(RemoveItemPicture(lists, 6), 6).url, "");
}

}  // namespace
