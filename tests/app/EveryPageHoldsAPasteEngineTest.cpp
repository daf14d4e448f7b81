// Every page of the program that the member edits, in the real web engine,
// offered pastes by every way the engine itself takes them: its own menu's
// paste and paste as plain text, Ctrl+Shift+V, Ctrl+V, a drop and an input
// method's commit. Two megabytes are refused at once with one message and
// the page keeps what it held; nineteen thousand short lines, each a block
// of the page once taken, are refused as well or taken within the bound;
// a short paste goes in without a word. The editable pages are found from
// the form registry: every window is loaded and its views asked whether
// they edit their document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <functional>

#include "app/EveryForm.h"
#include "TestSupport.h"
#include "EveryFormFixture.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormScreens.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Program.h"
#include "platform/text/PastedText.h"
#include "platform/web/EngineWebView.h"
#include "shopeditor/HtmlEditing.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"

namespace {

// A page held at once answers in well under a second; one that took the
// paste lays it out for minutes.
constexpr int kToldMs = 10000;

struct EditablePage {
    QString form;
    QString view;
};

QMimeData* textOffer(const QString& text)
{
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}

// Selects nothing and puts the caret at the end of the body.
bool caretAtEnd(EngineWebView* web)
{
    return web
        ->evaluate(QStringLiteral("(function () { var s = window.getSelection(); var r = document.createRange();"
                                  " r.selectNodeContents(document.body); r.collapse(false);"
                                  " s.removeAllRanges(); s.addRange(r); return true; })()"))
        .value_or(QVariant())
        .toBool();
}

// Right-clicks the page and triggers the engine menu's entry `caption`.
bool fromMenu(EngineWebView* web, const QString& caption)
{
    QWidget* proxy = web->engineView()->focusProxy();
    QTest::mouseClick(proxy, Qt::RightButton, {}, QPoint(40, 20));
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 5000))
        return false;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == caption && a->isEnabled())
            chosen = a;
    menu->close();
    if (chosen)
        chosen->trigger();
    return chosen != nullptr;
}

void dropOn(QWidget* target, const QMimeData* mime)
{
    const QPoint at(40, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

class EveryPageHoldsAPasteEngineTest : public EveryFormTest {
protected:
    void SetUp() override
    {
        EveryFormTest::SetUp();
        MsgBox::clear();
    }
    void TearDown() override
    {
        EveryFormTest::TearDown();
        WebView::setBackend(WebView::Backend::Headless);
    }

    // The description editor open on `page` in the engine, its document
    // editable and its door in place; nullptr when it did not come up.
    EngineWebView* editorOn(const QString& page)
    {
        const QString fixture = dataPath("description.html");
        writeFileBytes(fixture, (QStringLiteral("<html><body>") + page + QStringLiteral("</body></html>")).toUtf8());
        WebView::setBackend(WebView::Backend::Engine);
        DialogArgs = {QStringLiteral("1"), fixture, page};
        QPointer<Form> f = open(QStringLiteral("frm编辑网页"));
        auto* web = f ? dynamic_cast<EngineWebView*>(f->findChild<WebView*>(QStringLiteral("webPage"))) : nullptr;
        if (!web)
            return nullptr;
        web->setReadTimeout(60000);
        const bool ready = QTest::qWaitFor(
            [&] {
                return web->evaluate(QStringLiteral("document.readyState === 'complete' && document.designMode === 'on' &&"
                                                    " !!document.body && !!window.__pasteDoor"))
                    .value_or(QVariant())
                    .toBool();
            },
            20000);
        return ready ? web : nullptr;
    }

    // Every view of every window that edits its document, found without
    // the engine: the program switches a page to editing itself as the
    // window loads.
    QList<EditablePage> editablePages()
    {
        WebView::setBackend(WebView::Backend::Headless);
        QList<EditablePage> found;
        for (const QString& name : Forms::registeredNames()) {
            // Loaded, as the program loads a window before it shows it.
            QPointer<Form> f;
            try {
                f = Forms::load(name);
            } catch (...) {
                ADD_FAILURE() << name.toStdString() << ": the window did not load";
            }
            if (!f)
                continue;
            for (const WebView* v : f->findChildren<WebView*>())
                if (v->designMode())
                    found << EditablePage{name, v->objectName()};
            Forms::unload(name);
        }
        Forms::resetForTests();
        RegisterEveryForm();
        ResetDialogExchange();
        return found;
    }
};

TEST_F(EveryPageHoldsAPasteEngineTest, EveryEnginePasteIntoAnEditedPageIsHeldToItsBound)
{
    const QList<EditablePage> pages = editablePages();
    ASSERT_FALSE(pages.isEmpty());

    const QString unit = QStringLiteral("1234567890abcdefghij一二三四五六七八九十");
    const QString twoMegabytes = unit.repeated(2 * 1024 * 1024 / unit.size());
    QStringList lines(19000, QStringLiteral("12345678"));
    const QString shortLines = lines.join(QStringLiteral("\r\n"));
    const QString fixture = dataPath("editable.html");
    writeFileBytes(fixture, QStringLiteral("<html><body><p>纯棉面料</p></body></html>").toUtf8());

    // How each road puts an offer in: the clipboard's, a drop's or an input
    // method's text.
    const struct {
        const char* road;
        std::function<bool(EngineWebView*, const QString&)> put;
    } roads[] = {
        {"the menu's paste",
         [](EngineWebView* w, const QString& t) {
             QGuiApplication::clipboard()->setMimeData(textOffer(t));
             return fromMenu(w, QStringLiteral("粘贴"));
         }},
        {"the menu's paste as plain text",
         [](EngineWebView* w, const QString& t) {
             QGuiApplication::clipboard()->setMimeData(textOffer(t));
             return fromMenu(w, QStringLiteral("粘贴为纯文本"));
         }},
        {"Ctrl+Shift+V",
         [](EngineWebView* w, const QString& t) {
             QGuiApplication::clipboard()->setMimeData(textOffer(t));
             QTest::keyClick(w->engineView()->focusProxy(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
             return true;
         }},
        {"Ctrl+V",
         [](EngineWebView* w, const QString& t) {
             QGuiApplication::clipboard()->setMimeData(textOffer(t));
             QTest::keyClick(w->engineView()->focusProxy(), Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        {"a drop",
         [](EngineWebView* w, const QString& t) {
             const std::unique_ptr<QMimeData> mime(textOffer(t));
             dropOn(w->engineView()->focusProxy(), mime.get());
             return true;
         }},
        {"an input method's commit",
         [](EngineWebView* w, const QString& t) {
             QInputMethodEvent commit;
             commit.setCommitString(t);
             QApplication::sendEvent(w->engineView()->focusProxy(), &commit);
             return true;
         }},
    };

    WebView::setBackend(WebView::Backend::Engine);
    for (const EditablePage& p : pages) {
        SCOPED_TRACE((p.form + QLatin1Char('.') + p.view).toStdString());
        QPointer<Form> f = open(p.form);
        ASSERT_TRUE(f);
        auto* web = dynamic_cast<EngineWebView*>(f->findChild<WebView*>(p.view));
        ASSERT_NE(web, nullptr);
        if (web->location().isEmpty())
            web->navigate(fixture);
        const auto body = [web] { return web->bodyHtml().value_or(QStringLiteral("(no answer)")); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return web->evaluate(QStringLiteral("document.readyState === 'complete' && "
                                                    "document.designMode === 'on' && !!document.body"))
                    .value_or(QVariant())
                    .toBool();
            },
            20000));
        const qsizetype bound = web->pasteLimit();

        int index = 0;
        for (const auto& r : roads) {
            SCOPED_TRACE(r.road);
            ++index;
            web->focusPage();
            ASSERT_TRUE(caretAtEnd(web));

            // Two megabytes: one message at once, the page as it was.
            QString before = body();
            MsgBox::clear();
            QElapsedTimer took;
            took.start();
            ASSERT_TRUE(r.put(web, twoMegabytes));
            EXPECT_TRUE(QTest::qWaitFor([] { return !MsgBox::shown().isEmpty(); }, kToldMs));
            EXPECT_EQ(body(), before);
            EXPECT_EQ(MsgBox::shown().size(), 1);
            EXPECT_LT(took.elapsed(), kToldMs);

            // Nineteen thousand short lines: told at once, or taken within the bound.
            ASSERT_TRUE(caretAtEnd(web));
            before = body();
            MsgBox::clear();
            took.restart();
            ASSERT_TRUE(r.put(web, shortLines));
            const bool told = QTest::qWaitFor(
                [&] { return !MsgBox::shown().isEmpty() || body().contains(QStringLiteral("12345678")); }, kToldMs);
            EXPECT_TRUE(told);
            const QString after = body();
            if (MsgBox::shown().isEmpty()) {
                EXPECT_LE(after.size(), bound);
            } else {
                EXPECT_EQ(MsgBox::shown().size(), 1) << MsgBox::shown().first().text.toStdString() << "\n"
                                                     << MsgBox::shown().last().text.toStdString();
                EXPECT_EQ(after, before);
            }

            // A short paste goes in without a word.
            ASSERT_TRUE(caretAtEnd(web));
            MsgBox::clear();
            const QString mark = QStringLiteral("粘贴的文字%1号").arg(index);
            ASSERT_TRUE(r.put(web, mark));
            EXPECT_TRUE(QTest::qWaitFor([&] { return body().contains(mark); }, kToldMs)) << body().toStdString();
            EXPECT_TRUE(MsgBox::shown().isEmpty());
            EXPECT_EQ(body().count(mark), 1) << body().toStdString();
        }

        // Markup from a web page with a picture goes in as it came.
        ASSERT_TRUE(caretAtEnd(web));
        MsgBox::clear();
        auto* html = new QMimeData;
        html->setHtml(QStringLiteral("<meta charset=\"utf-8\"><!--StartFragment--><b>加粗的文字</b>"
                                     "<img src=\"http://pic.example.com/a.jpg\"><!--EndFragment-->"));
        html->setText(QStringLiteral("加粗的文字"));
        QGuiApplication::clipboard()->setMimeData(html);
        ASSERT_TRUE(fromMenu(web, QStringLiteral("粘贴")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return body().contains(QStringLiteral("http://pic.example.com/a.jpg")); },
                                    kToldMs));
        EXPECT_TRUE(body().contains(QStringLiteral("<b>加粗的文字</b>"))) << body().toStdString();
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        Forms::unload(p.form);
    }
}

namespace {

// `text` as a script literal, code unit by code unit (a lone surrogate too).
QString scriptText(const QString& text)
{
    QString out = QStringLiteral("'");
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\'' && u != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('\'');
}

// The page's text as the member reads it, a line for each block and break;
// a non-breaking space read as the space it shows.
QString readPage(EngineWebView* web)
{
    return web
        ->evaluate(QStringLiteral(
            "(function read(n) { var out = '';"
            " for (var c = n.firstChild; c; c = c.nextSibling) {"
            "  if (c.nodeType === 3) { out += c.data; continue; }"
            "  if (c.nodeName === 'BR') { out += '\\n'; continue; }"
            "  if (c.nodeType !== 1) continue;"
            "  var inner = read(c), d = getComputedStyle(c).display;"
            "  if (d === 'inline' || d === 'contents') { out += inner; continue; }"
            "  if (out && out[out.length - 1] !== '\\n') out += '\\n';"
            "  out += inner.replace(/\\n$/, '') + '\\n'; }"
            " return n === document.body ? out.replace(/\\n$/, '').replace(/\\u00a0/g, ' ') : out; })(document.body)"))
        .value_or(QVariant())
        .toString();
}

// `text` as the member reads it in the page: every line break as one.
QString asRead(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(0xA0), QLatin1Char(' '));
    for (const QChar breaks : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        text.replace(breaks, QLatin1Char('\n'));
    return text;
}

// Puts the caret at the end of the page's first paragraph (a plain one) or
// inside the coloured text of its second.
bool caretIn(EngineWebView* web, bool styled)
{
    const QString at = styled ? QStringLiteral("document.querySelector('font')")
                              : QStringLiteral("document.querySelector('p')");
    return web
        ->evaluate(QStringLiteral("(function () { var n = %1; if (!n) return false; var s = window.getSelection();"
                                  " var r = document.createRange(); r.selectNodeContents(n); r.collapse(false);"
                                  " s.removeAllRanges(); s.addRange(r); return true; })()")
                       .arg(at))
        .value_or(QVariant())
        .toBool();
}

}  // namespace

// What the description editor's page is offered as plain text by the roads
// that paste it (Ctrl+V held first in the program, the engine menu's paste
// and paste as plain text on the page's door alone), with the caret in a
// plain and in a coloured paragraph: a paste the door lets in makes the page
// no longer than the door counted and not much shorter, goes in without a
// word, and the page answers at once after it. The program and the page
// build and count a text alike.
TEST_F(EveryPageHoldsAPasteEngineTest, ThePageGrowsByWhatTheDoorCounted)
{
    const QString row = QStringLiteral("纯棉T恤\t59.00\t  120 件\t白色 / 黑色\t&lt;热卖&gt;");
    const struct {
        const char* name;
        QString text;
    } offers[] = {
        {"19,000 empty lines", QString(QLatin1Char('\n')).repeated(19000)},
        {"26,000 empty lines", QString(QStringLiteral("\r\n")).repeated(26000)},
        {"a spreadsheet's table", QStringList(3000, row).join(QLatin1Char('\n'))},
        {"a short table", QStringList(40, row).join(QLatin1Char('\n'))},
        {"runs of spaces", QStringList(2000, QStringLiteral("  尺码   S    M     L  ")).join(QLatin1Char('\n'))},
        {"a few spaced lines", QStringList(30, QStringLiteral(" a  b   c\t\td ")).join(QLatin1Char('\n'))},
        {"marks and odd characters", QStringList(500, QStringLiteral("a<b>&c\u00a0\"'\x01 \u2028x")).join(QLatin1Char('\n'))},
        {"one long run of spaces", QStringLiteral("a") + QString(40000, QLatin1Char(' ')) + QStringLiteral("b")},
        {"a size chart in aligned columns",
         QStringList(100, QStringLiteral("  S      86     90    100    62   XL     L   ")).join(QLatin1Char('\n'))},
        {"150 empty lines", QString(QLatin1Char('\n')).repeated(150)},
        {"empty lines between words", QStringList(60, QStringLiteral("尺码")).join(QStringLiteral("\n\n"))},
    };
    // Texts the program and the page must split and count alike, a lone
    // surrogate among them (the page splits and counts by code unit).
    const QString lone[] = {
        QStringLiteral("a") + QChar(0xD800) + QStringLiteral("\nb"),
        QString(QChar(0xDC00)) + QStringLiteral("\r\n\u2029x"),
        QStringList(250, QString(QChar(0xD83D)) + QStringLiteral("  x")).join(QLatin1Char('\n')),
    };
    const struct {
        const char* road;
        std::function<bool(EngineWebView*)> put;
    } roads[] = {
        {"Ctrl+V",
         [](EngineWebView* w) {
             QTest::keyClick(w->engineView()->focusProxy(), Qt::Key_V, Qt::ControlModifier);
             return true;
         }},
        // The actions behind the engine menu's entries, at the caret as set
        // (a right-click would move it).
        {"the menu's paste",
         [](EngineWebView* w) {
             w->engineView()->page()->action(QWebEnginePage::Paste)->trigger();
             return true;
         }},
        {"the menu's paste as plain text",
         [](EngineWebView* w) {
             w->engineView()->page()->action(QWebEnginePage::PasteAndMatchStyle)->trigger();
             return true;
         }},
    };
    const QString page = QStringLiteral("<p>纯棉面料</p><p style=\"color:red\"><font color=\"#ff0000\">红色</font></p>");
    EngineWebView* web = editorOn(page);
    ASSERT_NE(web, nullptr);
    const auto length = [web] {
        return web->evaluate(QStringLiteral("document.body.innerHTML.length")).value_or(QVariant(-1)).toLongLong();
    };
    const auto typed = [web] {
        return web->evaluate(QStringLiteral("document.body.innerHTML.indexOf('z') >= 0")).value_or(QVariant()).toBool();
    };

    // One way of writing and counting a text, in the program and in the page.
    const auto alike = [web](const QString& offer) {
        const QString text = scriptText(offer);
        // Compared in the page: a text leaving it is made valid first.
        EXPECT_TRUE(web->evaluate(QStringLiteral("__pasteDoor.markup(%1) === %2").arg(text, scriptText(PastedText::markup(offer))))
                        .value_or(QVariant())
                        .toBool());
        EXPECT_EQ(web->evaluate(QStringLiteral("__pasteDoor.textGrowth(%1, {line: 17, inlineOnly: 5, once: 3})").arg(text))
                      .value_or(QVariant())
                      .toLongLong(),
                  PastedText::pageLength(offer, {17, 5, 3}));
    };
    for (const QString& t : lone)
        alike(t);
    for (const auto& o : offers) {
        SCOPED_TRACE(o.name);
        alike(o.text);
        const QString text = scriptText(o.text);
        const QString read = asRead(o.text);
        for (const bool styled : {false, true}) {
            SCOPED_TRACE(styled ? "caret in a coloured paragraph" : "caret in a plain paragraph");
            for (const auto& r : roads) {
                SCOPED_TRACE(r.road);
                ASSERT_TRUE(web->setBodyHtml(page));
                web->focusPage();
                ASSERT_TRUE(caretIn(web, styled));
                const qsizetype counted =
                    web->evaluate(QStringLiteral("__pasteDoor.textGrowth(%1)").arg(text)).value_or(QVariant()).toLongLong();
                const qsizetype before = length();
                ASSERT_LE(before + counted, web->pasteLimit());
                MsgBox::clear();
                QGuiApplication::clipboard()->setMimeData(textOffer(o.text));
                ASSERT_TRUE(r.put(web));
                // The page answers a typed key after the paste.
                QTest::keyClick(web->engineView()->focusProxy(), Qt::Key_Z);
                ASSERT_TRUE(QTest::qWaitFor(typed, kToldMs));
                const qsizetype real = length() - before - 1;
                EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
                EXPECT_GE(counted, real);
                EXPECT_LE(double(counted), 1.1 * double(real)) << counted << " counted, " << real << " written";
                // The member reads what he pasted, where he pasted it.
                const QString expected = styled ? QStringLiteral("纯棉面料\n红色") + read + QStringLiteral("z")
                                                : QStringLiteral("纯棉面料") + read + QStringLiteral("z\n红色");
                EXPECT_TRUE(readPage(web) == expected) << "the page reads: " << readPage(web).left(300).toStdString();
            }
        }
    }
    Forms::unload(QStringLiteral("frm编辑网页"));
}

// A composition far past the bound in the description editor is refused
// once, the page never holds it and answers at once; the input method
// sending it again, or committing it, raises no second box.
TEST_F(EveryPageHoldsAPasteEngineTest, ALongCompositionIsRefusedOnce)
{
    const QString page = QStringLiteral("<p>纯棉面料</p>");
    const QString fixture = dataPath("description.html");
    writeFileBytes(fixture, (QStringLiteral("<html><body>") + page + QStringLiteral("</body></html>")).toUtf8());
    WebView::setBackend(WebView::Backend::Engine);
    DialogArgs = {QStringLiteral("1"), fixture, page};
    QPointer<Form> f = open(QStringLiteral("frm编辑网页"));
    ASSERT_TRUE(f);
    auto* web = dynamic_cast<EngineWebView*>(f->findChild<WebView*>(QStringLiteral("webPage")));
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return web->evaluate(QStringLiteral("document.readyState === 'complete' && document.designMode === 'on'"))
                .value_or(QVariant())
                .toBool();
        },
        20000));
    web->focusPage();
    ASSERT_TRUE(caretAtEnd(web));
    QWidget* proxy = web->engineView()->focusProxy();
    const QString composed = QStringLiteral("长文").repeated(150000);

    MsgBox::clear();
    for (int i = 0; i < 3; ++i) {
        QInputMethodEvent preedit(composed.left(composed.size() - i), {});
        QApplication::sendEvent(proxy, &preedit);
    }
    QInputMethodEvent commit;
    commit.setCommitString(composed.left(composed.size() - 2));
    QApplication::sendEvent(proxy, &commit);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, PagePartTooLong(composed.size()));

    // The page answers the next word at once, and holds none of the composition.
    QInputMethodEvent word;
    word.setCommitString(QStringLiteral("好"));
    QApplication::sendEvent(proxy, &word);
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->bodyHtml().value_or(QString()).contains(QStringLiteral("好")); },
                                kToldMs));
    EXPECT_FALSE(web->bodyHtml().value_or(QString()).contains(QStringLiteral("长文")));
    EXPECT_EQ(MsgBox::shown().size(), 1);
    Forms::unload(QStringLiteral("frm编辑网页"));
}

namespace {

QString numberedLines(int count, const QString& line)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i)
        lines << line.arg(i);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// An input method's commit of many lines is written whole in one step, as a
// long paste is, the page answering and OK taking it; one with a NUL keeps
// what follows the NUL. Each commit ends a composition or comes alone.
TEST_F(EveryPageHoldsAPasteEngineTest, ALongCommitIsWrittenWholeAndCanBeSaved)
{
    const QString page = QStringLiteral("<p>纯棉面料</p>");
    const struct {
        const char* name;
        QString text;
        bool composing;
    } commits[] = {

        {"2,000 lines", numberedLines(2000, QStringLiteral("第%1行 尺码 S  M")), true},
        {"15,000 lines", numberedLines(15000, QStringLiteral("尺%1")), true},
        {"a NUL inside a line", QStringLiteral("前面") + QChar(0) + QStringLiteral("后面"), false},
        {"a NUL and lines", QStringLiteral("甲") + QChar(0) + QStringLiteral("乙\n丙\r\n丁"), true},
    };
    for (const auto& c : commits) {
        SCOPED_TRACE(c.name);
        EngineWebView* web = editorOn(page);
        ASSERT_NE(web, nullptr);
        web->focusPage();
        ASSERT_TRUE(caretAtEnd(web));
        QWidget* proxy = web->engineView()->focusProxy();
        MsgBox::clear();
        if (c.composing) {
            QInputMethodEvent preedit(QStringLiteral("chi"), {});
            QApplication::sendEvent(proxy, &preedit);
        }
        QInputMethodEvent commit;
        commit.setCommitString(c.text);
        QApplication::sendEvent(proxy, &commit);
        QString expected = QStringLiteral("纯棉面料") + asRead(c.text);
        expected.replace(QChar(0), QChar(0xFFFD));
        // The page answers a key typed after it, the commit whole before it.
        QTest::keyClick(proxy, Qt::Key_Z);
        ASSERT_TRUE(QTest::qWaitFor([&] { return readPage(web).endsWith(QLatin1Char('z')); }, 60000));
        const QString read = readPage(web);
        EXPECT_TRUE(read == expected + QLatin1Char('z')) << read.left(200).toStdString() << " ... "
                                                          << read.right(60).toStdString();
        EXPECT_FALSE(read.contains(QStringLiteral("chi")));
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();

        // Saved: OK hands the part back with the commit in it.
        auto* ok = web->window()->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
        EXPECT_EQ(DialogResult, 1);
        EXPECT_TRUE(DialogArgs.value(2).contains(expected.section(QLatin1Char('\n'), -1)))
            << DialogArgs.value(2).right(100).toStdString();
        Forms::unload(QStringLiteral("frm编辑网页"));
    }
}

// A long paste shows the busy pointer from the moment it is taken, by every
// road, and the pointer goes back only once the page holds the paste.
TEST_F(EveryPageHoldsAPasteEngineTest, ALongPasteIsBusyUntilThePageHoldsIt)
{
    const QString offer = numberedLines(15000, QStringLiteral("尺码%1"));
    const QString last = QStringLiteral("尺码15000");
    const struct {
        const char* road;
        std::function<void(EngineWebView*)> put;
    } roads[] = {
        {"Ctrl+V", [](EngineWebView* w) { QTest::keyClick(w->engineView()->focusProxy(), Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](EngineWebView* w) { QTest::keyClick(w->engineView()->focusProxy(), Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the menu's paste", [](EngineWebView* w) { w->engineView()->page()->action(QWebEnginePage::Paste)->trigger(); }},
        {"the menu's paste as plain text",
         [](EngineWebView* w) { w->engineView()->page()->action(QWebEnginePage::PasteAndMatchStyle)->trigger(); }},
        {"a drop",
         [](EngineWebView* w) {
             dropOn(w->engineView()->focusProxy(), QGuiApplication::clipboard()->mimeData());
         }},
    };
    const QString page = QStringLiteral("<p>纯棉面料</p>");
    EngineWebView* web = editorOn(page);
    ASSERT_NE(web, nullptr);
    const auto holds = [&] { return web->bodyHtml().value_or(QString()).contains(last); };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        ASSERT_TRUE(web->setBodyHtml(page));
        web->focusPage();
        ASSERT_TRUE(caretAtEnd(web));
        ASSERT_EQ(QApplication::overrideCursor(), nullptr);
        MsgBox::clear();
        QGuiApplication::clipboard()->setMimeData(textOffer(offer));
        r.put(web);
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "no word as the paste was taken";
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 60000));
        EXPECT_TRUE(holds()) << "the pointer went back before the page held the paste";
        EXPECT_TRUE(MsgBox::shown().isEmpty()) << MsgBox::last().text.toStdString();
    }
    Forms::unload(QStringLiteral("frm编辑网页"));
}

// However many pastes the page's engine raises for one key (here the page's
// own script pastes on the key as well), a long text is written once.
TEST_F(EveryPageHoldsAPasteEngineTest, OneKeyWritesALongPasteOnce)
{
    EngineWebView* web = editorOn(QStringLiteral("<p>纯棉面料</p>"));
    ASSERT_NE(web, nullptr);
    web->focusPage();
    ASSERT_TRUE(caretAtEnd(web));
    ASSERT_TRUE(web->evaluate(QStringLiteral("window.addEventListener('keydown', function (e) {"
                                             " if (e.ctrlKey && (e.key === 'v' || e.key === 'V')) document.execCommand('paste'); });"
                                             " true"))
                    .value_or(QVariant())
                    .toBool());
    const QString offer = numberedLines(250, QStringLiteral("行%1"));
    QGuiApplication::clipboard()->setMimeData(textOffer(offer));
    QWidget* proxy = web->engineView()->focusProxy();
    QTest::keyClick(proxy, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(proxy, Qt::Key_Z);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readPage(web).endsWith(QLatin1Char('z')); }, kToldMs));
    EXPECT_EQ(readPage(web).count(QStringLiteral("行250")), 1);
    EXPECT_EQ(readPage(web), QStringLiteral("纯棉面料") + offer + QLatin1Char('z'));
    Forms::unload(QStringLiteral("frm编辑网页"));
}

// A commit of many lines into a form's field of a page nobody edits as a
// document goes to the engine as before: the field takes it.
TEST_F(EveryPageHoldsAPasteEngineTest, ACommitIntoAFormFieldGoesToTheField)
{
    WebView::setBackend(WebView::Backend::Engine);
    QWidget window;
    window.resize(500, 300);
    auto* web = dynamic_cast<EngineWebView*>(WebView::create(&window, QStringLiteral("page")));
    ASSERT_NE(web, nullptr);
    web->setGeometry(0, 0, 500, 300);
    const QString fixture = dataPath("form.html");
    writeFileBytes(fixture, QByteArray("<html><body><textarea id=\"t\"></textarea></body></html>"));
    window.show();
    web->navigate(fixture);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return web->evaluate(QStringLiteral("document.readyState === 'complete' && !!window.__pasteDoor"))
                .value_or(QVariant())
                .toBool();
        },
        20000));
    web->focusPage();
    ASSERT_TRUE(web->evaluate(QStringLiteral("document.getElementById('t').focus(); true")).value_or(QVariant()).toBool());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("甲\n乙"));
    QApplication::sendEvent(web->engineView()->focusProxy(), &commit);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return web->evaluate(QStringLiteral("document.getElementById('t').value")).value_or(QVariant()).toString() ==
                   QStringLiteral("甲\n乙");
        },
        kToldMs));
}
