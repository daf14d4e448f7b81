#include "shell/ImCodeSizes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <memory>

#include "platform/web/PageRead.h"
#include "platform/web/WebView.h"
#include "store/ImCodeFilter.h"

namespace {

// Per box: the left, top, right and bottom of all it shows, against the box,
// and whether all of it lies inside. Clipping does not change where things
// are laid out, so the box's own clip hides nothing from this.
const char* const kMeasure = R"JS(
(function () {
  var out = [];
  for (var k = 0; document.getElementById('c' + k); ++k) {
    var holder = document.getElementById('c' + k);
    var box = holder.firstElementChild;
    if (!box) { out.push(null); continue; }
    var b = box.getBoundingClientRect();
    var ext = null;
    var add = function (r) {
      if (r.width == 0 && r.height == 0) return;
      if (!ext) { ext = [r.left, r.top, r.right, r.bottom]; return; }
      ext = [Math.min(ext[0], r.left), Math.min(ext[1], r.top), Math.max(ext[2], r.right), Math.max(ext[3], r.bottom)];
    };
    var pictures = box.querySelectorAll('img');
    for (var p = 0; p < pictures.length; ++p) add(pictures[p].getBoundingClientRect());
    var walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
    for (var t = walker.nextNode(); t; t = walker.nextNode()) {
      if (!t.data.trim()) continue;
      var range = document.createRange();
      range.selectNodeContents(t);
      var rects = range.getClientRects();
      for (var r = 0; r < rects.length; ++r) add(rects[r]);
    }
    out.push(ext ? [ext[0] - b.left, ext[1] - b.top, ext[2] - b.left, ext[3] - b.top, b.width, b.height] : null);
  }
  return JSON.stringify(out);
})()
)JS";

}  // namespace

std::optional<QList<ShownImCode>> ShowImCodes(QWidget* parent, const QStringList& filteredCodes, int waitMs)
{
    QList<ShownImCode> shown(filteredCodes.size());
    bool any = false;
    for (const QString& code : filteredCodes)
        any = any || !code.isEmpty();
    if (!any)
        return shown;
    // A headless view never loads: there is nothing to wait for.
    if (WebView::backend() != WebView::Backend::Engine)
        return std::nullopt;
    QString page = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
                                  "</head><body style=\"margin: 0\">");
    for (qsizetype k = 0; k < filteredCodes.size(); ++k)
        page += QStringLiteral("<div id=\"c%1\">").arg(k) + ImCodeBox(filteredCodes[k]) + QStringLiteral("</div>");
    page += QStringLiteral("</body></html>");
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::nullopt;
    const QString path = dir.filePath(QStringLiteral("imcodes.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0)
        return std::nullopt;
    file.close();

    std::unique_ptr<WebView> view(WebView::create(parent, QStringLiteral("webImCodes")));
    view->hide();
    view->resize(kImCodeBoxWidth * 4, kImCodeBoxHeight * 4);
    view->setSilent(true);
    // The codes' pictures are on the messengers' sites; the page reads no
    // other file of the member's.
    view->setLocalPageMayLoadRemote(true);
    view->setLocalPageMayReadFiles(false);
    view->setReadTimeout(waitMs);
    view->evaluate(QStringLiteral("0"));  // makes the engine's page, which a hidden view does not paint
    const std::optional<QVariant> loaded = PageRead::wait(
        [&](PageRead::Deliver deliver) {
            QObject::connect(view.get(), &WebView::navigationComplete, view.get(), [deliver] { deliver(true); });
            view->navigate(QUrl::fromLocalFile(path).toString());
        },
        waitMs);
    if (!loaded)
        return std::nullopt;
    const std::optional<QVariant> measured = view->evaluate(QString::fromLatin1(kMeasure));
    if (!measured)
        return std::nullopt;
    const QJsonArray boxes = QJsonDocument::fromJson(measured->toString().toUtf8()).array();
    if (boxes.size() != filteredCodes.size())
        return std::nullopt;
    for (qsizetype k = 0; k < boxes.size(); ++k) {
        const QJsonArray e = boxes[k].toArray();
        if (e.size() != 6)
            continue;  // nothing shown
        const double left = e[0].toDouble(), top = e[1].toDouble(), right = e[2].toDouble(), bottom = e[3].toDouble();
        // Half a pixel either way is rounding, not a cut.
        shown[k].size = QSize(int(std::ceil(right - left - 0.5)), int(std::ceil(bottom - top - 0.5)));
        shown[k].fits = left > -0.5 && top > -0.5 && right < e[4].toDouble() + 0.5 && bottom < e[5].toDouble() + 0.5;
    }
    return shown;
}

QString UnfitImCodeLines(const QList<ShownImCode>& shown, const std::function<QString(int)>& label)
{
    QStringList lines;
    for (qsizetype k = 0; k < shown.size(); ++k)
        if (!shown[k].fits)
            lines << label(int(k)) + QStringLiteral("的即时通讯代码显示出来有 %1 × %2 像素")
                                         .arg(shown[k].size.width())
                                         .arg(shown[k].size.height());
    return lines.join(u'\n');
}
