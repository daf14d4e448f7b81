#pragma once
// The addresses of generated pages as a browser finds them: html5lib (a
// reader that follows the HTML standard's parsing rules, so text inside a
// textarea is no tag and an SVG link's xlink:href is one) reads each page,
// and every attribute that a browser follows or loads comes back with
// whether following it would run script, its scheme read by the URL
// standard's rules as a browser reads it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "HtmlReader.h"

struct PageAddress {
    QString tag;
    QString attribute;
    QString value;       // as the reader gives it, references read
    bool runsScript = false;
};

// The addresses of each page, in the order of the pages. One reader reads
// them all: starting it costs more than reading a page.
inline QList<QList<PageAddress>> PageAddresses(const QStringList& pages)
{
    static const char* const kReader = R"PY(
import json, re, sys
import html5lib

FOLLOWED = {"href", "src", "background", "data", "lowsrc", "dynsrc", "action", "formaction", "poster"}
PLAYED = {"movie", "src", "url", "filename"}
XLINK = "{http://www.w3.org/1999/xlink}"

# The URL standard's basic parser, as far as the scheme: strip leading and
# trailing C0 controls and spaces, remove every ASCII tab and newline, then a
# scheme is an ASCII letter followed by ASCII letters, digits, "+", "-" or
# ".", ended by ":", read in lower case. Anything else has no scheme and is a
# relative address.
C0_OR_SPACE = "".join(chr(c) for c in range(0x21))
SCHEME = re.compile(r"[A-Za-z][A-Za-z0-9+\-.]*:")

def scheme(value):
    url = value.strip(C0_OR_SPACE)
    url = url.replace("\t", "").replace("\n", "").replace("\r", "")
    m = SCHEME.match(url)
    return m.group(0)[:-1].lower() if m else None

def local(name):
    return name.rsplit("}", 1)[-1]

def read(page):
    found = []
    for element in html5lib.parse(page, namespaceHTMLElements=False).iter():
        if not isinstance(element.tag, str):
            continue  # a comment
        tag = local(element.tag)
        named = {local(k): v for k, v in element.attrib.items()}
        for key, value in element.attrib.items():
            name = "xlink:" + local(key) if key.startswith(XLINK) else key
            played = tag == "param" and name == "value" and (named.get("name") or "").lower() in PLAYED
            if key in FOLLOWED or name == "xlink:href" or played:
                found.append([tag, name, value, scheme(value) in ("javascript", "vbscript", "data")])
    return found

pages = json.loads(sys.stdin.buffer.read().decode("utf-8"))
json.dump([read(page) for page in pages], sys.stdout)
)PY";
    QList<QList<PageAddress>> out(pages.size());
    const QJsonArray read = ReadPagesWithPython(kReader, pages);
    if (read.isEmpty())
        return out;
    for (qsizetype i = 0; i < pages.size(); ++i)
        for (const auto& entry : read.at(i).toArray()) {
            const QJsonArray a = entry.toArray();
            out[i].append({a.at(0).toString(), a.at(1).toString(), a.at(2).toString(), a.at(3).toBool()});
        }
    return out;
}

// The addresses that would run script, as "tag attribute=value".
inline QStringList ScriptAddresses(const QList<PageAddress>& found)
{
    QStringList out;
    for (const PageAddress& a : found)
        if (a.runsScript)
            out << a.tag + QLatin1Char(' ') + a.attribute + QLatin1Char('=') + a.value;
    return out;
}

// Whether `address` is the whole value of one of the addresses found.
inline bool HasAddress(const QList<PageAddress>& found, const QString& address)
{
    for (const PageAddress& a : found)
        if (a.value == address)
            return true;
    return false;
}

// Addresses that run script when followed, as a member could not type them
// but the service's data may hold them.
inline const char* const kScriptAddresses[] = {
    "javascript:alert(1)", " JaVaScRiPt:alert(1)", "javascript&colon;alert(1)", "vbscript:x", "data:text/html,x",
};

// A web address first, then every script address.
inline QStringList AddressesToWrite(const QString& web)
{
    QStringList values{web};
    for (const char* s : kScriptAddresses)
        values << QString::fromUtf8(s);
    return values;
}

// One page written with one address: what it is, and whether the web
// address must be found in it (it was written with the web address).
struct WrittenPage {
    std::string what;
    QString page;
    QString webAddress;  // "" for a page written with a script address
};

// Reads every page at once: none holds an address that would run script
// (`allowed` names those the page writes of its own, by their start as
// "tag attribute=value"), and a page written with a web address holds it.
inline void ExpectNoScriptAddresses(const QList<WrittenPage>& written, const QStringList& allowed = {})
{
    QStringList pages;
    for (const WrittenPage& w : written)
        pages << w.page;
    const QList<QList<PageAddress>> found = PageAddresses(pages);
    for (qsizetype i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i].what);
        QStringList scripts;
        for (const QString& s : ScriptAddresses(found[i])) {
            bool own = false;
            for (const QString& a : allowed)
                own = own || s.startsWith(a);
            if (!own)
                scripts << s;
        }
        EXPECT_EQ(scripts.join(QStringLiteral(" | ")).toStdString(), "");
        if (!written[i].webAddress.isEmpty())
            EXPECT_TRUE(HasAddress(found[i], written[i].webAddress));
    }
}

// A page builder handed one address.
struct AddressPage {
    const char* what;
    std::function<QString(const QString& address)> page;
};

// Each page built with the web address and with every script address, read
// at once: no script address, the web address where it was written.
inline void ExpectNoScriptAddresses(std::initializer_list<AddressPage> pages, const QString& web)
{
    QList<WrittenPage> written;
    for (const AddressPage& p : pages)
        for (const QString& value : AddressesToWrite(web))
            written.append({std::string(p.what) + ": " + value.toStdString(), p.page(value),
                            value == web ? value : QString()});
    ExpectNoScriptAddresses(written);
}
