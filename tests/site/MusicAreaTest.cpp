/*
 * Builds area 4, whose content is either its stored text or the lyrics and player block from
 * CreateTextHtml; the music fields decide which. The tests fill the area's fields and the music
 * fields of version 0, call CreateMusicAreaHtml and check the returned cell fragment, the page
 * file "4" and the rule for Layer4 in LayerCss. The fields have to be in place before the call,
 * and LayerCss has to be emptied between cases that look at it afresh.
 */
#include "SiteFixture.h"
#include "site/MusicArea.h"
#include "site/StyleStrings.h"

namespace {

class MusicAreaTest : public SitePageTest {
protected:
    // Area 4's fields 41 to 48.
    void setArea(const QStringList& fields)
    {
        // Only as many fields as the list holds are set; the rest keep what they had. The same
        // goes for setMusic.
        for (int i = 0; i < fields.size(); ++i)
            SetSiteField(0, 41 + i, fields[i]);
    }
    // Fields 341 to 346.
    void setMusic(const QStringList& fields)
    {
        for (int i = 0; i < fields.size(); ++i)
            SetSiteField(0, 341 + i, fields[i]);
    }
};

TEST_F(MusicAreaTest, PictureWithStoredTextBelowMatchesItsPage)
{
    setArea({"", "http://img.example/p4.jpg", "280", "210", "1122", "<p>歌词</p>", "", "1"});
    // The style "1" puts the text below the picture. The fragment then starts with a bare ">", so
    // the 22 in the code does not align the cell.
    EXPECT_TRUE(CreateMusicAreaHtml(0, 0).startsWith("><div id=\"Layer4\"><table width=\"280\""));
    EXPECT_EQ(pageBytes("4"), goldenBytes("music-4-text-below.html"));
    EXPECT_EQ(LayerCss, "#Layer4 {\r    position:absolute;\r    width:280px;\r    height:210px;\r    z-index:4;\r}");
}

// In the first two cases there is no foreground and the block stands alone. In the third the same
// area fields as in the test above give an aligned cell, because the block lies over the picture,
// whatever the style says about stored text.
TEST_F(MusicAreaTest, LyricsAndPlayerBlockPagesMatchTheirPages)
{
    struct Case {
        const char* golden;
        QStringList area;   // 41 to 48
        QStringList music;  // 341 to 346
        int mode;
        const char* fragmentStart;
    } cases[] = {
        {"music-4-lyrics-player.html",
         {"http://img.example/bg4.jpg", "", "", "", "", "<p>stored</p>", "", "1"},
         {"http://m.example/a.mp3", "0", "1", "1", "-1,80,2,FFFF00,,1,5000,0,,,,,,,", "第一行<br>第二行"},
         1,
         " background=\"http://img.example/bg4.jpg\"><table width=\"280\""},
        {"music-4-lyrics-fallback.html",
         {"", "", "", "", "", "<p>stored</p>", "", ""},
         {"", "1", "0", "1", "", "la la"},
         0,
         "><table width=\"280\""},
        {"music-4-picture-block.html",
         {"", "http://img.example/p4.jpg", "280", "210", "1122", "<p>stored</p>", "", "1"},
         {"http://m.example/a.mp3", "0", "1", "1", "", "歌词"},
         0,
         " align=\"right\" valign=\"bottom\"><div id=\"Layer4\"><table width=\"280\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        LayerCss.clear();
        setArea(c.area);
        setMusic(c.music);
        // Both the fragment and the file depend on the mode, which is handed on to the block.
        EXPECT_TRUE(CreateMusicAreaHtml(0, c.mode).startsWith(QString::fromUtf8(c.fragmentStart)));
        EXPECT_EQ(pageBytes("4"), goldenBytes(c.golden));
    }
}

TEST_F(MusicAreaTest, TheMusicTestChoosesTheLyricsBlock)
{
    // There are two ways to the block. One needs an address in 341, 0 in 342 and 1 in 343; the
    // other needs 1 in 344 and lyrics in 346. The last case misses both: the player is shown but
    // has no address, and the lyrics are shown but empty.
    struct Case {
        const char* what;
        QStringList music;  // 341 to 346
        bool block;
    } cases[] = {
        {"music on, player shown", {"http://m.example/a.mp3", "0", "1", "", "", ""}, true},
        {"music on, player hidden, no lyrics", {"http://m.example/a.mp3", "0", "0", "", "", ""}, false},
        {"music off, player shown", {"http://m.example/a.mp3", "1", "1", "", "", ""}, false},
        {"lyrics shown", {"", "1", "0", "1", "", "la la"}, true},
        {"lyrics shown but empty", {"", "0", "1", "1", "", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored text is filled in for each case, so the area always has something to fall
        // back on when the block is not chosen.
        setArea({"", "", "", "", "1000", "<p>stored</p>", "", "1"});
        setMusic(c.music);
        const QString fragment = CreateMusicAreaHtml(0, 1);
        if (c.block) {
            // No foreground: the block alone, no rule, no alignment.
            EXPECT_EQ(fragment, ">" + CreateTextHtml(0, "1"));
        } else {
            // The stored text comes without a layer around it, since there is no picture for it to
            // lie on.
            EXPECT_EQ(fragment, "><p>stored</p>");
        }
        EXPECT_TRUE(LayerCss.isEmpty());
    }
}

TEST_F(MusicAreaTest, TheBlockLiesOverThePictureWithTheAreasAlignment)
{
    setArea({"bg4.jpg", "p.jpg", "280", "210", "1122", "<p>stored</p>", "", "1"});
    setMusic({"http://m.example/a.mp3", "0", "1", "", "-1,80,2,FFFF00,,1,5000,0,,,,,,,", ""});
    const QString fragment = CreateMusicAreaHtml(0, 0);
    // CreateTextHtml is asked with the same fields still set, so this checks where the block is
    // placed and not what it contains. The alignment comes before the background, and the stored
    // text is gone.
    EXPECT_EQ(fragment, " align=\"right\" valign=\"bottom\" background=\"bg4.jpg\"><div id=\"Layer4\">"
                            + CreateTextHtml(0, "0") + "</div>\r<img src=\"p.jpg\" width=\"280\" height=\"210\" />");
    // The page file carries the same attributes, after a cell height taken from the picture's 210.
    EXPECT_TRUE(pageBytes("4").contains("    <td height=\"210\" align=\"right\" valign=\"bottom\" background=\"bg4.jpg\">\r      <div id=\"Layer4\">"));
}

TEST_F(MusicAreaTest, TextOrderAndForegroundKinds)
{
    // Alignment needs a text over a picture: with an empty style the text lies above and the
    // digits 22 count, while the picture alone ignores them. Flash is recognised by a capital
    // ending too, and the 1 as second digit leaves out the window mode. A quote in the address is
    // written as &quot;.
    struct Case {
        const char* what;
        QStringList area;  // 41 to 48
        QString expected;
    } cases[] = {
        {"empty style: text above", {"", "p.jpg", "1", "2", "1122", "<i>t</i>", "", ""},
         " align=\"right\" valign=\"bottom\"><div id=\"Layer4\"><i>t</i></div>\r<img src=\"p.jpg\" width=\"1\" height=\"2\" />"},
        {"picture alone: no alignment", {"", "p.jpg", "1", "2", "1122", "", "", "2"}, "><img src=\"p.jpg\" width=\"1\" height=\"2\" />"},
        {"Flash without window mode", {"", "a.SWF", "1", "2", "1100", "", "", ""},
         "><object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://static.velmora.localhost:8710/pub/shockwave/cabs/flash/swflash.cab#version=7,0,19,0\" width=\"1\" height=\"2\">\r"
         "         <param name=\"movie\" value=\"a.SWF\" />\r"
         "         <param name=\"quality\" value=\"high\" />\r"
         "         <param name=\"allowScriptAccess\" value=\"never\">\r"
         "         <param name=\"allowNetworking\" value=\"none\">\r"
         "         <param name=\"allowFullScreen\" value=\"false\">\r"
         "         <embed src=\"a.SWF\" quality=\"high\" pluginspage=\"http://static.velmora.localhost:8710/go/getflashplayer\" type=\"application/x-shockwave-flash\" width=\"1\" height=\"2\"></embed>\r"
         "</object>"},
        {"quote in the picture address", {"", "p\".jpg", "1", "2", "1000", "", "", ""}, "><img src=\"p&quot;.jpg\" width=\"1\" height=\"2\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setArea(c.area);
        EXPECT_EQ(CreateMusicAreaHtml(0, 0), c.expected);
    }
}

TEST_F(MusicAreaTest, HiddenPreviewAndUnwritableFile)
{
    setArea({"", "p.jpg", "1", "2", "0111", "<i>t</i>", "", "1"});
    EXPECT_EQ(CreateMusicAreaHtml(0, 0), ">");
    EXPECT_FALSE(pageExists("4"));
    EXPECT_TRUE(LayerCss.isEmpty());

    // Field 45 is the code, base 41 plus 4. Its first digit turns from 0 to 1, which shows the
    // area again with its other fields unchanged.
    SetSiteField(0, 45, "1111");
    PreviewMode = 1;
    EXPECT_NE(CreateMusicAreaHtml(0, 0), ">");
    EXPECT_FALSE(pageExists("4"));
    // The preview skips the file but still needs the rule for its layer, and exactly one.
    EXPECT_EQ(LayerCss.count("#Layer4 {"), 1);
    // Back to normal mode, or the call below would not even try to write.
    PreviewMode = 0;

    QDir(dataPath("UserData/demo/temp")).removeRecursively();
    // A file in the folder's place makes the write fail. The fragment must come back whole all the
    // same, unlike in the module areas, where the error reaches the caller.
    writeFileBytes(dataPath("UserData/demo/temp"), "a file where the folder should be");
    EXPECT_EQ(CreateMusicAreaHtml(0, 0).left(5), "><div");  // the write fails quietly
}

}  // namespace
