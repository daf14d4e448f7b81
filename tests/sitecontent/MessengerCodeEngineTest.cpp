// The branch panel as the browser engine lays it out: whatever messenger code
// a branch holds, the panel keeps its 180 x 498 pixels and the page around it
// does not move.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include "EngineScript.h"
#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "platform/web/EngineWebView.h"
#include "sitecontent/BranchPanel.h"

namespace {

// The panel with `code` as the first branch's messenger code, in a cell of the
// home page's size for it, beside the cell the goods take.
QString panelRow(int k, const QString& code)
{
    QList<BranchTexts> branches(4);
    branches[0].link = QStringLiteral("http://shop.example.test/");
    branches[0].kind = QStringLiteral("QQ");
    branches[0].contact = QStringLiteral("12345");
    branches[0].code = code;
    branches[1].code = QStringLiteral("<b>二号</b>");
    const QString n = QString::number(k);
    return QStringLiteral("<table id=\"w") + n +
           QStringLiteral("\" width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"190\" "
                          "height=\"500\" align=\"center\" valign=\"middle\"><table width=\"188\" height=\"498\" "
                          "border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td id=\"a") +
           n + QStringLiteral("\" align=\"left\" valign=\"top\" bgcolor=\"#FFFFFF\">") + BranchPanelHtml(branches) +
           QStringLiteral("</td></tr></table></td><td id=\"n") + n +
           QStringLiteral("\" width=\"760\" valign=\"top\">商品</td></tr></table>");
}

TEST(MessengerCodeEngine, NoCodeChangesThePanelsSizeOrMovesThePage)
{
    const QString word = QStringLiteral("W").repeated(60);
    const struct {
        const char* what;
        QString code;
    } cases[] = {
        {"no code", QString()},
        {"an ordinary button",
         QStringLiteral("<a href=\"tencent://message/?uin=1\"><img src=\"b.gif\" width=\"77\" height=\"22\" "
                        "border=\"0\"></a>")},
        {"an unbreakable word in the largest font", QStringLiteral("<font size=\"7\">") + word + QStringLiteral("</font>")},
        {"letters spaced apart", QStringLiteral("<span style=\"letter-spacing:48px\">") + word + QStringLiteral("</span>")},
        {"runs of no-break spaces", QStringLiteral("&nbsp;").repeated(600)},
        {"a picture with wide margins and border",
         QStringLiteral("<img src=\"a.gif\" width=\"180\" height=\"498\" hspace=\"48\" vspace=\"48\" border=\"48\">")},
        {"many line breaks", QStringLiteral("<br>").repeated(300) + QStringLiteral("底")},
        {"many lines in the largest font", QStringLiteral("<p style=\"font-size:48px; line-height:9\">大</p>").repeated(40)},
    };
    QString page = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"
                                  "</head><body style=\"margin:0\">");
    int k = 0;
    for (const auto& c : cases)
        page += panelRow(k++, c.code);
    page += QStringLiteral("</body></html>");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("panel.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CodePage::encode(page));
    file.close();

    EngineWebView view(nullptr);
    view.resize(1000, 800);
    QSignalSpy done(&view, &WebView::navigationComplete);
    view.navigate(QUrl::fromLocalFile(path).toString());
    view.engineView();
    ASSERT_TRUE(done.wait(kEnginePageMs));

    // Per row: the panel's width and height, where the goods cell starts and
    // how tall the row is, and the size of the first code's box.
    const QString script = QStringLiteral(R"JS(
(function () {
  var out = [];
  for (var k = 0; document.getElementById('w' + k); ++k) {
    var row = document.getElementById('w' + k).getBoundingClientRect();
    var panel = document.getElementById('a' + k).querySelector('table').getBoundingClientRect();
    var goods = document.getElementById('n' + k).getBoundingClientRect();
    var box = document.getElementById('a' + k).querySelector('td > div');
    var b = box ? box.getBoundingClientRect() : {width: 0, height: 0};
    out.push([panel.width, panel.height, goods.left - row.left, goods.width, row.height, b.width, b.height]);
  }
  return JSON.stringify(out);
})()
)JS");
    const QJsonArray rows = QJsonDocument::fromJson(runScript(view, script).toString().toUtf8()).array();
    ASSERT_EQ(rows.size(), k);
    const QJsonArray plain = rows[0].toArray();
    EXPECT_EQ(plain[0].toDouble(), 180);
    EXPECT_EQ(plain[1].toDouble(), 498);
    for (int i = 1; i < k; ++i) {
        SCOPED_TRACE(cases[i].what);
        const QJsonArray r = rows[i].toArray();
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(r[m].toDouble(), plain[m].toDouble()) << "measure " << m;
        EXPECT_EQ(r[5].toDouble(), 180);
        EXPECT_EQ(r[6].toDouble(), 25);
    }

    // To look at the panels: run under a display with VELMORA_SCREENSHOT_DIR set.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        view.resize(1000, 4200);
        view.show();
        EXPECT_TRUE(FramePainted(view, kEnginePageMs));
        EXPECT_TRUE(view.grab().save(QDir(shots).filePath("messenger-code-panels.png")));
    }
}

}  // namespace
