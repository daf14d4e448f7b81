// The description editor in the real web engine against the stand-in: the
// member's formatting, links, line breaks, pictures and pasted text as the
// engine writes them into the part handed back; a sub-template chosen in the
// stand-in's gallery; and the editor window's description edited through it
// up to the copied code.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include "HtmlEditorFixture.h"
#include "TemplateFixtures.h"
#include "localservice/DemoPictures.h"
#include "localservice/DemoTemplates.h"
#include "platform/forms/Clipboard.h"
#include "platform/text/CodePage.h"
#include "platform/web/EngineWebView.h"
#include "shell/frmMain.h"
#include "shopeditor/EditButtonLayout.h"
#include "shopeditor/HtmlEditing.h"
#include "shopeditor/frm编辑网页.h"
#include "shopeditor/frm网店网页子模板.h"
#include "shopeditor/frm网店网页模板.h"
#include "shopeditor/frm网店网页装修.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "EngineScript.h"

namespace {

const QString kEditor = QStringLiteral("frm编辑网页");
const QString kPicker = QStringLiteral("frm网店网页子模板");

QString fileText(const QString& path) { return CodePage::decode(readFileBytes(path)); }

QString bodyOf(EngineWebView* web) { return web->bodyHtml().value_or(QString()); }

// Waits until the page holds `text` in its body and can be edited.
bool editableWith(EngineWebView* web, const QString& text)
{
    return QTest::qWaitFor(
        [&] {
            const QVariant v = web->evaluate(QStringLiteral("document.readyState === 'complete' && "
                                                            "document.designMode === 'on' && !!document.body && "
                                                            "document.body.innerHTML"))
                                   .value_or(QVariant());
            return v.toString().contains(text);
        },
        20000);
}

// Selects the page's first text node that holds `text`, or puts the caret at
// the end of the body when `text` is empty.
bool select(EngineWebView* web, const QString& text)
{
    const QString script = QStringLiteral(
        "(function (t) { var s = window.getSelection(); var r = document.createRange();"
        " if (!t) { r.selectNodeContents(document.body); r.collapse(false); }"
        " else { var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT); var n;"
        "   while ((n = w.nextNode()) && n.data.indexOf(t) < 0) {} if (!n) return false;"
        "   var i = n.data.indexOf(t); r.setStart(n, i); r.setEnd(n, i + t.length); }"
        " s.removeAllRanges(); s.addRange(r); return true; })(%1)");
    QString literal = text;
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return web->evaluate(script.arg(QLatin1Char('\'') + literal + QLatin1Char('\''))).value_or(QVariant()).toBool();
}

// A real mouse click on the gallery entry `selector` where the engine lays it
// out, until the page's text shows a choice. The engine may not take input at
// once while its view settles, so the click is given again where the entry
// then lies.
bool clickEntry(EngineWebView* gallery, const QString& selector)
{
    if (!QTest::qWaitFor(
            [&] { return gallery->pageText().value_or(QString()).contains(QStringLiteral("[[[]]]")); }, 20000))
        return false;
    const auto chosen = [&] { return gallery->pageText().value_or(QString()).contains(QStringLiteral("}}}")); };
    const QString where = QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                                         "return [r.left+r.width/2, r.top+r.height/2];})()")
                              .arg(selector);
    for (int attempt = 0; attempt < 3 && !chosen(); ++attempt) {
        const QVariantList box = gallery->evaluate(where).value_or(QVariant()).toList();
        QWidget* target = gallery->engineView()->focusProxy();
        if (box.size() != 2 || !target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
        if (QTest::qWaitFor(chosen, 5000))
            break;
    }
    return chosen();
}

void grabTo(QWidget* w, const char* name)
{
    const QString dir = qEnvironmentVariable("VELMORA_GRAB_DIR");
    if (dir.isEmpty())
        return;
    EXPECT_TRUE(ViewsPainted(w, kEnginePageMs));
    EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
}

class HtmlEditorEngineTest : public HtmlEditorFixture {
protected:
    HtmlEditorEngineTest() : HtmlEditorFixture(WebView::Backend::Engine) {}

    std::function<void(frm网店网页装修*)> road;

    // The editor on the description of the demo item-description template,
    // with its page written as the editor window writes it.
    frm编辑网页* openOnDemoDescription()
    {
        EditData = Table{LoadDemoTemplate(QStringLiteral("item-description-simple.txt"))};
        const QString page = memberTemp(QStringLiteral("bbinfo.html"));
        EXPECT_TRUE(WritePanelPage(page, PanelPageText(PanelPage::Description, EditData[0].value(21))));
        ReDimArgs(DialogArgs, 4);
        DialogArgs[0] = QStringLiteral("1");
        DialogArgs[1] = page;
        DialogArgs[2] = EditData[0].value(21);
        DialogResult = 0;
        auto* f = dynamic_cast<frm编辑网页*>(Forms::load(kEditor));
        EXPECT_NE(f, nullptr);
        if (f)
            f->show();
        return f;
    }
    // The engine's page of the editor opened on the demo description, once it
    // can be edited; nullptr when it cannot.
    EngineWebView* editableDemoPage(frm编辑网页*& f)
    {
        f = openOnDemoDescription();
        auto* web = f ? dynamic_cast<EngineWebView*>(f->webPage) : nullptr;
        if (!web || !editableWith(web, QStringLiteral("纯棉面料"))) {
            ADD_FAILURE() << (web ? bodyOf(web).toStdString() : std::string("no engine page"));
            return nullptr;
        }
        return web;
    }
};

TEST_F(HtmlEditorEngineTest, TheMembersEditsComeBackAsTheEngineWroteThem)
{
    frm编辑网页* f = nullptr;
    EngineWebView* web = editableDemoPage(f);
    ASSERT_NE(web, nullptr);

    // Bold, a colour, a font and a link on one selection.
    ASSERT_TRUE(select(web, QStringLiteral("纯棉面料")));
    QTest::mouseClick(f->toolButton(QStringLiteral("bold")), Qt::LeftButton);
    ColorDialog::queueAnswer(0x2020C0);  // red C0, green 20, blue 20
    QTest::mouseClick(f->toolButton(QStringLiteral("forecolor")), Qt::LeftButton);
    f->cmbFont->setFocus();
    QTest::keyClick(f->cmbFont, Qt::Key_Down);  // 宋体
    InputBox::queueAnswer(QStringLiteral("http://item.example.com/8823"));
    QTest::mouseClick(f->toolButton(QStringLiteral("create_link")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyOf(web).contains(QStringLiteral("href=")); }, 5000))
        << bodyOf(web).toStdString();

    // A line break, a picked picture and the picker's own insertion at the caret.
    ASSERT_TRUE(select(web, QStringLiteral("尺码")));
    web->evaluate(QStringLiteral("window.getSelection().collapseToEnd(); true"));
    QTest::mouseClick(f->picNewRow, Qt::LeftButton);
    modal[QStringLiteral("frmMyUploadFiles")] = [&](Form&) {
        EXPECT_EQ(PickPictureArgs.value(0), QStringLiteral("2"));
        WebView* page = Forms::find<WebView>(kEditor, QStringLiteral("webPage"));
        EXPECT_EQ(page, f->webPage);
        if (page) {
            EXPECT_TRUE(page->execCommand(QStringLiteral("InsertImage"), false,
                                          QStringLiteral("http://pic.example.com/list/one.jpg")));
        }
        PickPictureArgs = QStringList{QStringLiteral("0"), QStringLiteral("http://pic.example.com/a/b.jpg"),
                                      QStringLiteral("300"), QStringLiteral("200"), QString(), QString(), QString()};
        DialogResult = 1;
        return 0;
    };
    QTest::mouseClick(f->picInputPicture, Qt::LeftButton);

    // Pasted from the clipboard.
    ASSERT_TRUE(Clipboard::setText(QStringLiteral("粘贴的文字")));
    QTest::mouseClick(f->toolButton(QStringLiteral("paste")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bodyOf(web).contains(QStringLiteral("粘贴的文字")); }, 5000))
        << bodyOf(web).toStdString();

    grabTo(f, "html-editor.png");
    const QString body = bodyOf(web);
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded(kEditor));
    EXPECT_EQ(DialogResult, 1);
    const QString part = DialogArgs.value(2);
    EXPECT_EQ(part, body);
    const struct {
        const char* what;
        const char* pattern;
    } expected[] = {
        {"bold", "<b>[^<]*纯棉面料|<b><[^>]*>[^<]*纯棉面料|纯棉面料.*</b>"},
        {"colour", "<font[^>]* color=\"#c02020\""},
        {"font", "<font[^>]* face=\"宋体\""},
        {"link", "<a href=\"http://item\\.example\\.com/8823\">"},
        {"line break", "尺码[^<]*<br>"},
        {"picked picture", "<img src=\"http://pic\\.example\\.com/a/b\\.jpg\" width=\"300\" height=\"200\""},
        {"the picker's own picture", "<img src=\"http://pic\\.example\\.com/list/one\\.jpg\">"},
        {"pasted text", "粘贴的文字"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(e.pattern), QRegularExpression::CaseInsensitiveOption)
                        .match(part)
                        .hasMatch())
            << e.what << "\n" << part.toStdString();
    // The picker's insertion went in at the caret the line break left, before
    // the picked picture and the pasted text.
    EXPECT_LT(part.indexOf(QStringLiteral("list/one.jpg")), part.indexOf(QStringLiteral("a/b.jpg")));
    EXPECT_LT(part.indexOf(QStringLiteral("a/b.jpg")), part.indexOf(QStringLiteral("粘贴的文字")));
    EXPECT_GT(part.indexOf(QStringLiteral("list/one.jpg")), part.indexOf(QStringLiteral("尺码")));
}

// The engine's own widget takes the keys: a Ctrl+V there that would take the
// part past its length does not reach the page, and one that fits does.
TEST_F(HtmlEditorEngineTest, AKeyPasteIntoTheEnginesPageIsHeldToThePartsLength)
{
    frm编辑网页* f = nullptr;
    EngineWebView* web = editableDemoPage(f);
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(select(web, QString()));
    web->focusPage();
    QWidget* keys = web->engineView()->focusProxy();
    ASSERT_NE(keys, nullptr);
    const QString before = bodyOf(web);

    ASSERT_TRUE(Clipboard::setText(QString(kPagePartChars, u'x')));
    MsgBox::clear();
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(MsgBox::shown().size(), 1);
    EXPECT_EQ(MsgBox::last().text, PagePartTooLong(before.size() + kPagePartChars));
    EXPECT_EQ(bodyOf(web), before);

    ASSERT_TRUE(Clipboard::setText(QStringLiteral("粘贴的文字")));
    MsgBox::clear();
    QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyOf(web).contains(QStringLiteral("粘贴的文字")); }, 5000))
        << bodyOf(web).toStdString();
    EXPECT_TRUE(MsgBox::shown().isEmpty());
    Forms::unload(kEditor);
}

TEST_F(HtmlEditorEngineTest, ASubTemplateFromTheGalleryReplacesThePageUntilTheMemberQuits)
{
    frm编辑网页* f = openOnDemoDescription();
    ASSERT_NE(f, nullptr);
    const QString opened = fileText(DialogArgs[1]);
    auto* web = dynamic_cast<EngineWebView*>(f->webPage);
    ASSERT_TRUE(editableWith(web, QStringLiteral("纯棉面料")));

    modal[kPicker] = [&](Form& form) {
        auto* picker = dynamic_cast<frm网店网页子模板*>(&form);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return 0;
        picker->show();
        auto* gallery = dynamic_cast<EngineWebView*>(picker->webMB);
        EXPECT_TRUE(clickEntry(gallery, QStringLiteral("a.entry")));
        grabTo(picker, "sub-template-picker.png");
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        return 0;
    };
    QTest::mouseClick(f->cmdTemplate, Qt::LeftButton);

    // The record came through the engine's text reading unchanged.
    const localservice::DemoSubTemplate& first = localservice::DemoSubTemplates().first();
    ASSERT_EQ(first.mode, QStringLiteral("1"));
    const QString rewritten = localservice::RewriteDemoPictures(first.recordText, ServiceHost(FixedHost::Static));
    EXPECT_EQ(ReadTable(shopmbPath(), QStringLiteral("Template")),
              ParseTable(QStringLiteral("Template"), rewritten));
    const QString subPage = ParseTable(QStringLiteral("Template"), rewritten).first().value(1);
    EXPECT_EQ(fileText(DialogArgs[1]), subPage);
    ASSERT_TRUE(editableWith(web, QStringLiteral("清新图文描述"))) << bodyOf(web).toStdString();
    EXPECT_TRUE(bodyOf(web).contains(QStringLiteral("S &amp; M")));
    EXPECT_FALSE(bodyOf(web).contains(QStringLiteral("纯棉面料")));
    grabTo(f, "html-editor-sub-template.png");

    QTest::mouseClick(f->cmdQuit, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded(kEditor));
    EXPECT_FALSE(Forms::isLoaded(kPicker));
    EXPECT_EQ(DialogResult, 0);
    EXPECT_EQ(fileText(DialogArgs[1]), opened);
}

// The editor's road, from the main window through the template library: the
// description is edited in the description editor, the panel shows it and
// the copied code carries it in place of the template's own.
TEST_F(HtmlEditorEngineTest, FromTheMainWindowTheDescriptionIsEditedIntoThePanelAndTheCopiedCode)
{
    Forms::load(QStringLiteral("frmLogin"));
    auto* main = qobject_cast<frmMain*>(Forms::show(QStringLiteral("frmMain")));
    ASSERT_NE(main, nullptr);

    modal[QStringLiteral("frm网店网页模板")] = [](Form& form) {
        auto* library = dynamic_cast<frm网店网页模板*>(&form);
        EXPECT_NE(library, nullptr);
        if (!library)
            return 0;
        library->show();
        EXPECT_TRUE(clickEntry(dynamic_cast<EngineWebView*>(library->webMB), QStringLiteral("a.entry[data-id=\"20001\"]")));
        QTest::mouseClick(library->cmdOK, Qt::LeftButton);
        return 0;
    };
    modal[kEditor] = [](Form& form) {
        auto* f = dynamic_cast<frm编辑网页*>(&form);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        f->show();
        auto* web = dynamic_cast<EngineWebView*>(f->webPage);
        EXPECT_TRUE(editableWith(web, QStringLiteral("柔软亲肤")));
        EXPECT_TRUE(select(web, QStringLiteral("尺码")));
        QTest::mouseClick(f->toolButton(QStringLiteral("underline")), Qt::LeftButton);
        EXPECT_TRUE(select(web, QString()));
        web->focusPage();
        EXPECT_TRUE(web->execCommand(QStringLiteral("InsertText"), false, QStringLiteral("新增一行说明")));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        return 0;
    };
    bool ran = false;
    modal[QStringLiteral("frm网店网页装修")] = [&](Form& form) {
        auto* w = dynamic_cast<frm网店网页装修*>(&form);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        w->show();
        road(w);
        ran = true;
        w->Unload();
        return 0;
    };
    road = [&](frm网店网页装修* w) {
        EXPECT_EQ(w->labAboutMe->text(), QStringLiteral("2"));
        QTest::mouseClick(w->cmdTemplate, Qt::LeftButton);
        ASSERT_EQ(EditData[0].value(0), QStringLiteral("20001")) << MsgBox::last().text.toStdString();
        ASSERT_TRUE(w->picBBInfo->isVisibleTo(w));
        const QString sample = EditData[0].value(21);
        QTest::mouseClick(w->cmdCopyCode, Qt::LeftButton);
        ASSERT_TRUE(Clipboard::text().contains(sample));

        QTest::mouseClick(w->cmdEditBBInfo, Qt::LeftButton);
        const QString edited = EditData[0].value(21);
        EXPECT_NE(edited, sample);
        EXPECT_TRUE(edited.contains(QStringLiteral("<u>尺码</u>"))) << edited.toStdString();
        EXPECT_TRUE(edited.contains(QStringLiteral("新增一行说明"))) << edited.toStdString();

        auto* panel = dynamic_cast<EngineWebView*>(w->webBBInfo);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return panel->pageText().value_or(QString()).contains(QStringLiteral("新增一行说明")); }, 20000));

        QTest::mouseClick(w->cmdCopyCode, Qt::LeftButton);
        EXPECT_TRUE(Clipboard::text().contains(edited)) << Clipboard::text().toStdString();
        EXPECT_FALSE(Clipboard::text().contains(sample));
        grabTo(w, "editor-with-edited-description.png");
    };
    main->labTB_Click(2);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Forms::modalHistory().count(kEditor), 1);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm网店网页装修")));
}

}  // namespace
