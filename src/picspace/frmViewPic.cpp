#include "picspace/frmViewPic.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"

frmViewPic::frmViewPic() : Form(QStringLiteral("frmViewPic"))
{
    setWindowTitle(QStringLiteral("图片预览"));
    setClientSizeTwips(Twips::fromPixels(915), Twips::fromPixels(661));
    webViewPic = WebView::create(this, QStringLiteral("webViewPic"));
    // The preview page is a file in the data folder showing the service's picture.
    webViewPic->setLocalPageMayLoadRemote(true);
    cmdClose = named(new QPushButton(QStringLiteral("&C.关 闭"), this), "cmdClose");
    resizeTwips(cmdClose, 1320, 420);
    Label1 = named(new QLabel(QStringLiteral("注：按空格键也可关闭此窗口。"), this), "Label1");
    Label1->adjustSize();
    connect(cmdClose, &QPushButton::clicked, this, &frmViewPic::cmdClose_Click);
    // Every key press of the window's controls passes here first.
    qApp->installEventFilter(this);
    centerOnScreen();
    Form_Resize();
}

QString frmViewPic::PreviewPagePath() { return Paths::data(QStringLiteral("\\data\\VievPhoto.html")); }

bool frmViewPic::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w)) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            Unload();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmViewPic::Form_Resize()
{
    // A window smaller than the margins keeps the browser at no size rather
    // than a negative one.
    const int browserWidth = qMax(0, outerWidthTwips() - 100);
    const int browserHeight = qMax(0, outerHeightTwips() - 930);
    placeTwips(webViewPic, 0, 0, browserWidth, browserHeight);
    moveTwips(cmdClose, qMax(0, browserWidth - widthTwips(cmdClose) - 200), browserHeight + 50);
    moveTwips(Label1, qMax(0, leftTwips(cmdClose) - widthTwips(Label1) - 240),
              browserHeight + 50 + (heightTwips(cmdClose) - heightTwips(Label1)) / 2);
}

void frmViewPic::cmdClose_Click()
{
    // The page stops loading when the browser leaves it.
    webViewPic->navigate(QStringLiteral("about:blank"));
    Unload();
}

void frmViewPic::Form_Unload()
{
    qApp->removeEventFilter(this);
    QFile::remove(PreviewPagePath());
}
