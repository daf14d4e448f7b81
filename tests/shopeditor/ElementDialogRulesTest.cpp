// What the link, text, caption and music dialogs show for their items and
// hand back when the member confirms.
#include <gtest/gtest.h>

#include "TemplateFixtures.h"
#include "shopeditor/ElementDialogRules.h"
#include "shopeditor/TemplateRecord.h"
#include "store/TextHelpers.h"

namespace {

// Checks the rules behind the link, text, caption and music dialogs as plain functions, with no
// widgets involved. The values go in as the editor stores them, mostly lists whose entries are
// each closed by "{,}", and the "Shows" functions turn them into what the boxes display. The
// "Confirm" functions take the stored value together with the box contents and give back a refusal
// or the value to store, and for links, texts and music also whether anything changed. Most tests
// run a table of named rows through one such function, so a new rule is usually one more row.
QString entries(int n) { return QStringLiteral("{,}").repeated(n); }
// A closed list splits into one piece more than it has entries: "{,}{,}" gives three pieces for
// two entries, hence the minus one. A list without its closing separator would be counted one
// short.
int entryCount(const QString& list) { return int(SplitText(list, "{,}").size()) - 1; }

TEST(LinkDialogRulesTest, RebuildsTheListKeepingTheOtherEntries)
{
    // Entry 1 is the address and entry 2 the tip. The other ten are distinct so that a lost or
    // shifted entry shows up in the comparison.
    const QString twelve = Entries({"p.jpg", "http://old", "old tip", "1", "5", "6", "a6", "a7", "a8", "a9", "a10", "a11"});
    // A changed list comes back closed and with at least nine entries: eight grow to nine, "p{,}"
    // is filled up to nine, while ten and twelve keep their length. In the first row one empty
    // entry, the address, an empty tip and seven more empties make up the ten.
    const struct Case {
        const char* name;
        QString list, address, tip;
        bool changed;
        QString result;
    } cases[] = {
        {"the opener's ten empty entries come back as ten", entries(10), "http://a", "", true,
         "{,}http://a{,}{,}" + entries(7)},
        {"eight entries come back as nine", Entries({"p", "http://o", "t", "1", "2", "3", "4", "5"}), "http://n", "t",
         true, Entries({"p", "http://n", "t", "1", "2", "3", "4", "5", ""})},
        {"a longer list keeps all", twelve, "http://old", "new tip", true,
         Entries({"p.jpg", "http://old", "new tip", "1", "5", "6", "a6", "a7", "a8", "a9", "a10", "a11"})},
        {"no closing separator", "p{,}http://o{,}t{,}1{,}2{,}3{,}4{,}5{,}6", "http://n", "t", true,
         Entries({"p", "http://n", "t", "1", "2", "3", "4", "5", "6"})},
        {"blanks around an unchanged address change nothing", twelve, "  http://old  ", "old tip", false, ""},
        {"blanks around the tip count", twelve, "http://old", " old tip", true,
         Entries({"p.jpg", "http://old", " old tip", "1", "5", "6", "a6", "a7", "a8", "a9", "a10", "a11"})},
        {"a short list counts its missing entries as empty", "p{,}", "http://n", "", true,
         Entries({"p", "http://n", "", "", "", "", "", "", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkConfirm r = ConfirmLink(c.list, c.address, c.tip);
        EXPECT_FALSE(r.refusal);
        EXPECT_EQ(r.changed, c.changed);
        // An unchanged confirmation promises nothing about the list, so the row with changed set
        // to false leaves its result empty and is not compared.
        if (c.changed) {
            EXPECT_EQ(r.list, c.result);
        }
    }
    EXPECT_EQ(entryCount(ConfirmLink(entries(10), "http://a", "").list), 10);
    const LinkShown shown = LinkDialogShows(twelve);
    EXPECT_EQ(shown.address, "http://old");
    EXPECT_EQ(shown.tip, "old tip");
    // The address loses its outer blanks before it is stored, whereas the tip keeps them, as the "
    // old tip" row shows.
    EXPECT_EQ(ConfirmLink(twelve, "  http://x ", "").address, "http://x");
}

TEST(LinkDialogRulesTest, ATipOfMoreThanSixtyCharactersComesBackWhole)
{
    // 75 characters are more than the box lets a member type. If showing or confirming cut the
    // tip, opening the dialog and pressing OK would count as a change and lose the last 15.
    const QString tip = QString(75, QChar(u'长'));
    const QString list = Entries({"p", "http://a", tip, "1", "", "", "", "", ""});
    EXPECT_EQ(LinkDialogShows(list).tip, tip);
    EXPECT_FALSE(ConfirmLink(list, "http://a", tip).changed);
}

TEST(AddressWarningTest, WarnsAboutAddressesWithoutTheWebPrefixIgnoringCase)
{
    const struct Case {
        QString address;
        bool warns;
    } cases[] = {{"http://a.example/x", false}, {"HTTP://A.EXAMPLE", false}, {"Http://a", false},
                 {"www.example.com", true},     {"https://a.example", true}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LinkAddressWarning(c.address).has_value(), c.warns) << c.address.toStdString();
        EXPECT_EQ(MusicAddressWarning(c.address).has_value(), c.warns) << c.address.toStdString();
    }
    // The wording is compared whole, including the "\r\r" that parts the hint from the advice.
    EXPECT_EQ(*LinkAddressWarning("www.x"),
              QStringLiteral("提示：您设置的链接网址不是以“http://”开头的，可能会无法打开这个链接。\r\r"
                             "注：若无法打开，则请在链接网址前面加上“http://”再试试。"));
    EXPECT_EQ(*MusicAddressWarning("www.x"),
              QStringLiteral("提示：您设置的音乐网址不是以“http://”开头的，浏览器可能会无法播放这个音乐。\r\r"
                             "注：若无法播放，则请在音乐网址前面加上“http://”再试试。"));
    // A warned address is still stored.
    const LinkConfirm link = ConfirmLink(entries(10), "www.x", "");
    EXPECT_TRUE(link.warning);
    EXPECT_TRUE(link.changed);
    EXPECT_EQ(ListItem(SplitText(link.list, "{,}"), 1), "www.x");
}

TEST(TextDialogRulesTest, HandsTheTextBackAsItCameUnlessChanged)
{
    // The prompt depends on whether a text is already there: an empty one asks for input, any
    // other asks for a replacement.
    EXPECT_EQ(TextDialogCaption(""), QStringLiteral("请输入您的文字信息（注意限制字数和行数）："));
    // CR LF must become a single line feed, and so must a lone CR. Turning each character into a
    // break would give an extra empty line after "one".
    EXPECT_EQ(TextForBox("one\r\ntwo\rthree"), "one\ntwo\nthree");
    EXPECT_EQ(TextDialogCaption("x"), QStringLiteral("请使用您的文字更换下面的文字（注意字数和行数限制）："));

    // The first two strings of a row are the stored values, the next two what the boxes hold.
    // Stored text is compared in its box form, so a difference in line breaks alone is no change
    // and the original breaks come back. Once the text does change, every break is written as CR
    // LF: "one\ntwo\nthree" in the box returns "one\r\ntwo\r\nthree".
    const struct Case {
        const char* name;
        QString text, address, box, typed;
        bool changed;
        QString newText, newAddress;
    } cases[] = {
        {"empty and unchanged", "", "", "", "", false, "", ""},
        {"several lines with CR LF unchanged", "one\r\ntwo", "http://a", "one\ntwo", "http://a", false, "one\r\ntwo",
         "http://a"},
        {"several lines with LF unchanged", "one\ntwo", "", "one\ntwo", "", false, "one\ntwo", ""},
        {"a changed text keeps CR LF breaks", "one\r\ntwo", "", "one\ntwo\nthree", "", true, "one\r\ntwo\r\nthree", ""},
        {"a new line in a one-line text", "one", "", "one\ntwo", "", true, "one\r\ntwo", ""},
        {"blanks around an unchanged address", "t", "http://a", "t", "  http://a ", false, "t", "http://a"},
        {"blanks in the text count", "t", "", " t", "", true, " t", ""},
        {"a new address", "t", "", "t", "http://b", true, "t", "http://b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextConfirm r = ConfirmText(c.text, c.address, c.box, c.typed);
        EXPECT_FALSE(r.refusal);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.text, c.newText);
        EXPECT_EQ(r.address, c.newAddress);
    }
}

TEST(CaptionDialogRulesTest, EditsOneSlotOfEightCaptions)
{
    // The slot arrives as text and counts from 0. A valid slot yields exactly eight captions, cut
    // or filled up as needed, so "a{,}b" with slot 1 confirmed as "b" returns a, b and six empty
    // entries.
    const struct Case {
        const char* name;
        QString slot, list, caption;
        QString result;
    } cases[] = {
        {"empty field", "2", "", "new", Entries({"", "", "new"}, 8)},
        {"more than eight keep their first eight", "0", Entries({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}),
         "A", Entries({"A", "b", "c", "d", "e", "f", "g", "h"})},
        {"seven come back as eight", "6", Entries({"a", "b", "c", "d", "e", "f", "g"}), "G",
         Entries({"a", "b", "c", "d", "e", "f", "G", ""})},
        {"confirming unchanged rewrites the eight-caption form", "1", "a{,}b", "b", Entries({"a", "b"}, 8)},
        {"a slot outside 0 to 7 changes nothing", "9", Entries({"a"}, 8), "x", Entries({"a"}, 8)},
        {"a slot that is no number changes nothing", "x", Entries({"a"}, 8), "x", Entries({"a"}, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptionConfirm r = ConfirmCaption(c.slot, c.list, c.caption);
        EXPECT_FALSE(r.refusal);
        EXPECT_EQ(r.list, c.result);
    }
    EXPECT_EQ(CaptionDialogShows("1", Entries({"a", "b"}, 8)).caption, "b");
    // Validity depends on the slot number alone: 7 is accepted although the list is empty, 8 is
    // the first one past the end.
    EXPECT_TRUE(CaptionDialogShows("7", "").slotValid);
    EXPECT_FALSE(CaptionDialogShows("8", "").slotValid);
    const QString longCaption(70, QChar(u'字'));
    const QString list = Entries({"", longCaption}, 8);
    EXPECT_EQ(CaptionDialogShows("1", list).caption, longCaption);
    EXPECT_EQ(ConfirmCaption("1", list, longCaption).list, list);
}

TEST(MusicDialogRulesTest, ShowsTheStoredSettings)
{
    // Entry 0 is "0" for no music, entry 1 is the number of plays with 0 standing for a loop, and
    // entry 2 is the address. A loop shows a blank count.
    const struct Case {
        const char* name;
        QString list;
        bool noMusic, loop;
        QString count, address;
    } cases[] = {
        {"the opener's default", "1{,}0{,}" + entries(8), false, true, "", ""},
        {"twenty plays", "1{,}20{,}http://m/a.wma{,}", false, false, "20", "http://m/a.wma"},
        {"off, three plays", "0{,}3{,}http://m/a.wma{,}", true, false, "3", "http://m/a.wma"},
        {"a count that is no number counts as one", "1{,}x{,}{,}", false, false, "1", ""},
        {"a count outside 1 to 20 is shown", "1{,}25{,}{,}", false, false, "25", ""},
        {"two entries read as no address", "1{,}0", false, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MusicShown s = MusicDialogShows(c.list);
        EXPECT_EQ(s.noMusic, c.noMusic);
        EXPECT_EQ(s.loop, c.loop);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.address, c.address);
    }
}

TEST(MusicDialogRulesTest, WritesThreeEntries)
{
    // The result has three entries whatever came in, and it is compared with the stored list as
    // written. The ten-entry default therefore counts as changed even when the member touched
    // nothing, because it shrinks to "1{,}0{,}{,}".
    const struct Case {
        const char* name;
        QString list;
        bool noMusic, loop;
        QString count, address;
        bool changed;
        QString result;
    } cases[] = {
        {"the default confirmed unchanged is rewritten short", "1{,}0{,}" + entries(8), false, true, "", "", true,
         "1{,}0{,}{,}"},
        {"three plays kept", "1{,}3{,}http://m/a{,}", false, false, "3", "http://m/a", false, "1{,}3{,}http://m/a{,}"},
        {"a count outside 1 to 20 kept", "1{,}25{,}http://m/a{,}", false, false, "25", "http://m/a", false,
         "1{,}25{,}http://m/a{,}"},
        {"no music keeps loop and address", "1{,}0{,}http://m/a{,}", true, true, "", "http://m/a", true,
         "0{,}0{,}http://m/a{,}"},
        {"plays without a chosen count play once", "1{,}0{,}{,}", false, false, "", "", true, "1{,}1{,}{,}"},
        {"the address is trimmed", "1{,}0{,}{,}", false, true, "", "  http://m/b ", true, "1{,}0{,}http://m/b{,}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MusicConfirm r = ConfirmMusic(c.list, c.noMusic, c.loop, c.count, c.address);
        EXPECT_FALSE(r.refusal);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.list, c.result);
    }
}

TEST(RefusedValuesTest, TextsThatWouldBreakTheTemplateAreRefused)
{
    // Each marker is tried in every field of each dialog, since a single unchecked field would be
    // enough to let one into the template.
    const QString markers[] = {"a</F>b", "a<//R>", "<///T>"};
    for (const QString& m : markers) {
        SCOPED_TRACE(m.toStdString());
        EXPECT_TRUE(ConfirmLink(entries(10), "http://" + m, "").refusal);
        EXPECT_TRUE(ConfirmLink(entries(10), "", m).refusal);
        EXPECT_TRUE(ConfirmText("", "", m, "").refusal);
        EXPECT_TRUE(ConfirmText("", "", "", m).refusal);
        EXPECT_TRUE(ConfirmCaption("0", "", m).refusal);
        EXPECT_TRUE(ConfirmMusic("", false, true, "", m).refusal);
    }
    // The list separator only where the value is one entry of a list.
    EXPECT_TRUE(ConfirmLink(entries(10), "http://a{,}b", "").refusal);
    EXPECT_TRUE(ConfirmLink(entries(10), "", "a{,}b").refusal);
    EXPECT_TRUE(ConfirmCaption("0", "", "a{,}").refusal);
    EXPECT_TRUE(ConfirmMusic("", false, true, "", "http://m/{,}").refusal);
    // The text dialog returns its text and address as two separate values, not joined in a list,
    // so a separator inside them splits nothing.
    EXPECT_FALSE(ConfirmText("", "", "a{,}b", "http://a{,}").refusal);
    EXPECT_EQ(*RefusedValueMessage("x</F>", false), QStringLiteral("抱歉！您输入的内容中不能含有“</F>”，请您修改后再确认。"));
}

}  // namespace
