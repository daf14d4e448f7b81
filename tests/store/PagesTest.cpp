/*
 * Covers the folders and HTML pages the store writes below its data root, the removal of code
 * marks from page text, and the opening of web addresses. The file tests run on DataRootTest, set
 * the globals CurrentUser or UserDataPath where a member matters, call the function and then read
 * the disk back. The address tests replace the desktop's opener with a lambda and look at the
 * clipboard and the recorded message boxes instead of a real browser or dialog.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "TestSupport.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Desktop.h"
#include "platform/text/CodePage.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/RecordTable.h"

namespace {
// Lines are joined by a bare carriage return with none after the last, so an expected page ends
// exactly at its closing tag.
QString crLines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out.join(QChar(13));
}

// Golden pages live beside this file.
QString goldenFile(const char* name)
{
    return TEST_FILE("golden/") + QLatin1String(name);
}

// Sorting by name puts capitals first, which is why "UserData" is expected before "data" and
// "UpLoadPicture" before "temp".
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

using PagesTest = DataRootTest;

TEST_F(PagesTest, CreateAppFoldersWithoutMember)
{
    // With no member set, only the shared folders appear and UserData stays empty.
    CreateAppFolders();
    EXPECT_EQ(entries(root()), QStringList({"UserData", "data"}));
    EXPECT_EQ(entries(dataPath("data")), QStringList({"temp"}));
    EXPECT_TRUE(entries(dataPath("UserData")).isEmpty());
    CreateAppFolders();  // a second run changes nothing
    EXPECT_EQ(entries(root()), QStringList({"UserData", "data"}));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
}

TEST_F(PagesTest, CreateAppFoldersForMemberKeepsWhatExists)
{
    CurrentUser = QStringLiteral("bob");
    // The file is in place before the call, so the member's folder and its temp already exist and
    // just the other two subfolders have to be added.
    writeFileBytes(dataPath("UserData/bob/temp/keep.html"), "old");
    CreateAppFolders();
    EXPECT_EQ(entries(dataPath("UserData/bob")), QStringList({"UpLoadPicture", "data", "temp"}));
    EXPECT_EQ(readFileBytes(dataPath("UserData/bob/temp/keep.html")), QByteArray("old"));
}

TEST_F(PagesTest, CreateAppFoldersThrowsForAFolderItCannotMake)
{
    CurrentUser = QStringLiteral("bob");
    // A plain file takes the name the folder needs, so nothing can be created beneath it. The
    // error names the subfolder that failed, not the blocking file, and that file must survive
    // unchanged.
    writeFileBytes(dataPath("UserData/bob"), "a file where the member's folder belongs");
    try {
        CreateAppFolders();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dataPath("UserData/bob/UpLoadPicture"));
        EXPECT_FALSE(e.reason().isEmpty());
    }
    EXPECT_EQ(readFileBytes(dataPath("UserData/bob")), QByteArray("a file where the member's folder belongs"));
}

TEST_F(PagesTest, CreateBlankPage)
{
    writeFileBytes(dataPath("data/Temp.html"), "an older, longer page that must go entirely");
    const QString path = CreateBlankPage();
    EXPECT_EQ(path, dataPath("data/Temp.html"));
    EXPECT_EQ(QString::fromLatin1(readFileBytes(path)),
              crLines({"<html>", "<head>", "<title></title>", "</head>", "<body>", "</body>", "</html>"}));
}

TEST_F(PagesTest, CreatePicViewHtmlMatchesTheGoldenPages)
{
    struct Case { const char* url; const char* box; const char* w; const char* h; const char* bg; const char* golden; };
    // The golden pages are compared byte for byte, so encoding and line ends count as much as the
    // markup. The second case has no address and must ignore the red background it is given.
    const Case cases[] = {
        {"http://img.velmora.localhost:8710/shop/a.jpg", "100", "80", "60", "#FF0000", "picview.html"},
        {"", "50", "80", "60", "#FF0000", "picview_none.html"},  // no picture: white, the note
    };
    for (const auto& c : cases) {
        const QString page = dataPath("UserData/bob/temp/picview0.html");
        CreatePicViewHtml(c.url, c.box, c.box, c.w, c.h, c.bg, page);
        EXPECT_EQ(readFileBytes(page), readFileBytes(goldenFile(c.golden))) << c.golden;
    }
}

TEST_F(PagesTest, CreatePicViewHtmlSizesColourAndPaths)
{
    struct Case { const char* w; const char* h; const char* bg; const char* img; const char* colour; };
    // A width or height that is empty or "0" leaves its attribute out altogether, so "0" and "120"
    // give a height only. An empty colour becomes #FFFFFF.
    const Case cases[] = {
        {"0", "120", "#00FF00", "<img src=\"p.jpg\" height=\"120\" />", "#00FF00"},
        {"", "0", "", "<img src=\"p.jpg\" />", "#FFFFFF"},
        {"90", "", "#123456", "<img src=\"p.jpg\" width=\"90\" />", "#123456"},
    };
    // The callers write the path with backslashes below the member's folder.
    UserDataPath = root() + QStringLiteral("/UserData/bob");
    for (const auto& c : cases) {
        // The backslashes must act as folder separators: the page is read back below from
        // UserData/bob/temp with forward slashes.
        CreatePicViewHtml("p.jpg", "150", "150", c.w, c.h, c.bg, UserDataPath + "\\temp\\picview3.html");
        // The page is stored in the code page, so its bytes are decoded before the text is
        // searched.
        const QString page = CodePage::decode(readFileBytes(dataPath("UserData/bob/temp/picview3.html")));
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.img))) << c.img;
        EXPECT_TRUE(page.contains(QStringLiteral("background-color: ") + c.colour + ";")) << c.colour;
    }
}

TEST_F(PagesTest, CreatePicViewHtmlKeepsAddressesInsideTheirAttribute)
{
    const QString page = dataPath("temp/picview1.html");
    // The address, the cell height and the colour each carry characters that would end their place
    // in the markup. In the attributes they must come out as entities, and the colour must not
    // bring a tag into the page.
    CreatePicViewHtml("x\" onerror=\"alert(1)", "50", "50\"><script>", "", "", "red;}</style><script>", page);
    // Latin-1 is enough here because everything searched for is ASCII.
    const QString html = QString::fromLatin1(readFileBytes(page));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"x&quot; onerror=&quot;alert(1)\" />")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td height=\"50&quot;&gt;&lt;script&gt;\"")));
}

TEST(Pages, RemoveCodeMarks)
{
    // The letters a to l between the marks show which pairs went and that the content itself is
    // kept. The last two marks, with a leading zero and in lower case, are near misses that must
    // stay.
    const QString body = QStringLiteral(
        "<!--Body_Code_Star-->"
        "<!--Pic_Code0_Star-->a<!--Pic_Code0_End--><!--Pic_Code1_Star-->b<!--Pic_Code1_End-->"
        "<!--Pic_Code2_Star-->c<!--Pic_Code2_End--><!--Pic_Code3_Star-->d<!--Pic_Code3_End-->"
        "<!--Txt_Code0_Star-->e<!--Txt_Code0_End--><!--Txt_Code1_Star-->f<!--Txt_Code1_End-->"
        "<!--Txt_Code2_Star-->g<!--Txt_Code2_End-->"
        "<!--10SPic_Code0_Star-->h<!--10SPic_Code0_End--><!--10SPic_Code1_Star-->i<!--10SPic_Code1_End-->"
        "<!--Link_Code0_Star-->j<!--Link_Code0_End-->"
        "<!--IM_Code_Star-->k<!--IM_Code_End--><!--Hot_Code_Star--><!--Hot_Code_End-->"
        "<!--Music_Code_Star--><!--Music_Code_End--><!--BBPic_Code_Star--><!--BBPic_Code_End-->"
        "<!--BBText_Code_Star--><!--BBText_Code_End--><!--Notes_Code_Star-->l<!--Notes_Code_End-->"
        "<!--Pic_Code01_Star--><!--pic_code0_star-->"
        "<!--Body_Code_End-->");
    struct Case { const char* counts; const char* result; };
    // The counts belong to Pic, Txt and 10SPic in that order, and each is the last index removed,
    // not a quantity: "2,1,0," takes Pic 0 to 2, Txt 0 and 1, and 10SPic 0. Link marks stay
    // whatever the counts are.
    const Case cases[] = {
        {"2,1,0,",
         "abc<!--Pic_Code3_Star-->d<!--Pic_Code3_End-->ef<!--Txt_Code2_Star-->g<!--Txt_Code2_End-->"
         "h<!--10SPic_Code1_Star-->i<!--10SPic_Code1_End--><!--Link_Code0_Star-->j<!--Link_Code0_End-->kl"
         "<!--Pic_Code01_Star--><!--pic_code0_star-->"},
        // Counts that are missing or no number leave those marks; the fixed marks still go.
        {"x,2",
         "<!--Pic_Code0_Star-->a<!--Pic_Code0_End--><!--Pic_Code1_Star-->b<!--Pic_Code1_End-->"
         "<!--Pic_Code2_Star-->c<!--Pic_Code2_End--><!--Pic_Code3_Star-->d<!--Pic_Code3_End-->"
         "efg<!--10SPic_Code0_Star-->h<!--10SPic_Code0_End--><!--10SPic_Code1_Star-->i<!--10SPic_Code1_End-->"
         "<!--Link_Code0_Star-->j<!--Link_Code0_End-->kl<!--Pic_Code01_Star--><!--pic_code0_star-->"},
        // A huge count costs no more than a small one.
        {"2000000000,9,9,",
         "abcdefghi<!--Link_Code0_Star-->j<!--Link_Code0_End-->kl<!--Pic_Code01_Star--><!--pic_code0_star-->"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveCodeMarks(body, QLatin1String(c.counts)), QLatin1String(c.result)) << c.counts;

    // Removing a mark can join the pieces of another; that one goes as well.
    EXPECT_EQ(RemoveCodeMarks(QStringLiteral("<!--Pic_<!--Pic_Code1_Star-->Code0_End-->x"), "1,0,0,"), QStringLiteral("x"));
}

TEST(Pages, RemoveCodeMarksTakesOutMarksThatRemovalsJoin)
{
    struct Case { const char* text; const char* result; };
    // One pass over the text is not enough, since a removal may complete a mark that began
    // earlier. In the first nested case Body_Code_End goes, which completes Txt_Code0_End, and its
    // removal completes Pic_Code2_Star.
    const Case cases[] = {
        // The opening, the name or the closing of a mark joined by a removal.
        {"a<!<!--IM_Code_End-->--Hot_Code_Star-->b", "ab"},
        {"a<!--Txt_<!--Notes_Code_End-->Code1_Star-->b", "ab"},
        {"a<!--Pic_Code0_End-<!--Body_Code_Star-->->b", "ab"},
        {"a<!--Pic_Code0_End--<!--Body_Code_Star-->>b", "ab"},
        // Joins within joins, and a chain of them.
        {"<!--Pic<!--Txt<!--Body_Code_End-->_Code0_End-->_Code2_Star-->x", "x"},
        {"<!--Pic_Code2_End<!--IM_Code_Star-->-<!--Hot_Code_End-->->x", "x"},
        // A joined text that is no mark to remove stays, and so do its neighbours.
        {"<!--Pic_<!--Pic_Code1_Star-->Code5_End-->x", "<!--Pic_Code5_End-->x"},
        {"<!--Link_<!--Body_Code_Star-->Code0_End-->", "<!--Link_Code0_End-->"},
        {"<!-- note <!--Txt_Code0_End--> --><!--Music_Code_End-->", "<!-- note  -->"},
        {"<!--<!--Body_Code_End-->", "<!--"},
        {"-->-->", "-->-->"},
        {"<!---->", "<!---->"},
        {"", ""},
    };
    // With 2 as the last index for all three kinds, a joined Pic_Code5_End lies out of range and
    // is kept.
    for (const auto& c : cases)
        EXPECT_EQ(RemoveCodeMarks(QString::fromLatin1(c.text), "2,2,2,"), QString::fromLatin1(c.result)) << c.text;
}

class OpenWebPageTest : public DataRootTest {
protected:
    void TearDown() override
    {
        // The hook and the clipboard switch outlast a test. The lambdas hold references to locals
        // of the test body, which are gone by now, so the hook must be dropped before anything
        // else can call it.
        Desktop::setOpenUrlHook({});
        Clipboard::failWritesForTests(false);
        DataRootTest::TearDown();
    }
};

TEST_F(OpenWebPageTest, OpensThroughTheDesktop)
{
    QUrl opened;
    // Returning true reports the address as opened, which must end the matter: no message, and the
    // clipboard keeps its earlier text.
    Desktop::setOpenUrlHook([&](const QUrl& url) { opened = url; return true; });
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    EXPECT_TRUE(OpenWebPage(QStringLiteral("http://www.velmora.localhost:8710/help.aspx?id=3&x=y")));
    EXPECT_EQ(opened, QUrl(QStringLiteral("http://www.velmora.localhost:8710/help.aspx?id=3&x=y")));
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

TEST_F(OpenWebPageTest, FallsBackToTheClipboard)
{
    int calls = 0;
    Desktop::setOpenUrlHook([&](const QUrl&) { ++calls; return false; });
    // The blank and the shell characters must reach the clipboard and the message exactly as
    // given, neither encoded nor cut.
    const QString address = QStringLiteral("http://www.velmora.localhost:8710/a b.aspx;rm -rf ~");
    EXPECT_FALSE(OpenWebPage(address));
    // A refusal by the desktop is final; there is no second try before the fallback.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, QStringLiteral("调用IE打开网页失败，网页的网址：“") + address +
                                       QStringLiteral("”已复制到剪贴板，若需要打开此网页，请您手动打开IE然后粘贴网址打开。"));
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    EXPECT_EQ(MsgBox::last().icon, MsgBox::Icon::Information);
}

TEST_F(OpenWebPageTest, AClipboardThatRefusesTheAddressIsNotReportedAsCopied)
{
    // Both ways fail here, so the message is the user's only source of the address. It must still
    // show it, but without the words that claim a copy was made.
    Desktop::setOpenUrlHook([](const QUrl&) { return false; });
    Clipboard::failWritesForTests(true);
    const QString address = QStringLiteral("http://www.velmora.localhost:8710/help.aspx");
    EXPECT_FALSE(OpenWebPage(address));
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_TRUE(MsgBox::last().text.contains(address));
    EXPECT_FALSE(MsgBox::last().text.contains(QStringLiteral("已复制到剪贴板")));
    EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
}

TEST_F(OpenWebPageTest, AnEmptyAddressGoesStraightToTheClipboard)
{
    int calls = 0;
    // The hook would succeed if asked, so the false result and the zero calls prove that an empty
    // address never reaches the desktop.
    Desktop::setOpenUrlHook([&](const QUrl&) { ++calls; return true; });
    EXPECT_FALSE(OpenWebPage(QString()));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(MsgBox::shown().size(), 1);
}
