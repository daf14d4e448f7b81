// The stand-in's click-to-choose pages in the real engine: what a click writes
// must come back through the page text exactly as the windows read it.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "EngineScript.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "localservice/MaterialPick.h"
#include "localservice/Server.h"
#include "platform/web/EngineWebView.h"
#include "store/TextHelpers.h"

using namespace localservice;

namespace {

// The page's text; a read that timed out fails the test.
QString textOf(EngineWebView& view)
{
    const std::optional<QString> text = view.pageText();
    EXPECT_TRUE(text.has_value()) << "the page's text did not come in time";
    return text.value_or(QString());
}

bool load(EngineWebView& view, const QString& url)
{
    QSignalSpy done(&view, &WebView::navigationComplete);
    view.navigate(url);
    view.engineView();
    return done.wait(kEnginePageMs);
}

// A sub-template record as the galleries carry it: its own entities, line
// breaks and runs of blanks must all come back as they are.
const QString kRecord = QStringLiteral("1</F>&x_;p align=\"center\"&d_;  two  blanks\nnext line</F><//R>Template<///T>");

// The stand-in with a gallery page of two entries, the second a whole record.
class GalleryPageTest : public StandInTest {
protected:
    void prepareService(Server& s) override
    {
        s.handlers().addPages({HostKind::Pages}, QStringLiteral("/test/pick.aspx"),
                                   [](ServiceState&, const PageRequest&) -> std::optional<PageReply> {
                                       return MaterialPickReply(QStringLiteral("子模板"),
                                                                {{QStringLiteral("20001"), QStringLiteral("简约"), {}, {}},
                                                                 {kRecord, QStringLiteral("记录 &x_;"), {}, QStringLiteral("300,200,1,2,")}});
                                   });
    }
};

// One test, so that the engine starts once for the whole file.
TEST_F(GalleryPageTest, AClickedEntryIsReadBackFromThePageText)
{
    const QString pages = QStringLiteral("http://home") + server->serviceDomain();

    EngineWebView view(nullptr);
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(load(view, pages + QStringLiteral("/shop/mb10/mb10001.aspx")));
    QString text = textOf(view);
    EXPECT_TRUE(text.contains(QStringLiteral("[[[]]]"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("}}}")));
    EXPECT_TRUE(text.contains(QStringLiteral("春季新品")));
    // The thumbnail came from the static host and the engine could read it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return runScript(view, QStringLiteral("document.images[0].complete && document.images[0].naturalWidth")).toInt() == 120; },
        kEnginePageMs));

    // A real mouse click on the entry, where the engine lays it out. The
    // engine drops input that reaches a page before it has drawn a frame,
    // which on a busy machine can come well after the load.
    ASSERT_TRUE(FramePainted(view, kEnginePageMs));
    const QVariantList box =
        runScript(view, QStringLiteral("(function(){var r=document.querySelector('a.entry').getBoundingClientRect();"
                                       "return [r.left+r.width/2, r.top+r.height/2];})()"))
            .toList();
    ASSERT_EQ(box.size(), 2);
    QWidget* target = view.engineView()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(view).contains(QStringLiteral("}}}")); }, kEnginePageMs));
    text = textOf(view);
    EXPECT_EQ(GetTextBetweenMarks(text, QStringLiteral("{{{"), QStringLiteral("}}}")), QStringLiteral("10001"));
    EXPECT_FALSE(text.contains(QStringLiteral("[[[]]]")));

    // A whole record as the id, chosen by the page's own click.
    ASSERT_TRUE(load(view, pages + QStringLiteral("/test/pick.aspx")));
    EXPECT_TRUE(textOf(view).contains(QStringLiteral("记录 &x_;")));
    runScript(view, QStringLiteral("document.querySelectorAll('a.entry')[1].click()"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(view).contains(QStringLiteral("}}}")); }, kEnginePageMs));
    text = textOf(view);
    EXPECT_EQ(GetTextBetweenMarks(text, QStringLiteral("{{{"), QStringLiteral("}}}")), kRecord) << text.toStdString();
    EXPECT_EQ(GetTextBetweenMarks(text, QStringLiteral("[[["), QStringLiteral("]]]")), QStringLiteral("300,200,1,2,"));
}

}  // namespace
