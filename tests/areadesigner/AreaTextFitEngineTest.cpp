// The measure of an area's text held against the browser engine itself: the
// area's page as the site writes it, laid out by the engine, grows past the
// area exactly for the texts the designer refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "EngineScript.h"
#include "TestSupport.h"
#include "areadesigner/AreaTextBlock.h"
#include "areadesigner/AreaTextFit.h"
#include "platform/text/CodePage.h"
#include "platform/web/EngineWebView.h"
#include "site/AreaPages.h"

#include "AreaTextFitCases.h"

namespace {

// Text of many characters: the engine guesses the page's code page from its
// bytes, and one character repeated reads as another code page.
const QString kSale = QStringLiteral("欢迎光临本店新品上市全场五折包邮");

}  // namespace

// One test, so that the engine starts once for the whole file.
TEST(AreaTextFitEngineTest, TheEngineGrowsTheAreaExactlyForTheTextsThatDoNotFit)
{
    AreaTextInputs margins = FitInputs(QStringLiteral("欢迎光临"));
    margins.top = QStringLiteral("35");
    AreaTextInputs scrolling = FitInputs(FitLines(8, QStringLiteral("sale")));
    scrolling.scrollPosition = 3;
    AreaTextInputs shadow = FitInputs(FitLines(2, QStringLiteral("sale")), 300, 40, QStringLiteral("20"));
    shadow.artPosition = 1;
    AreaTextInputs shadowRoom = shadow;
    shadowRoom.height = 70;
    AreaTextInputs bold = FitInputs(FitLines(2, QStringLiteral("本店新品")), 300, 40, QStringLiteral("14"));
    bold.stylePosition = 2;
    const std::pair<const char*, AreaTextInputs> cases[] = {
        {"one short line", FitInputs(QStringLiteral("欢迎光临"))},
        {"two lines", FitInputs(FitLines(2, QStringLiteral("sale")))},
        {"three lines", FitInputs(FitLines(3, QStringLiteral("sale")))},
        {"eight lines", FitInputs(FitLines(8, QStringLiteral("sale")))},
        {"a word just under the width", FitInputs(QString(22, u'x'))},
        {"a word that cannot break", FitInputs(QString(80, u'W'))},
        {"blanks that do not break", FitInputs(QStringLiteral("Welcome to our shop, ").repeated(3))},
        {"a long Chinese line in a wide area", FitInputs(kSale.repeated(12), 950, 150)},
        {"a long Chinese line in a small area", FitInputs(kSale.repeated(25))},
        {"a top margin", margins},
        {"a scrolling text", scrolling},
        {"shadow lettering", shadow},
        {"shadow lettering with room", shadowRoom},
        {"bold lines", bold},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EngineWebView view(nullptr);
    view.resize(1200, 800);
    view.show();
    int page = 0;
    for (const auto& [what, in] : cases) {
        const QString html = AreaPageText(MarginBodyRule(), QString(), in.width, in.height, QString(),
                                          CreateTxtHtml(in).html, QString());
        const QString path = dir.filePath(QStringLiteral("area%1.html").arg(page++));
        writeFileBytes(path, CodePage::encode(html));
        QSignalSpy done(&view, &WebView::navigationComplete);
        view.navigate(path);
        view.engineView();
        ASSERT_TRUE(done.wait(kEnginePageMs)) << what;
        const QVariantList laid =
            runScript(view, QStringLiteral("(function(){var t=document.body.firstElementChild;"
                                           "return [t.offsetWidth, t.offsetHeight];})()"))
                .toList();
        ASSERT_EQ(laid.size(), 2) << what;
        const bool widened = laid[0].toInt() > in.width;
        const bool grown = laid[1].toInt() > in.height;
        const AreaTextMeasure m = MeasureAreaText(in);
        EXPECT_EQ(m.tooWide(), widened) << what << ": engine " << laid[0].toInt() << " wide, measured run "
                                        << m.widestRun << " of " << m.roomWidth;
        EXPECT_EQ(m.tooTall(), grown) << what << ": engine " << laid[1].toInt() << " high, measured " << m.height
                                      << " of " << m.roomHeight;
    }
}
