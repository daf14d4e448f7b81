// The branch panel as the browser engine lays it out: whatever messenger code
// a branch holds, the panel keeps its 180 x 498 pixels and the page around it
// does not move.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>


#include "EngineScript.h"
#include "MessengerButtons.h"
#include "PictureServer.h"
#include "TestSupport.h"
#include "platform/text/CodePage.h"
#include "platform/web/EngineWebView.h"
#include "sitecontent/BranchPanel.h"
#include "store/ImCodeFilter.h"

namespace {

// The panel with `code` as the first branch's messenger code, in a cell of the
// home page's size for it, beside the cell the goods take.
QString panelRow(int k, const QString& code)
{
    QList<BranchTexts> branches(4);
    branches[0].link = QStringLiteral("http://shop.example.test/");
    branches[0].kind = QStringLiteral("溪信");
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
         QStringLiteral("<a href=\"http://chata.example.test/message?uin=1\"><img src=\"b.gif\" width=\"77\" height=\"22\" "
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
        EXPECT_EQ(r[5].toDouble(), kImCodeBoxWidth);
        EXPECT_EQ(r[6].toDouble(), kImCodeBoxHeight);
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

// Ordinary buttons, four to a panel as the four branches hold them, with their
// pictures served at the sizes the messengers give them: every picture and
// every run of text shows whole inside its box, and the panel keeps its size.
TEST(MessengerCodeEngine, OrdinaryButtonsShowWhole)
{
    // The page comes from the same server as its pictures, as a published
    // page does: a local page may not load them. A picture whose code does
    // not give its size comes at a messenger button's 77 x 22.
    PictureServer server;
    const QString host = server.address(QStringLiteral("\\1/"));
    static const QRegularExpression testHost(QStringLiteral("http://([a-z0-9]+)\\.example\\.test/"));
    QStringList codes;
    for (const char* b : kTallOrdinaryButtons)
        codes << QString::fromUtf8(b).replace(testHost, host);
    for (const char* b : kOrdinaryButtons)
        codes << QString::fromUtf8(b).replace(testHost, host);

    QString page = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"
                                  "</head><body style=\"margin:0\">");
    int panels = 0;
    for (qsizetype first = 0; first < codes.size(); first += 4, ++panels) {
        QList<BranchTexts> branches(4);
        for (int i = 0; i < 4; ++i) {
            BranchTexts& b = branches[i];
            b.banner = server.address(QStringLiteral("180x50.png"));
            b.link = QStringLiteral("http://shop.example.test/");
            b.name = QStringLiteral("青禾分店");
            b.kind = QStringLiteral("溪信");
            b.contact = QStringLiteral("12345");
            b.code = codes.value(first + i);
        }
        page += QStringLiteral("<table id=\"p%1\" width=\"188\" height=\"498\" border=\"0\" cellpadding=\"0\" "
                               "cellspacing=\"0\"><tr><td align=\"left\" valign=\"top\">")
                    .arg(panels) +
                BranchPanelHtml(branches) + QStringLiteral("</td></tr></table>");
    }
    page += QStringLiteral("</body></html>");
    server.setPage(QStringLiteral("panels.html"), CodePage::encode(page), "gb2312");

    EngineWebView view(nullptr);
    view.resize(1000, 800);
    QSignalSpy done(&view, &WebView::navigationComplete);
    view.navigate(server.address(QStringLiteral("panels.html")));
    view.engineView();
    ASSERT_TRUE(done.wait(kEnginePageMs));

    // Per code box, in the order of the codes: the pictures that did not load,
    // and each picture or text run that reaches past the box, with its place.
    const QString script = QStringLiteral(R"JS(
(function () {
  var out = {panels: [], boxes: []};
  for (var k = 0; document.getElementById('p' + k); ++k) {
    var panel = document.getElementById('p' + k).querySelector('td > table').getBoundingClientRect();
    out.panels.push([panel.width, panel.height]);
  }
  var boxes = document.querySelectorAll('td > div');
  for (var i = 0; i < boxes.length; ++i) {
    var box = boxes[i].getBoundingClientRect();
    var faults = [];
    var inside = function (what, r) {
      if (r.width == 0 && r.height == 0) return;
      if (r.left < box.left - 0.5 || r.top < box.top - 0.5 || r.right > box.right + 0.5 || r.bottom > box.bottom + 0.5)
        faults.push(what + ' at ' + [r.left - box.left, r.top - box.top, r.width, r.height].join(','));
    };
    var pictures = boxes[i].querySelectorAll('img');
    for (var p = 0; p < pictures.length; ++p) {
      if (!pictures[p].complete || pictures[p].naturalWidth == 0) faults.push('picture not loaded ' + pictures[p].src);
      inside('picture ' + pictures[p].src, pictures[p].getBoundingClientRect());
    }
    var walker = document.createTreeWalker(boxes[i], NodeFilter.SHOW_TEXT);
    for (var t = walker.nextNode(); t; t = walker.nextNode()) {
      if (!t.data.trim()) continue;
      var range = document.createRange();
      range.selectNodeContents(t);
      var rects = range.getClientRects();
      for (var r = 0; r < rects.length; ++r) inside('text "' + t.data + '"', rects[r]);
    }
    out.boxes.push(faults);
  }
  return JSON.stringify(out);
})()
)JS");
    const QJsonObject read = QJsonDocument::fromJson(runScript(view, script).toString().toUtf8()).object();
    const QJsonArray sizes = read.value(QStringLiteral("panels")).toArray();
    ASSERT_EQ(sizes.size(), panels);
    for (const QJsonValue& size : sizes) {
        EXPECT_EQ(size.toArray()[0].toDouble(), 180);
        EXPECT_EQ(size.toArray()[1].toDouble(), 498);
    }
    const QJsonArray boxes = read.value(QStringLiteral("boxes")).toArray();
    ASSERT_EQ(boxes.size(), codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(codes[i].toStdString());
        EXPECT_TRUE(boxes[i].toArray().isEmpty()) << QJsonDocument(boxes[i].toArray()).toJson().toStdString();
    }

    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        view.resize(600, 498 * panels + 20);
        view.show();
        // A grab can come before the page is drawn into the view: grab
        // again after each frame until the pictures are there.
        QImage grabbed;
        EXPECT_TRUE(HoldsOncePainted(
            &view,
            [&] {
                grabbed = view.grab().toImage();
                return !grabbed.isNull() && grabbed.pixel(90, 30) != grabbed.pixel(500, 30);  // a banner drawn
            },
            kEnginePageMs));
        EXPECT_TRUE(grabbed.save(QDir(shots).filePath("messenger-ordinary-buttons.png")));
    }
}

}  // namespace
