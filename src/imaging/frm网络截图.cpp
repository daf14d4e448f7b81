#include "imaging/frm网络截图.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

#include "imaging/CaptureWindow.h"
#include "store/FileReplace.h"
#include "imaging/SaveJPG.h"
#include "imaging/cDIBSection.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#ifdef VELMORA_HAVE_WEBENGINE
#include <QWebEngineView>

#include "platform/web/EngineWebView.h"
#endif

namespace {

// The member's temp folder; the data root's before anyone has logged in.
QString tempFile(const QString& name)
{
    return Paths::resolve(MemberFolder(), QStringLiteral("\\temp\\") + name);
}

QString capturePath() { return tempFile(QStringLiteral("webpic.tmp")); }

QString dialogArg(int i) { return i < DialogArgs.size() ? DialogArgs.at(i) : QString(); }

}  // namespace

// Once the page has loaded, it loads a picture of its own for every address
// its images and background pictures use (the same picture, from the cache)
// and waits for each to be decoded; then for two animation frames, so that a
// frame with the pictures has been made, or for two seconds where a page that
// nobody sees makes no frames.
const QString frm网络截图::kPicturesDrawnScript = QStringLiteral(R"JS((function () {
  if (document.readyState !== 'complete') return false;
  var s = window.__velmoraPictures;
  if (!s) {
    s = window.__velmoraPictures = {left: 0, drawn: false};
    var urls = {};
    for (var i = 0; i < document.images.length; ++i)
      if (document.images[i].currentSrc) urls[document.images[i].currentSrc] = true;
    var all = document.querySelectorAll('*');
    var address = /url\(\s*(['"]?)(.*?)\1\s*\)/g;
    for (var j = 0; j < all.length; ++j) {
      var bg = getComputedStyle(all[j]).backgroundImage;
      if (!bg || bg === 'none') continue;
      address.lastIndex = 0;
      for (var m = address.exec(bg); m; m = address.exec(bg)) urls[m[2]] = true;
    }
    var list = Object.keys(urls);
    var draw = function () {
      var mark = function () { s.drawn = true; };
      requestAnimationFrame(function () { requestAnimationFrame(mark); });
      setTimeout(mark, 2000);
    };
    s.left = list.length;
    if (!s.left) draw();
    list.forEach(function (url) {
      var picture = new Image();
      var done = function () { if (--s.left === 0) draw(); };
      picture.onload = function () { (picture.decode ? picture.decode() : Promise.resolve()).then(done, done); };
      picture.onerror = done;
      picture.src = url;
    });
  }
  return s.drawn;
})())JS");

frm网络截图::frm网络截图() : Form(QStringLiteral("frm网络截图"))
{
    setWindowTitle(QStringLiteral("取网络图片"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    picBox = new QWidget(this);
    picBox->setObjectName(QStringLiteral("picBox"));
    picPic = new QWidget(picBox);
    picPic->setObjectName(QStringLiteral("picPic"));
    webPic = WebView::create(picPic, QStringLiteral("webPic"));
    webPic->setSilent(true);
    labLoading = new QLabel(QStringLiteral("正在加载图片, 请您稍候..."), picPic);
    labLoading->setObjectName(QStringLiteral("labLoading"));
    labLoading->adjustSize();
    Timer1.setInterval(kTickMs);
    Timeout.setInterval(kGiveUpMs);
    Timeout.setSingleShot(true);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    QObject::connect(&Timeout, &QTimer::timeout, this, [this] { Timeout_Timer(); });
    QObject::connect(webPic, &WebView::navigationComplete, this,
                     [this](const QString& url) { webPic_NavigateComplete2(url); });
}

int frm网络截图::sideFromText(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,4}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return 0;
    const int n = t.toInt();
    return n >= 1 && n <= kLargestSide ? n : 0;
}

QString frm网络截图::blankPagePath()
{
    const QString path = tempFile(QStringLiteral("webpic-blank.html"));
    const QByteArray html = "<!DOCTYPE html><html><head><style>html,body{margin:0;height:100%;background:" +
                            kBlankColour.name().toLatin1() + "}</style></head><body></body></html>";
    QDir().mkpath(QFileInfo(path).path());
    const bool ok = ReplaceFileContents(path, [&](QIODevice& d) { return d.write(html) == html.size(); });
    return ok ? path : QStringLiteral("about:blank");
}

void frm网络截图::Form_Load()
{
    m_ticks = 0;
    m_page = dialogArg(0);
    m_target = dialogArg(3);
    m_width = sideFromText(dialogArg(1));
    m_height = sideFromText(dialogArg(2));
    const QString pageFile = Paths::toSlashes(m_page);
    if (m_width == 0 || m_height == 0 || m_page.trimmed().isEmpty() || !QFileInfo(pageFile).isFile()) {
        // Nothing to render: the window goes at once, before anyone waits on it.
        m_stage = Stage::Done;
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }

    const int w = m_width;
    const int h = m_height;
    picBox->setGeometry(0, 0, w, h);
    picPic->setGeometry(0, 0, w, h);
    // Outside the picture area until the page is in it; 20 pixels wider and
    // higher, so that its right and bottom frame stay outside as well.
    webPic->setGeometry(w, h, w + 40, h + 40);
    labLoading->move((w - labLoading->width()) / 2, (h - labLoading->height()) / 2);
    resize(w + 30, h + 30);
    picBox->move(15, 15);
    centerOnScreen();

    m_stage = Stage::Blank;
    // The pages are local files whose pictures may be on the web (a sign's
    // background on the service).
    webPic->setLocalPageMayLoadRemote(true);
    webPic->navigate(blankPagePath());
#ifdef VELMORA_HAVE_WEBENGINE
    // The view lies outside what is painted, so it would never be made on its own.
    if (auto* engine = qobject_cast<EngineWebView*>(webPic))
        engine->engineView();
#endif
    Timeout.start();
}

void frm网络截图::Form_Unload()
{
    Timer1.stop();
    Timeout.stop();
    m_stage = Stage::Done;
}

void frm网络截图::webPic_NavigateComplete2(const QString&)
{
    if (m_stage == Stage::Done || Timer1.isActive())
        return;
    Timer1.start();
}

bool frm网络截图::isBlank(const QImage& grab) const
{
    if (grab.isNull())
        return false;
    const QRgb blank = kBlankColour.rgb();
    const QImage img = grab.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((row[x] | 0xff000000u) != (blank | 0xff000000u))
                return false;
        }
    }
    return true;
}

QImage frm网络截图::grabArea(QWidget* widget, const QRect& area)
{
    return CaptureWindow(widget, false, area.x(), area.y(), area.width(), area.height());
}

bool frm网络截图::picturesDrawn()
{
    const std::optional<QVariant> answer = webPic->evaluate(kPicturesDrawnScript);
    return !answer || answer->typeId() != QMetaType::Bool || answer->toBool();
}

void frm网络截图::Timer1_Timer()
{
    if (m_stage == Stage::Done || m_stage == Stage::Loading) {
        Timer1.stop();
        return;
    }
    // Asking the page waits for its answer, and the ticks go on meanwhile.
    if (m_inTick)
        return;
    ++m_ticks;
    if (m_stage == Stage::Blank) {
        // The page goes in only once the blank is on the screen, so that a
        // later grab that differs from it is the page's own.
        const QRect page = webPic->pageRect();
        const QImage grab = grabArea(webPic, QRect(page.topLeft(), QSize(qMin(page.width(), m_width), qMin(page.height(), m_height))));
        if (!isBlank(grab))
            return;
        m_stage = Stage::Page;
        m_candidate = QImage();
        webPic->move(-2, -2);
        labLoading->hide();
        labLoading->repaint();
        Timer1.stop();
        webPic->navigate(m_page);
        return;
    }
    // On a busy machine a background picture is drawn well after the text,
    // and the text alone may hold still for any number of ticks. Asked at
    // every tick, so that a page that has just replaced the blank answers
    // for itself.
    QPointer<frm网络截图> alive(this);
    m_inTick = true;
    const bool drawn = picturesDrawn();
    if (!alive)
        return;
    m_inTick = false;
    if (m_stage != Stage::Page)
        return;
    if (!drawn) {
        m_candidate = QImage();
        return;
    }
    const QImage grab = grabArea(picBox, QRect(0, 0, m_width, m_height));
    if (grab.isNull() || isBlank(grab)) {
        m_candidate = QImage();
        return;
    }
    if (m_candidate.isNull() || m_candidate != grab) {
        m_candidate = grab;
        m_sameGrabs = 1;
        return;
    }
    if (++m_sameGrabs < kSteadyGrabs)
        return;
    capture(grab);
}

void frm网络截图::Timeout_Timer()
{
    if (m_stage == Stage::Done)
        return;
    finish(false);
}

void frm网络截图::capture(const QImage& picture)
{
    m_stage = Stage::Done;
    Timer1.stop();
    Timeout.stop();
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const QString bmp = capturePath();
    QDir().mkpath(QFileInfo(bmp).path());
    const bool bmpWritten = ReplaceFileContents(bmp, [&](QIODevice& d) { return rgb.save(&d, "BMP"); });
    bool ok = false;
    if (m_target.isEmpty()) {
        if (bmpWritten) {
            if (DialogArgs.size() < 4)
                DialogArgs.resize(4);
            DialogArgs[3] = bmp;
            ok = true;
        }
    } else {
        cDIBSection dib;
        dib.CreateFromPicture(picture);
        ok = SaveJPG(dib, Paths::toSlashes(m_target), 95);
    }
    finish(ok);
}


void frm网络截图::finish(bool written)
{
    m_stage = Stage::Done;
    m_written = written;
    Timer1.stop();
    Timeout.stop();
    setResult(written ? QDialog::Accepted : QDialog::Rejected);
    Unload();
}
