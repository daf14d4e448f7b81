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
        {"http://a.example/p.jpg?x=1&y=2", "http://a.example/p.jpg?x=1&y=2", "http://a.example/p.jpg?x=1&amp;y=2"},
        {"x\" onmouseover=\"y", "x&quot; onmouseover=&quot;y", "x\" onmouseover=\"y"},
        {"<script>", "&lt;script&gt;", "&lt;script&gt;"},
        {"\"", "&quot;", "\""},
        {"a<b>c\"d&e", "a&lt;b&gt;c&quot;d&e", "a&lt;b&gt;c\"d&amp;e"},
        {"女装<新>", "女装&lt;新&gt;", "女装&lt;新&gt;"},
        {"&&", "&&", "&amp;&amp;"},
        {"><", "&gt;&lt;", "&gt;&lt;"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(HtmlAttributeText(in), QString::fromUtf8(c.attribute)) << c.in;
        EXPECT_EQ(HtmlText(in), QString::fromUtf8(c.text)) << c.in;
    }
}
