// The description editor's decisions that need no window: the body cut out of
// the edited document, the picture tag, and the sub-template record taken from
// the gallery's text and stored in the scratch file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "platform/forms/MsgBox.h"
#include "shopeditor/HtmlEditing.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Scramble.h"

namespace {

class HtmlEditingTest : public DataRootTest {};

TEST_F(HtmlEditingTest, TheBodyRunsFromItsStartTagToTheLastEndTag)
{
    // `body` tells two outcomes apart: nullopt when no body can be cut out, an empty string when
    // there is one with nothing in it. A bare start tag is preferred even if one with attributes
    // comes earlier, and a ">" inside a quoted attribute does not end the tag.
    const struct {
        const char* name;
        const char* document;
        std::optional<const char*> body;
    } cases[] = {
        {"bare body", "<html><head><title>宝贝描述</title></head><body>\n<p>纯棉</p></body></html>", "\n<p>纯棉</p>"},
        {"upper-case tags", "<HTML><HEAD></HEAD><BODY><P>A</P></BODY></HTML>", "<P>A</P>"},
        {"end tag inside a comment", "<html><body><p>a</p><!-- </body> --><p>b</p></body></html>",
         "<p>a</p><!-- </body> --><p>b</p>"},
        {"body with attributes", "<html><head></head><body style=\"margin:0\" class='x'><p>a</p></body></html>",
         "<p>a</p>"},
        {"an attribute holding \">\"", "<html><body title=\"a>b\"><i>c</i></body></html>", "<i>c</i>"},
        {"a bare body wins over one with attributes", "<html><!-- <body class=x> --><body><b>d</b></body></html>",
         "<b>d</b>"},
        {"tbody is no body", "<html><tbody><td>x</td></tbody></html>", std::nullopt},
        {"no end tag", "<html><body><p>a</p></html>", std::nullopt},
        {"end tag before the start tag", "<html><!-- </body> --><body><p>a</p></html>", std::nullopt},
        {"empty document", "", std::nullopt},
        {"empty body", "<html><body></body></html>", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QString> body = BodyInnerHtml(QString::fromUtf8(c.document));
        // Stops here on a mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ(body.has_value(), c.body.has_value()) << c.name;
        if (body) {
            EXPECT_EQ(*body, QString::fromUtf8(*c.body)) << c.name;
        }
    }
}

TEST_F(HtmlEditingTest, PositionsStayThoseOfTheDocumentWhateverItsLetters)
{
    // "İ" lower-cases to two characters; a lower-cased copy would shift every
    // position after it.
    const QString document = QStringLiteral("<html><head><title>İİİ</title></head><BODY><p>x</p></BODY></html>");
    // Three such letters stand before the body, so positions from a lower-cased copy would lie
    // three too far and cut out "x</p></B" instead.
    EXPECT_EQ(BodyInnerHtml(document), QStringLiteral("<p>x</p>"));
}

TEST_F(HtmlEditingTest, APictureTagCarriesOnlyRealSizes)
{
    // A size is written when it is a positive number, with blanks around it dropped; otherwise the
    // whole attribute is left out, so " 40 " gives width="40" and "-5" gives nothing. Ampersands
    // and quotes in the address are escaped so that it cannot end its attribute early.
    const struct {
        const char* url;
        const char* width;
        const char* height;
        const char* tag;
    } cases[] = {
        {"http://img.example.com/a.jpg", "300", "200",
         "<img src=\"http://img.example.com/a.jpg\" width=\"300\" height=\"200\" border=\"0\">"},
        {"http://img.example.com/a.jpg", "", "0", "<img src=\"http://img.example.com/a.jpg\" border=\"0\">"},
        {"http://img.example.com/a.jpg", "abc", "-5", "<img src=\"http://img.example.com/a.jpg\" border=\"0\">"},
        {"http://x/a.jpg?a=1&b=\"2\"", " 40 ", "x\" onerror=\"y",
         "<img src=\"http://x/a.jpg?a=1&amp;b=&quot;2&quot;\" width=\"40\" border=\"0\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureTagHtml(QString::fromUtf8(c.url), QString::fromUtf8(c.width), QString::fromUtf8(c.height)),
                  QString::fromUtf8(c.tag))
            << c.url << " " << c.width;
}

TEST_F(HtmlEditingTest, TheRecordIsTheLastMarkedPairWithItsWireFormRestored)
{
    // The text between the last "{{{" and the last "}}}" is taken, then {/F}, {//R} and {///T}
    // become the record's marks, and &x_; and &d_; become "<" and ">". In the first case four
    // braces end the page: the last three are the end mark, so the first still closes {///T}.
    const struct {
        const char* name;
        const char* page;
        const char* record;
    } cases[] = {
        {"one pair", "标题\n{{{a{/F}b{/F}{//R}Template{///T}}}}", "a</F>b</F><//R>Template<///T>"},
        {"several pairs: last start, last end", "{{{one}}} {{{two}}}\n{{{three}}}", "three"},
        {"nothing chosen", "[[[]]]", ""},
        {"page not loaded", "", ""},
        {"end before start", "}}} {{{x", ""},
        {"markers and brackets", "{{{&x_;p&d_;{/F}&x_;/p&d_;{//R}}}}", "<p></F></p><//R>"},
        {"a marker written with escaped brackets", "{{{&x_;/F&d_;{/F}}}}", "</F></F>"},
        {"blanks and line breaks stay", "{{{a  b\n\tc{/F}}}}", "a  b\n\tc</F>"},
        {"other entities stay", "{{{S &amp; M{/F}}}}", "S &amp; M</F>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubTemplateRecord(QString::fromUtf8(c.page)), QString::fromUtf8(c.record)) << c.name;
}

TEST_F(HtmlEditingTest, StoringGivesField1AsReadBackAndRefusesBrokenRecords)
{
    UserDataPath = dataPath(QStringLiteral("UserData\\demo"));
    QDir().mkpath(UserDataPath);
    const QString path = QDir(UserDataPath).filePath(QStringLiteral("shopmb.dat"));
    // What the template library downloaded last.
    ASSERT_TRUE(SaveDataFile(QStringLiteral("10001</F>old</F><//R>Template<///T>"), path));
    // Kept as raw bytes, so that the refusals below can be held against the exact file and not
    // just its parsed content.
    const QByteArray before = readFileBytes(path);

    // The line breaks matter: the page must come back from the file exactly as it went in.
    const QString page = QStringLiteral("<html>\n<head></head>\n<body>\n<p>新</p>\n</body>\n</html>\n");
    const std::optional<QString> html =
        StoreSubTemplate(QStringLiteral("21001</F>") + page + QStringLiteral("</F>标题</F>1</F><//R>Template<///T>"), path);
    ASSERT_TRUE(html.has_value());
    EXPECT_EQ(*html, page);
    EXPECT_EQ(ReadTable(path, QStringLiteral("Template")).first().value(0), QStringLiteral("21001"));

    // The successful store replaced the file, so the old record is put back. Comparing with
    // `before` relies on SaveDataFile writing the same bytes for the same text.
    ASSERT_TRUE(SaveDataFile(QStringLiteral("10001</F>old</F><//R>Template<///T>"), path));
    const struct {
        const char* name;
        const char* record;
    } broken[] = {
        {"no Template table", "21001</F><p>x</p></F><//R>Sample<///T>"},
        {"no field 1", "21001</F><//R>Template<///T>"},
        {"empty", ""},
        {"not a record", "<p>x</p>"},
    };
    for (const auto& c : broken) {
        EXPECT_FALSE(StoreSubTemplate(QString::fromUtf8(c.record), path).has_value()) << c.name;
        // Checked after each refusal, so a record that damaged the file is named by its own case.
        EXPECT_EQ(readFileBytes(path), before) << c.name;
    }

    // A folder where the file should be: the store reports it and nothing of
    // the old record comes back.
    const QString blocked = QDir(UserDataPath).filePath(QStringLiteral("blocked.dat"));
    // The inner folder makes blocked.dat a folder that is not empty, so it can neither be written
    // as a file nor simply removed.
    QDir().mkpath(blocked + QStringLiteral("/inner"));
    // Emptied first, so that a message found afterwards comes from the store into the blocked
    // path.
    MsgBox::clear();
    EXPECT_FALSE(StoreSubTemplate(QStringLiteral("21001</F><p>x</p></F><//R>Template<///T>"), blocked).has_value());
    EXPECT_FALSE(MsgBox::shown().isEmpty());
    // An empty path is refused like a failed write.
    EXPECT_FALSE(StoreSubTemplate(QStringLiteral("21001</F><p>x</p></F><//R>Template<///T>"), QString()).has_value());
}

TEST_F(HtmlEditingTest, EachModeHasItsGalleryAndCaption)
{
    ServiceDomain = QStringLiteral(".velmora.localhost:8710");
    EXPECT_EQ(SubTemplateGalleryUrl(QStringLiteral("1")),
              QStringLiteral("http://home.velmora.localhost:8710/shop/mb20/mbsub201001.aspx"));
    EXPECT_EQ(SubTemplateGalleryUrl(QStringLiteral("2")),
              QStringLiteral("http://home.velmora.localhost:8710/shop/mb20/mbsub202001.aspx"));
    // A mode without a gallery gives an empty address, while the caption below falls back to a
    // general one when the mode is empty.
    EXPECT_EQ(SubTemplateGalleryUrl(QStringLiteral("3")), QString());
    EXPECT_EQ(HtmlEditorCaption(QStringLiteral("1")), QStringLiteral("编辑宝贝描述信息"));
    EXPECT_EQ(HtmlEditorCaption(QStringLiteral("2")), QStringLiteral("编辑购买须知信息"));
    EXPECT_EQ(HtmlEditorCaption(QString()), QStringLiteral("编辑网页"));
}

}  // namespace
