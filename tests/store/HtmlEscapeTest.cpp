#include <gtest/gtest.h>

#include "store/HtmlEscape.h"

TEST(HtmlEscape, AttributeAndTextEscapes)
{
    const struct {
        const char* in;
        const char* attribute;
        const char* text;
    } cases[] = {
        {"", "", ""},
        {"http://a.example/p.jpg?x=1&y=2", "http://a.example/p.jpg?x=1&amp;y=2", "http://a.example/p.jpg?x=1&amp;y=2"},
        {"a&amp;b&lt;c&gt;#d", "a&amp;amp;b&amp;lt;c&amp;gt;#d", "a&amp;amp;b&amp;lt;c&amp;gt;#d"},
        {"x\" onmouseover=\"y", "x&quot; onmouseover=&quot;y", "x\" onmouseover=\"y"},
        {"<script>", "&lt;script&gt;", "&lt;script&gt;"},
        {"\"", "&quot;", "\""},
        {"a<b>c\"d&e", "a&lt;b&gt;c&quot;d&amp;e", "a&lt;b&gt;c\"d&amp;e"},
        {"女装<新>", "女装&lt;新&gt;", "女装&lt;新&gt;"},
        {"&&", "&amp;&amp;", "&amp;&amp;"},
        {"><", "&gt;&lt;", "&gt;&lt;"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(HtmlAttributeText(in), QString::fromUtf8(c.attribute)) << c.in;
        EXPECT_EQ(HtmlText(in), QString::fromUtf8(c.text)) << c.in;
    }
}

// A text whose lines are broken with the line-break tag keeps that tag, in
// the spellings templates carry; every other sign of a tag stays text. The
// appending forms write what the others return, after what `out` holds.
TEST(HtmlEscape, TextWithLineBreaksKeepsOnlyTheLineBreakTag)
{
    const struct {
        const char* in;
        const char* written;
    } cases[] = {
        {"", ""},
        {"新品上架<br />春装到货", "新品上架<br />春装到货"},
        {"a<br>b<BR/>c<Br \t/>d", "a<br>b<BR/>c<Br \t/>d"},
        {"<br", "&lt;br"},
        {"<br/ >", "&lt;br/ &gt;"},
        {"<bra>", "&lt;bra&gt;"},
        {"<br class=x>", "&lt;br class=x&gt;"},
        {"<<br>>", "&lt;<br>&gt;"},
        {"Tom&amp;Jerry <img src=x onerror=alert(1)> \"x\"",
         "Tom&amp;amp;Jerry &lt;img src=x onerror=alert(1)&gt; \"x\""},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        QString out = QStringLiteral("kept|");
        AppendHtmlTextWithBreaks(out, in);
        EXPECT_EQ(out, QStringLiteral("kept|") + QString::fromUtf8(c.written)) << c.in;
        QString text = QStringLiteral("kept|");
        AppendHtmlText(text, in);
        EXPECT_EQ(text, QStringLiteral("kept|") + HtmlText(in)) << c.in;
        QString attribute = QStringLiteral("kept|");
        AppendHtmlAttributeText(attribute, in);
        EXPECT_EQ(attribute, QStringLiteral("kept|") + HtmlAttributeText(in)) << c.in;
    }
}

// A query value reaches the service as the characters it holds: the bytes a
// browser sends for them in a GBK page, and nothing that ends it early ("#",
// "&") or reads as something else ("%", "+", "=").
TEST(HtmlEscape, QueryValuesArePercentEncodedInThePagesCodePage)
{
    const struct {
        const char* in;
        const char* query;
    } cases[] = {
        {"", ""},
        {"www1001", "www1001"},
        {"--FF0000", "--FF0000"},
        {"春装#1", "%B4%BA%D7%B0%231"},
        {"五折%+满减", "%CE%E5%D5%DB%25%2B%C2%FA%BC%F5"},
        {"a&k3=b c", "a%26k3%3Db%20c"},
        {"\"<>'", "%22%3C%3E%27"},
        {"a.b_c~d", "a.b_c~d"},
        {"\x01\x7F", "%01%7F"},
        // Beyond GBK: GB18030's four bytes, which the page's decoder reads back.
        {"\xF0\x9F\x98\x80", "%949%FC6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(QueryValueText(QString::fromUtf8(c.in)).toStdString(), c.query);
    }
}
