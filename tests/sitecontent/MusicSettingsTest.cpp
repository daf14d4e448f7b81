// The music dialog's rules without a window: what the controls show for the
// handed-over items, the items taken back, the stored option text, the
// lyrics' conversions and limit, and the address check.
#include <gtest/gtest.h>

#include "sitecontent/MusicSettings.h"

namespace {

// The items the builder hands over for a site without music settings.
QStringList musicDefaultItems()
{
    QStringList items{QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                      QString(),           QStringLiteral("0"),  QStringLiteral("3000"), QStringLiteral("0"),
                      QStringLiteral("1")};
    // Items 9 and up are empty: no address, no switches stored, no lyrics. An empty switch is not
    // the same as "0", which is why loading has to settle item 11.
    while (items.size() < kMusicItemCount)
        items << QString();
    return items;
}

// Defaults with one item replaced, so that a test shows the effect of that item alone.
QStringList musicItemsWith(int item, const QString& value)
{
    QStringList items = musicDefaultItems();
    items[item] = value;
    return items;
}

TEST(MusicSettingsTest, SiteWithoutMusicOpensWithTheDefaults)
{
    // Not const, because loading also writes settled values back: item 11 goes in empty and comes
    // out as "1".
    QStringList items = musicDefaultItems();
    const MusicControlState s = LoadMusicControls(items, QString());
    // Item 0 "-1" means endless play, which ticks the loop box. The count box still needs
    // something to show and gets "1".
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.playCount, QStringLiteral("1"));
    EXPECT_EQ(s.opacity, QStringLiteral("50%"));
    // List positions are turned back into their texts before comparing, so the test states what
    // the member sees and does not depend on the order of the list.
    EXPECT_EQ(FadeStyleEntries().at(s.fadeIndex), QStringLiteral("整体"));
    EXPECT_EQ(s.fontColour, QStringLiteral("#FFFF80"));
    EXPECT_TRUE(s.noBackColour);
    EXPECT_FALSE(s.backColourShown);
    EXPECT_EQ(IntervalEntries().at(s.intervalIndex), QStringLiteral("3.0秒"));
    EXPECT_EQ(FontTypeEntries().at(s.fontTypeIndex), QStringLiteral("常规"));
    EXPECT_EQ(ArtTextEntries().at(s.artTextIndex), QStringLiteral("无"));
    EXPECT_TRUE(s.addHint);
    EXPECT_FALSE(s.hidePlayer);
    EXPECT_EQ(items[11], QStringLiteral("1"));  // an empty item 11 counts as shown
    EXPECT_FALSE(s.hideLyrics);
    EXPECT_FALSE(s.noMusic);
    // The tip belongs to switched-off music, and music is on here. The cases of the next test show
    // when it appears.
    EXPECT_FALSE(s.showTip);
    EXPECT_TRUE(s.address.isEmpty());
    EXPECT_EQ(s.counter, QStringLiteral("[歌词代码最多3000字节,当前0字节]"));
}

TEST(MusicSettingsTest, StoredValuesMapOntoTheControls)
{
    struct Case {
        int item;
        QString value;
        QString tipSetting;
        bool loop;
        QString playCount;
        bool noMusic;
        bool showTip;
        QString interval;
        QString fade;
    };
    // Values a list does not know fall back: an interval of 1234 shows 3.0秒 and a fade of 9 shows
    // 整体. The play count is the exception and is kept. With item 10 "1" the tip appears while the
    // tip setting is empty, and a setting of "1" suppresses it.
    const Case cases[] = {
        {0, QStringLiteral("7"), {}, false, QStringLiteral("7"), false, false, QStringLiteral("3.0秒"),
         QStringLiteral("整体")},
        {0, QString(), {}, true, QStringLiteral("1"), false, false, QStringLiteral("3.0秒"), QStringLiteral("整体")},
        // A count the list lacks is shown and kept, not turned into "1".
        {0, QStringLiteral("25"), {}, false, QStringLiteral("25"), false, false, QStringLiteral("3.0秒"),
         QStringLiteral("整体")},
        {10, QStringLiteral("1"), {}, true, QStringLiteral("1"), true, true, QStringLiteral("3.0秒"),
         QStringLiteral("整体")},
        {10, QStringLiteral("1"), QStringLiteral("1"), true, QStringLiteral("1"), true, false,
         QStringLiteral("3.0秒"), QStringLiteral("整体")},
        {6, QStringLiteral("1234"), {}, true, QStringLiteral("1"), false, false, QStringLiteral("3.0秒"),
         QStringLiteral("整体")},
        {6, QStringLiteral("500"), {}, true, QStringLiteral("1"), false, false, QStringLiteral("0.5秒"),
         QStringLiteral("整体")},
        {6, QStringLiteral("5000"), {}, true, QStringLiteral("1"), false, false, QStringLiteral("5.0秒"),
         QStringLiteral("整体")},
        {2, QStringLiteral("3"), {}, true, QStringLiteral("1"), false, false, QStringLiteral("3.0秒"),
         QStringLiteral("由右向左")},
        {2, QStringLiteral("2"), {}, true, QStringLiteral("1"), false, false, QStringLiteral("3.0秒"),
         QStringLiteral("中间向两边")},
        {2, QStringLiteral("9"), {}, true, QStringLiteral("1"), false, false, QStringLiteral("3.0秒"),
         QStringLiteral("整体")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("item %1 = \"%2\"").arg(c.item).arg(c.value).toStdString());
        QStringList items = musicItemsWith(c.item, c.value);
        const MusicControlState s = LoadMusicControls(items, c.tipSetting);
        EXPECT_EQ(s.loop, c.loop);
        EXPECT_EQ(s.playCount, c.playCount);
        EXPECT_EQ(s.noMusic, c.noMusic);
        EXPECT_EQ(s.showTip, c.showTip);
        // value() gives an empty string for an index outside the list, so a wrong index shows up
        // as a failed comparison.
        EXPECT_EQ(IntervalEntries().value(s.intervalIndex), c.interval);
        EXPECT_EQ(FadeStyleEntries().value(s.fadeIndex), c.fade);
    }
}

TEST(MusicSettingsTest, StoredColoursAndSwitches)
{
    QStringList items = musicDefaultItems();
    // An empty letter colour is replaced by #FFFF80 both in the controls and in the item itself.
    items[3].clear();
    items[4] = QStringLiteral("#112233");
    items[8].clear();
    items[11] = QStringLiteral("0");
    items[12] = QStringLiteral("0");
    // Stored lyrics hold entities and "<br>"; the box shows plain characters and line breaks. The
    // counter works on the text as shown, so "&lt;" counts as one byte, not four.
    items[13] = QStringLiteral("&lt;b&gt;啊<br>b");
    const MusicControlState s = LoadMusicControls(items, QString());
    EXPECT_EQ(items[3], QStringLiteral("#FFFF80"));
    EXPECT_EQ(s.fontColour, QStringLiteral("#FFFF80"));
    EXPECT_TRUE(s.backColourShown);
    EXPECT_FALSE(s.noBackColour);
    EXPECT_EQ(s.rememberedBackColour, QStringLiteral("#112233"));
    EXPECT_EQ(items[4], QStringLiteral("#112233"));
    EXPECT_FALSE(s.addHint);
    EXPECT_TRUE(s.hidePlayer);
    EXPECT_EQ(items[11], QStringLiteral("0"));
    EXPECT_TRUE(s.hideLyrics);
    EXPECT_EQ(s.lyrics, QStringLiteral("<b>啊\nb"));
    // "<b>" 3, "啊" 2, the line break counts as "<br>" 4, "b" 1.
    EXPECT_EQ(s.counter, QStringLiteral("[歌词代码最多3000字节,当前10字节]"));
}

TEST(MusicSettingsTest, ItemsTakenBackFromTheControls)
{
    // The expected values are listed in the order of the array "checked" below; the two have to be
    // kept in step.
    struct Case {
        MusicControlValues controls;
        QStringList expected;  // items 0, 1, 2, 6, 8, 9, 10, 11, 12, 13
    };
    // Members not set here keep their defaults, and the first expectation relies on them: looping,
    // hint added, player and lyrics shown, music on.
    MusicControlValues base;
    base.opacity = QStringLiteral("50%");
    base.fade = QStringLiteral("整体");
    base.interval = QStringLiteral("3.0秒");
    // Each control is moved away from its default. The switches run in different directions:
    // noMusic true becomes "1" in item 10, while hidePlayer and hideLyrics true become "0" in
    // items 11 and 12. "4.5秒" turns into 4500, "10%" into 10, and the address loses its outer
    // spaces but keeps its letter case.
    MusicControlValues counted = base;
    counted.loop = false;
    counted.playCount = QStringLiteral("25");
    counted.opacity = QStringLiteral("10%");
    counted.fade = QStringLiteral("由右向左");
    counted.interval = QStringLiteral("4.5秒");
    counted.addHint = false;
    counted.hidePlayer = true;
    counted.noMusic = true;
    counted.hideLyrics = true;
    counted.address = QStringLiteral(" HTTP://a/b.wma ");
    counted.lyrics = QStringLiteral("a<i>\nb");
    const Case cases[] = {
        {base,
         {QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("3000"), kLyricsPauseHint,
          QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QString()}},
        {counted,
         {QStringLiteral("25"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("4500"), QString(),
          QStringLiteral("HTTP://a/b.wma"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
          QStringLiteral("a&lt;i&gt;<br>b")}},
    };
    const int checked[] = {0, 1, 2, 6, 8, 9, 10, 11, 12, 13};
    for (const Case& c : cases) {
        QStringList items = musicDefaultItems();
        // Values unlike the defaults are put in items 3 and 5 so that an unwanted overwrite by the
        // collecting step would be noticed.
        items[3] = QStringLiteral("#010203");
        items[5] = QStringLiteral("2");
        CollectMusicItems(c.controls, items);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(items[checked[i]], c.expected[i]) << "item " << checked[i];
        // The handlers' items are left as they were.
        EXPECT_EQ(items[3], QStringLiteral("#010203"));
        EXPECT_EQ(items[5], QStringLiteral("2"));
    }
}

TEST(MusicSettingsTest, NoBackColourRemembersAndRestoresTheColour)
{
    QStringList items = musicItemsWith(4, QStringLiteral("#00FF00"));
    QString remembered;
    // Switching the colour off moves it from item 4 into the remembered string, and switching it
    // on again copies it back. The same string must be passed to both calls, or the colour is
    // lost.
    SetNoBackColour(true, items, remembered);
    EXPECT_TRUE(items[4].isEmpty());
    SetNoBackColour(false, items, remembered);
    EXPECT_EQ(items[4], QStringLiteral("#00FF00"));
}

TEST(MusicSettingsTest, OptionsTextOfTheDefaultsWithTheHint)
{
    QStringList items = musicDefaultItems();
    // The default "1" only says that the hint is wanted; what is stored is the hint's markup. It
    // contains no comma, so it remains a single entry in the joined text, and six blank entries
    // for items 9 to 14 follow it.
    items[8] = kLyricsPauseHint;
    EXPECT_EQ(MusicOptions(items),
              QStringLiteral("-1,50,0,#FFFF80,,0,3000,0,<font size=2 color=red>&lt;移入鼠标可暂停歌词&gt;</font><br>,,,,,,"));
}

TEST(MusicSettingsTest, LyricsLimitAndConversions)
{
    // One Chinese character counts as two bytes, so 1500 of them give exactly 3000, the limit
    // named in the message, and one more gives 3002.
    const QString fifteenHundred(1500, QChar(0x6B4C));  // 歌
    EXPECT_EQ(LyricsByteCount(fifteenHundred), 3000);
    EXPECT_EQ(LyricsByteCount(fifteenHundred + QChar(0x6B4C)), 3002);
    EXPECT_EQ(LyricsLimitMessage(3002),
              QStringLiteral("错误：歌词代码最多3000字节，当前为3002字节，已超出限制字节，请修正后再继续..."));
    struct Case {
        QString typed;
        qsizetype bytes;
        QString stored;
    };
    // Bytes are counted before escaping, with a line break as the four of "<br>": "a\nb" is 1 + 4
    // + 1 = 6, and "\r\n" counts as one break. "<b>x</b>" counts 8 although its stored form is
    // longer.
    const Case cases[] = {
        {QStringLiteral("a\nb"), 6, QStringLiteral("a<br>b")},
        {QStringLiteral("a\r\nb"), 6, QStringLiteral("a<br>b")},
        {QStringLiteral("<b>x</b>"), 8, QStringLiteral("&lt;b&gt;x&lt;/b&gt;")},
        // Escaped whole, so nothing needs rewriting: the lyrics stay as typed.
        {QStringLiteral("<script>alert(3)</script>"), 25, QStringLiteral("&lt;script&gt;alert(3)&lt;/script&gt;")},
        {QStringLiteral("<IFRAME>description"), 19, QStringLiteral("&lt;IFRAME&gt;description")},
        {QStringLiteral("&lt;3 & you"), 11, QStringLiteral("&amp;lt;3 &amp; you")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(LyricsByteCount(c.typed), c.bytes);
        EXPECT_EQ(LyricsForStorage(c.typed), c.stored);
        // The box shows again what was typed.
        EXPECT_EQ(LyricsForEditing(c.stored), QString(c.typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // What the box shows reads back to what was stored.
    EXPECT_EQ(LyricsForStorage(LyricsForEditing(QStringLiteral("&lt;b&gt;啊<br>b"))),
              QStringLiteral("&lt;b&gt;啊<br>b"));
    // Lyrics stored before "&" was written as an entity read as they did.
    EXPECT_EQ(LyricsForEditing(QStringLiteral("a & b&lt;")), QStringLiteral("a & b<"));
}

TEST(MusicSettingsTest, IntervalEntriesBothWays)
{
    // Ten entries in half-second steps from 0.5秒 to 5.0秒, so 500 and 5000 below are the two ends.
    EXPECT_EQ(IntervalEntries().size(), 10);
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("500"), QStringLiteral("0.5秒")},  {QStringLiteral("1000"), QStringLiteral("1.0秒")},
        {QStringLiteral("4500"), QStringLiteral("4.5秒")}, {QStringLiteral("5000"), QStringLiteral("5.0秒")},
    };
    for (const auto& [ms, entry] : cases) {
        EXPECT_EQ(IntervalEntry(ms), entry);
        EXPECT_EQ(IntervalMilliseconds(entry), ms);
    }
    // Off-step, empty, non-numeric and too large values alike show the default entry.
    for (const QString& odd : {QStringLiteral("1234"), QString(), QStringLiteral("x"), QStringLiteral("5500")})
        EXPECT_EQ(IntervalEntry(odd), QStringLiteral("3.0秒"));
}

TEST(MusicSettingsTest, AddressCheck)
{
    // No value means the address is accepted, and an empty or blank one is, since a site may have
    // no music. The scheme is compared after trimming and without regard to letter case. Inside an
    // http address, spaces, quotes of both kinds and angle brackets bring the second message, so
    // such an address cannot break out of the attribute it is written into.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral(" HTTP://a/b.wma"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("ftp://a/b.wma"), kBadMusicAddress},
        {QStringLiteral("a/b.wma"), kBadMusicAddress},
        {QStringLiteral("http://a b"), kUnsafeMusicAddress},
        {QStringLiteral("http://a\"b"), kUnsafeMusicAddress},
        {QStringLiteral("http://a'b"), kUnsafeMusicAddress},
        {QStringLiteral("http://a><script>"), kUnsafeMusicAddress},
    };
    for (const auto& [address, refusal] : cases) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(MusicAddressError(address), refusal);
    }
}

TEST(MusicSettingsTest, DropDownLists)
{
    EXPECT_EQ(OpacityEntries().size(), 11);
    // "50%" stands in the list twice, at 0 and at 6, so an opacity text alone does not tell which
    // entry was chosen.
    EXPECT_EQ(OpacityEntries().at(0), QStringLiteral("50%"));
    EXPECT_EQ(OpacityEntries().at(6), QStringLiteral("50%"));
    EXPECT_EQ(MusicTimesEntries().size(), 20);
    // Each entry goes from text to stored item and back to its index. This fails if two entries
    // share a stored value or if the two conversions stop matching.
    for (int i = 0; i < FadeStyleEntries().size(); ++i)
        EXPECT_EQ(FadeStyleIndex(FadeStyleItem(FadeStyleEntries().at(i))), i);
}

}  // namespace
