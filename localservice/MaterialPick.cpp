#include "localservice/MaterialPick.h"

namespace localservice {

namespace {

// Text for an attribute value or an element: markup characters as references,
// and a carriage return as one too, since the parser would turn a bare one into
// a line feed.
QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    return out;
}

const char kStyle[] =
    "body{font-family:sans-serif;margin:0;padding:10px 14px;color:#333;background:#fff}"
    "h1{font-size:18px;color:#c0501b;margin:4px 0 8px}"
    // The marker element is for the client, which reads the page's text: it
    // is laid out (so it is in that text) in a box of no height that shows
    // none of it.
    "#choice{height:0;margin:0;padding:0;overflow:hidden;white-space:pre-wrap;word-break:break-all}"
    "ul{display:flex;flex-wrap:wrap;gap:10px;list-style:none;margin:0;padding:0}"
    "a.entry{display:block;width:132px;padding:6px;border:2px solid #e5c9b5;color:#333;text-align:center;"
    "text-decoration:none;font-size:13px}"
    "a.entry img{display:block;width:120px;height:90px;margin:0 auto 4px;border:0}"
    "a.entry.chosen{border-color:#c0501b;background:#fff3ea}";

// The id comes from the attribute, so no text of the page is ever script
// source. The marks are built from pieces, so that only the marker element holds
// them, also for whoever reads the page's source instead of its text.
const char kScript[] =
    "function choose(a){"
    "var text='{{'+'{'+a.getAttribute('data-id')+'}}'+'}';"
    "var size=a.getAttribute('data-size');"
    "if(size)text+='[['+'['+size+']]'+']';"
    "document.getElementById('choice').textContent=text;"
    "var all=document.querySelectorAll('a.entry');"
    "for(var i=0;i<all.length;++i)all[i].className=all[i]===a?'entry chosen':'entry';"
    "return false;}";

}  // namespace

QString MaterialPickPage(const QString& title, const QList<PickEntry>& entries)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + escaped(title) +
                   QStringLiteral("</title><style>") + QLatin1String(kStyle) +
                   QStringLiteral("</style></head>\n<body><h1>") + escaped(title) +
                   QStringLiteral("</h1>\n<pre id=\"choice\">[[[]]]</pre>\n<ul>\n");
    for (const PickEntry& e : entries) {
        html += QStringLiteral("<li><a class=\"entry\" href=\"#\" data-id=\"") + escaped(e.id) + QLatin1Char('"');
        if (!e.sizeBlock.isEmpty())
            html += QStringLiteral(" data-size=\"") + escaped(e.sizeBlock) + QLatin1Char('"');
        html += QStringLiteral(" onclick=\"return choose(this)\"><img src=\"") + escaped(e.picture) +
                QStringLiteral("\" alt=\"\"><span>") + escaped(e.caption) + QStringLiteral("</span></a></li>\n");
    }
    html += QStringLiteral("</ul>\n<script>") + QLatin1String(kScript) + QStringLiteral("</script></body></html>\n");
    return html;
}

PageReply MaterialPickReply(const QString& title, const QList<PickEntry>& entries)
{
    return PageReply{200, "text/html; charset=utf-8", MaterialPickPage(title, entries).toUtf8()};
}

}  // namespace localservice
