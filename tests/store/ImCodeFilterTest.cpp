// The messenger code filter: what a messenger button is made of stays as the
// member pasted it, everything else loses its tags or goes, and the result is
// whole markup.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "ParsedPages.h"
#include "store/ImCodeFilter.h"

namespace {

// Whole markup: every element closed, so an XML reader takes it once the
// entities are XML's and the bare "&" of an address is escaped.
bool wellFormed(const QString& code)
{
    // The td gives the fragment the single root element XML requires. Bare text such as "1234", or
    // several elements side by side, would otherwise be an error however well each is closed.
    QString xml = QStringLiteral("<td>") + code + QStringLiteral("</td>");
    // The look-ahead leaves the four named entities alone and escapes every other "&". A numeric
    // reference such as "&#13;" becomes "&amp;#13;" and passes as plain text, so this check is
    // about tags and attributes, not about what references stand for.
    xml.replace(QRegularExpression(QStringLiteral("&(?!amp;|lt;|gt;|quot;)")), QStringLiteral("&amp;"));
    // An XML reader is stricter than a browser: an img without its "/", an unquoted value or an
    // attribute given twice is an error here. That is why the expected codes spell pictures as
    // "<img ... />".
    QXmlStreamReader reader(xml);
    // atEnd() also turns true at the first error, so broken markup ends the loop instead of
    // hanging it, and only hasError() tells the two endings apart.
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Each row is compared as exact text, then read as XML, then filtered a second time. A new row
// therefore has to give output the filter itself leaves untouched, down to attribute order, quotes
// and the blank before "/>".
TEST(ImCodeFilter, KeepsMessengerButtonsAndTakesOutWhatRuns)
{
    // The rows on sizes show that values are treated in different ways. Width 4000 is cut to 180,
    // height 9000 to 498, hspace 500 to 48 and 400% to 100%, while vspace "x" goes altogether. A
    // style's font-size of 900px is dropped rather than cut, and its span stays.
    const struct {
        const char* what;
        // The code as pasted, in UTF-8. Where a row repeats an attribute the first one decides: a
        // script address followed by a good one gives a link with no href, since a browser would
        // ignore the second.
        const char* code;
        // The written form is normalised: element and attribute names in lower case, values in
        // double quotes, "&" as "&amp;". Limits on nesting show here too: eight nested big
        // elements come out as six, and a 3em span inside another loses its font size and its line
        // height.
        const char* filtered;
    } cases[] = {
        {"plain text", "溪信：12345 & 鹊语", "溪信：12345 &amp; 鹊语"},
        {"a messenger button",
         "<a target=\"_blank\" href=\"http://chata.example.test/message?uin=12345&Site=shop&Menu=yes\"><img border=\"0\" "
         "src=\"http://chata.example.test/pa?p=2:12345:41\" alt=\"点击这里给我发消息\"/></a>",
         "<a target=\"_blank\" href=\"http://chata.example.test/message?uin=12345&amp;Site=shop&amp;Menu=yes\"><img border=\"0\" "
         "src=\"http://chata.example.test/pa?p=2:12345:41\" alt=\"点击这里给我发消息\" /></a>"},
        {"unquoted and single-quoted values", "<A HREF=http://a.example.test/x TITLE='a \"b\"'>客服</A>",
         "<a href=\"http://a.example.test/x\" title=\"a &quot;b&quot;\">客服</a>"},
        {"a script link and a script element", "<a href=\"javascript:alert(1)\">客服</a><script>alert(2)</script>",
         "<a>客服</a>"},
        {"a script loaded from a messenger", "<SCRIPT type=\"text/javascript\" src=\"http://chata.example.test/w.js\">"
                                             "</SCRIPT>在线",
         "在线"},
        {"script text that spells its end tag", "<script>document.write(\"</scr\" + \"ipt>\")</script >ok", "ok"},
        {"a script never closed", "ok<script>alert(1)", "ok"},
        {"handlers", "<a href=http://chata.example.test/x onclick=\"alert(1)\" ONMOUSEOVER=alert(2) onfocus>客服</a>",
         "<a href=\"http://chata.example.test/x\">客服</a>"},
        {"a handler on a picture", "<img src=x onerror=alert(1)>", "<img src=\"x\" />"},
        {"a script scheme spelled with references", "<a href=\"jav&#97;script:alert(1)\">a</a>"
                                                    "<a href=\"javascript&colon;alert(1)\">b</a>"
                                                    "<a href=\"&#x6A;avascript:alert(1)\">c</a>"
                                                    "<a href=\"&#0000106avascript:alert(1)\">d</a>",
         "<a>a</a><a>b</a><a>c</a><a>d</a>"},
        {"blanks inside the scheme", "<a href=\" java&#x0A;script:alert(1)\">a</a><a href=\"java\tscript:x\">b</a>",
         "<a>a</a><a>b</a>"},
        {"vbscript", "<a href='VBScript:msgbox(1)'>x</a>", "<a>x</a>"},
        {"the word in an ordinary address", "<a href=\"http://a.example.test/?javascript:x\">x</a>",
         "<a href=\"http://a.example.test/?javascript:x\">x</a>"},
        {"a repeated attribute counts once, as a browser reads it",
         "<a href=\"javascript:x\" href=\"http://ok.example.test/\">x</a>", "<a>x</a>"},
        {"frames and plug-ins", "<iframe src=\"http://x.example.test/\"></iframe>1<object data=a><param name=movie "
                                "value=a.swf><embed src=a.swf></object>2<embed src=b.swf>3<object><object></object>"
                                "x</object>4",
         "1234"},
        {"vector graphics", "<svg><a xlink:href=\"javascript:alert(1)\"><text>x</text></a></svg>ok", "ok"},
        {"styles", "<style>body{display:none}</style>ok", "ok"},
        {"comments", "a<!-- <script>alert(1)</script> -->b<!-->c<!--d", "abc"},
        {"a declaration", "<!DOCTYPE html>x<?php echo 1 ?>y", "xy"},
        {"the page's own elements", "<html><body onload=alert(1)>x</body></html>", "x"},
        {"an element left open", "<b>粗<i>斜", "<b>粗<i>斜</i></b>"},
        {"end tags of nothing open", "</td></table>x</a>", "x"},
        {"an end tag closes what it holds, and what it closed goes on after it",
         "<a href=\"http://x.example.test/\"><b>x</a>y", "<a href=\"http://x.example.test/\"><b>x</b></a><b>y</b>"},
        {"a lone angle bracket", "1 < 2 > 0 <3", "1 &lt; 2 &gt; 0 &lt;3"},
        {"a tag the code ends inside", "ok<a href=\"x", "ok"},
        {"markup inside a value", "<p title=\"</p><img src=x onerror=alert(1)>\">t</p>",
         "<p title=\"&lt;/p&gt;&lt;img src=x onerror=alert(1)&gt;\">t</p>"},
        {"raw text ending inside a value", "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\">", ""},
        {"everything after plaintext", "a<plaintext><b>b", "a"},
        {"table tags lose their tags and keep their text", "<td>x</td><tr><td>y</td></tr><caption>z", "xyz"},
        {"a form loses its tags and its fields", "<form action=\"http://evil.example/\">密码<input type=\"password\">"
                                                 "</form>",
         "密码"},
        {"data addresses", "<a href=\"data:text/html,x\">x</a><img src=\"data:image/png;base64,AA\">",
         "<a>x</a><img />"},
        {"a style keeps only how text looks",
         "<span style=\"COLOR: red; position:fixed; background:url(javascript:x); font-size:12px\">x</span>",
         "<span style=\"color: red; font-size: 12px\">x</span>"},
        {"a style with nothing left goes", "<div style=\"width:expression(alert(1))\">x</div>", "<div>x</div>"},
        {"attributes an element does not need", "<img src=\"http://a.example.test/b.gif\" id=\"x\" usemap=\"#m\">",
         "<img src=\"http://a.example.test/b.gif\" usemap=\"#m\" />"},
        {"schemes a buyer's system would open",
         "<a href=\"file:///c:/x\">a</a><a href=\"ms-msdt:/id x\">b</a><a href=\"search-ms:query=x\">c</a>"
         "<img src=\"blob:http://x.example.test/1\"><a href=\" FI&#76;E:x\">d</a><a href=\"x-y.z+w:1\">e</a>",
         "<a>a</a><a>b</a><a>c</a><img /><a>d</a><a>e</a>"},
        {"the web's, mail's and the messengers' schemes and relative addresses",
         "<a href=\"mailto:a@example.test\">m</a><a href=\"HTTPS://x.example.test/\">s</a><a href=\"/x?y#z\">r</a>"
         "<a href=\"aliim:sendmsg?uid=a\">w</a><a href=\"baidu://message/?id=a\">h</a>"
         "<a href=\"tencent://message/?uin=1\">q</a><img src=\"i.gif\" />",
         "<a href=\"mailto:a@example.test\">m</a><a href=\"HTTPS://x.example.test/\">s</a><a href=\"/x?y#z\">r</a>"
         "<a href=\"aliim:sendmsg?uid=a\">w</a><a href=\"baidu://message/?id=a\">h</a>"
         "<a href=\"tencent://message/?uin=1\">q</a><img src=\"i.gif\" />"},
        {"sizes beyond the panel",
         "<span style=\"font-size:900px;line-height:0\">█</span><span style=\"letter-spacing:-2000px\">x</span>"
         "<span style=\"vertical-align:3000px;color:red\">y</span><img src=\"a.gif\" width=\"4000\" height=\"9000\" "
         "hspace=\"500\" vspace=\"x\"><img src=\"b.gif\" width=\"400%\"><font size=\"+9\">z</font>",
         "<span>█</span><span>x</span><span style=\"color: red\">y</span>"
         "<img src=\"a.gif\" width=\"180\" height=\"498\" hspace=\"48\" /><img src=\"b.gif\" width=\"100%\" />"
         "<font size=\"+9\">z</font>"},
        {"sizes within the panel",
         "<span style=\"font-size: 12px; line-height: 1.5; letter-spacing: 1px; vertical-align: -2px\">x</span>"
         "<img src=\"a.gif\" width=\"77\" height=\"22\" border=\"0\" />",
         "<span style=\"font-size: 12px; line-height: 1.5; letter-spacing: 1px; vertical-align: -2px\">x</span>"
         "<img src=\"a.gif\" width=\"77\" height=\"22\" border=\"0\" />"},
        {"fonts that grow by nesting stop at the largest",
         "<big><big><big><big><big><big><big><big>x</big></big></big></big></big></big></big></big>"
         "<span style=\"font-size:3em\"><span style=\"font-size:3em; line-height: 1.2em\">y</span></span>",
         "<big><big><big><big><big><big>x</big></big></big></big></big></big>"
         "<span style=\"font-size: 3em\"><span>y</span></span>"},
        {"an image map keeps its regions and their checked links",
         "<img src=\"http://a.example.test/m.gif\" usemap=\"#m\" border=\"0\"><map name=\"m\"><area shape=\"rect\" "
         "coords=\"0,0,60,20\" href=\"http://chata.example.test/message?uin=1\" alt=\"溪信\"><area shape=\"rect\" coords=\"60,0,120,20\" "
         "href=\"file:///c:/x\" onclick=\"x\"><area coords=\"1,2);x\" href=\"http://b.example.test/\"></map>",
         "<img src=\"http://a.example.test/m.gif\" usemap=\"#m\" border=\"0\" /><map name=\"m\"><area shape=\"rect\" "
         "coords=\"0,0,60,20\" href=\"http://chata.example.test/message?uin=1\" alt=\"溪信\" /><area shape=\"rect\" "
         "coords=\"60,0,120,20\" /><area href=\"http://b.example.test/\" /></map>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString filtered = FilterImCode(QString::fromUtf8(c.code));
        // Compared as UTF-8 std::string, so the contents are compared rather than pointers, and a
        // failure prints the markup as readable text.
        EXPECT_EQ(filtered.toStdString(), c.filtered);
        EXPECT_TRUE(wellFormed(filtered)) << filtered.toStdString();
        // What comes out is what goes in again.
        EXPECT_EQ(FilterImCode(filtered), filtered);
    }
}

// A reference to a CR or another control reads as that character; written
// raw, a CR would read back as a line feed at the next reading.
TEST(ImCodeFilter, ControlsReadFromReferencesAreWrittenAsReferences)
{
    // The expected texts follow HTML's newline rule. A raw CR, or CR LF, is read as one line feed,
    // so "a\rb\r\nc" gives "a\nb\nc", while a CR that came from a reference stays a CR even with a
    // line feed right after it.
    const struct {
        const char* code;
        // Literals are split after an escape where a digit follows, because a hex escape takes in
        // every hex digit it meets: "\x012" would be one character, not U+0001 and "2".
        QString text;   // what a browser reads in the code's cell
        // Left null when the row has no title to check; the loop below asks isNull(), so an empty
        // but non-null string would still be compared.
        QString title;  // and in the first title attribute
    } cases[] = {
        {"<b>a&#xD;b</b>", QStringLiteral("a\rb"), {}},
        {"<span title=\"a&#13;b&#x1;\">x</span>", QStringLiteral("x"), QStringLiteral("a\rb\x01")},
        {"1&#1;2&#x1F;3&#127;4&#11;5", QStringLiteral("1\x01" "2\x1f" "3\x7f" "4\x0b" "5"), {}},
        {"a\rb\r\nc&#9;d&#10;e", QStringLiteral("a\nb\nc\td\ne"), {}},
        {"<a href=\"http://a.example.test/x\" title=\"&#13;&#13;\">q&#13;&#10;s</a>", QStringLiteral("q\r\ns"),
         QStringLiteral("\r\r")},
    };
    // Both lists run parallel to cases, since the pages are handed to the parser in one call and
    // the results are matched up again by index.
    QStringList pages;
    QStringList written;
    for (const auto& c : cases) {
        const QString filtered = FilterImCode(QString::fromUtf8(c.code));
        written << filtered;
        // The code is placed in a full table because a td start tag outside one is ignored by an
        // HTML parser, which would leave no cell to look up.
        pages << QStringLiteral("<table><tr><td>") + filtered + QStringLiteral("</td></tr></table>");
    }
    const QList<ParsedPage> read = ParsedPages(pages);
    // Stops the test here, since the loop below indexes the result with the positions of the
    // pages.
    ASSERT_EQ(read.size(), pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        const QString& filtered = written[i];
        EXPECT_EQ(FilterImCode(filtered), filtered);
        // Looks at the written code, not at what it reads back as: below 0x20 only tab and line
        // feed may stand raw. A CR from "&#13;" has to appear as a reference, which is made of
        // ordinary characters.
        for (QChar ch : filtered)
            EXPECT_TRUE(ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n') << filtered.toStdString();
        // The first td is the wrapper's own. If there is none the value is -1, and the assertion
        // ends the test before that is used as an index.
        const int cell = read[i].all(QStringLiteral("td")).value(0, -1);
        ASSERT_GE(cell, 0);
        EXPECT_EQ(read[i].textOf(cell), cases[i].text);
        if (!cases[i].title.isNull()) {
            QString title;
            // Goes through the elements in the order all() gives them and keeps the first title
            // found; once title is set, isNull() shuts out later ones. If none is found it stays
            // null and the comparison below fails, as it should.
            for (int e : read[i].all())
                if (title.isNull() && read[i].elements[e].attributes.contains(QStringLiteral("title")))
                    title = read[i].elements[e].attributes.value(QStringLiteral("title"));
            EXPECT_EQ(title, cases[i].title);
        }
    }
}

// Every b left open needs an end tag in the output, so without a limit on depth three characters
// of input would become seven. The start tag alone, repeated, is the cheapest way to nest.
TEST(ImCodeFilter, DeepNestingStaysBounded)
{
    // As deep as a code within the bound can nest.
    const QString code = QStringLiteral("<b>").repeated(kImCodeLimit / 3);
    const QString filtered = FilterImCode(code);
    // A fixed bound, independent of kImCodeLimit: the elements beyond the allowed depth must lose
    // their tags, not merely be closed.
    EXPECT_LT(filtered.size(), 1000);
    // Cutting the depth must not lose end tags: each element that was kept is still closed.
    EXPECT_TRUE(wellFormed(filtered));
}

// An element such as a table cell, button or marquee shields its content from the parser's usual
// closing rules. Once its own tags are dropped that shield is gone, so an inner link or paragraph
// that was legal would now close the outer one.
TEST(ImCodeFilter, ElementsAParserWouldCloseOrMoveLoseTheirTags)
{
    const struct {
        const char* code;
        // Only tags go; the text keeps its order. In the second row the letters from the inner p,
        // div and center join those around the button as "abcde" in one paragraph.
        const char* filtered;
    } cases[] = {
        // A table cell's content inside a link: the parser keeps the inner
        // link inside the outer one, which the written code could not say.
        {"<a href=\"/1\"><table><tr><td><a href=\"/2\">x</a></td></tr></table></a>",
         "<a href=\"/1\">x</a>"},
        // A button's content inside a paragraph: a paragraph or a block there
        // would close the outer paragraph.
        {"<p>a<button><p>b</p><div>c</div><center>d</center></button>e</p>", "<p>abcde</p>"},
        {"<a href=\"/1\"><marquee><a href=\"/2\">x</a></marquee></a>", "<a href=\"/1\">x</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString filtered = FilterImCode(QString::fromUtf8(c.code));
        EXPECT_EQ(filtered.toStdString(), c.filtered);
        // The point of these rows: had the inner link been written inside the outer one, a second
        // reading would close the outer link early and give different markup.
        EXPECT_EQ(FilterImCode(filtered), filtered);
    }
}

// Each row carries exactly one address that must be left out, so the first entry of dropped is the
// one under test.
TEST(ImCodeFilter, TellsWhichAddressesItLeftOutAndWhy)
{
    using Why = DroppedAddress::Why;
    const struct {
        const char* what;
        // A QString rather than a UTF-8 literal, because one row holds an unpaired surrogate,
        // which UTF-8 cannot carry.
        QString code;
        QString address;  // as the browser reads the attribute
        // Scheme means a scheme could be read and is not one of those kept. Unreadable means there
        // is a colon before any "/", "?" or "#", but what precedes it cannot be a scheme: "1a"
        // starts with a digit and "a%3A" holds a percent sign.
        Why why;
        // In lower case whatever the address used, and empty when the address is Unreadable.
        const char* scheme;
    } cases[] = {
        {"a messenger the site does not link to", "<a href=\"talkto:chat?contact=a@example.test\">聊聊</a>",
         "talkto:chat?contact=a@example.test", Why::Scheme, "talkto"},
        {"a script behind the reference of half a UTF-16 pair", "<a href=\"javascript:alert(1)//&#xD800;\">x</a>",
         QStringLiteral("javascript:alert(1)//") + QChar(0xFFFD), Why::Scheme, "javascript"},
        {"half a pair itself, which the page writes as \"?\"",
         QStringLiteral("<a href=\"vbscript:x") + QChar(0xDC00) + QStringLiteral("\">x</a>"), "vbscript:x?",
         Why::Scheme, "vbscript"},
        {"a scheme spelled with named references", "<a href=\"web&plus;evil&colon;x\">x</a>", "web+evil:x",
         Why::Scheme, "web+evil"},
        {"a picture's", "<img src=\"x-sys&period;prefs:x\">", "x-sys.prefs:x", Why::Scheme, "x-sys.prefs"},
        {"a region's", "<map name=\"m\"><area href=\"&Tab;FILE:///c:/x\"></map>", "\tFILE:///c:/x", Why::Scheme,
         "file"},
        {"no scheme a browser can read, but no relative address either", "<a href=\"1a:x\">x</a>", "1a:x",
         Why::Unreadable, ""},
        {"a colon before the path", "<a href=\"a%3A:x/y\">x</a>", "a%3A:x/y", Why::Unreadable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilteredImCode filtered = FilterImCodeTelling(c.code);
        // An assertion, because the lines below read dropped[0].
        ASSERT_EQ(filtered.dropped.size(), 1);
        EXPECT_EQ(filtered.dropped[0].address, c.address);
        EXPECT_EQ(filtered.dropped[0].why, c.why);
        EXPECT_EQ(filtered.dropped[0].scheme.toStdString(), c.scheme);
        // The whole attribute must be gone, not just its value. Searching the entire code works
        // because no row has a second address or these words in its text.
        EXPECT_FALSE(filtered.code.contains(QStringLiteral("href"))) << filtered.code.toStdString();
        EXPECT_FALSE(filtered.code.contains(QStringLiteral("src"))) << filtered.code.toStdString();
        // Only the first 20 characters are looked for, which leaves open how the rest of a longer
        // address is shown. For the second row that is "javascript:alert(1)/", so the replacement
        // character at its end is not part of the check.
        EXPECT_TRUE(DroppedAddressLines(filtered).contains(c.address.left(20)));
    }
    // Relative addresses and the kept schemes, however spelled, say nothing.
    const FilteredImCode kept = FilterImCodeTelling(QStringLiteral(
        "<a href=\"/a:b\">1</a><a href=\"?x:y\">2</a><a href=\"#z:w\">3</a><a href=\"\">4</a>"
        "<a href=\" HTTP&colon;//x.example.test/\">5</a><img src=\"i.gif\"><a href=\"ten&#99;ent://message/\">6</a>"));
    // A colon after "/", "?" or "#" belongs to a relative address, so "/a:b" has no scheme.
    // "HTTP&colon;" and "ten&#99;ent" count as kept schemes once their references are resolved.
    EXPECT_TRUE(kept.dropped.isEmpty());
    // All six links keep their href, the empty one included.
    EXPECT_EQ(kept.code.count(QStringLiteral("href=")), 6);
    EXPECT_TRUE(DroppedAddressLines(kept).isEmpty());
}

TEST(ImCodeFilter, ACodeLongerThanAButtonNeedsIsNotPublished)
{
    // A balanced unit that the filter writes back exactly as it stands, so the length of the
    // output equals that of the input and only the input bound is tested.
    const QString unit = QStringLiteral("<b>x</b>");
    // The division rounds down, so this is the longest run of whole units within the bound; it may
    // fall a few characters short of it.
    const QString longest = unit.repeated(kImCodeLimit / unit.size());
    EXPECT_FALSE(FilterImCodeTelling(longest).tooLong);
    EXPECT_EQ(FilterImCode(longest), longest);
    // The padding brings the length to exactly kImCodeLimit + 1, whatever the division left over.
    // With a bound of 20, say, longest would have 16 characters and 5 more would make 21.
    const FilteredImCode tooLong = FilterImCodeTelling(longest + QString(kImCodeLimit - longest.size() + 1, u'y'));
    EXPECT_TRUE(tooLong.tooLong);
    // A code over the bound is refused whole, not cut to length, since a cut could fall inside a
    // tag or drop half of a button.
    EXPECT_TRUE(tooLong.code.isEmpty());
    EXPECT_TRUE(DroppedAddressLines(tooLong).contains(QString::number(kImCodeLimit)));
}

// Formatting elements a paragraph closes are cloned by the parser into every
// paragraph after it: a code within the bound that the parser makes many
// times longer is not published, and the member is told why.
TEST(ImCodeFilter, ACodeTheParserMakesLongerThanTheBoundIsNotPublished)
{
    const struct {
        const char* what;
        // In the second row nine formatting elements stay open. Reopening and closing them takes
        // 97 characters of tags for every further paragraph, which costs only four characters of
        // input.
        QString open;       // left open once
        QString paragraph;  // then repeated up to the bound
    } cases[] = {
        {"fonts of a hundred colours", QStringLiteral("<p>"), QStringLiteral("<p>x")},
        {"each formatting element once", QStringLiteral("<p><b><i><u><s><em><strong><small><big><strike>"),
         QStringLiteral("<p>x")},
        {"paragraphs closed by their end tags", QStringLiteral("<p><font size=2><font color=red><font face=a>"),
         QStringLiteral("<p>客服</p>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString code = c.open;
        // Picks out the first row, whose hundred fonts are built here. The number is padded to six
        // digits, so k = 7 gives the colour "#000007" and every tag differs from the others.
        if (c.open == QLatin1String("<p>"))
            for (int k = 0; k < 100; ++k)
                code += QStringLiteral("<font color=\"#%1\">").arg(k, 6, 10, QLatin1Char('0'));
        // Distinct attributes keep the parser from merging the clones.
        for (int k = 0; code.size() + c.paragraph.size() + 8 <= kImCodeLimit; ++k)
            code += c.paragraph;
        // The input has to be within its own bound, or the refusal below could come from the
        // pasted length instead of the growth.
        ASSERT_LE(code.size(), kImCodeLimit);
        const FilteredImCode filtered = FilterImCodeTelling(code);
        EXPECT_TRUE(filtered.tooLong);
        // grew separates this refusal from the one for a long input; tooLong is set here as well,
        // so a caller that only asks whether the code can be used needs just that one.
        EXPECT_TRUE(filtered.grew);
        EXPECT_TRUE(filtered.code.isEmpty());
        EXPECT_TRUE(FilterImCode(code).isEmpty());
        // The member is given the bound on the written code here, not kImCodeLimit, which this
        // code respects.
        EXPECT_TRUE(DroppedAddressLines(filtered).contains(QString::number(kImCodeWrittenLimit)));
        // ImCodeLengthFault takes the pasted code itself and has to reach the same verdict as the
        // filter, growth included.
        EXPECT_TRUE(ImCodeLengthFault(code).contains(QString::number(kImCodeWrittenLimit)))
            << ImCodeLengthFault(code).toStdString();
    }
    // A long code is told by its own length, an ordinary one by nothing.
    EXPECT_TRUE(ImCodeLengthFault(QString(kImCodeLimit + 1, u'x')).contains(QString::number(kImCodeLimit + 1)));
    // 3600 characters in 400 closed elements: nothing stays open to be cloned, so a long code
    // alone is no fault while it is within the bound.
    EXPECT_TRUE(ImCodeLengthFault(QStringLiteral("<b>客服</b>").repeated(400)).isEmpty());
}

}  // namespace
