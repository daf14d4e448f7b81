/*
 * Lays out a browser window with an OK and a Close button, and turns closing it into hiding. A
 * derived class supplies the page address and the OK action; loading the form then opens that
 * page.
 */
#include "shopeditor/GalleryDialog.h"

#include <QApplication>
#include <QPushButton>

#include "platform/web/WebView.h"
#include "store/MemberContext.h"

GalleryDialog::GalleryDialog(const QString& name) : Form(name)
{
    setWindowTitle(QStringLiteral("网页模板"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setClientSizeTwips(15240, 10680);

    webMB = WebView::create(this, QStringLiteral("webMB"));
    // In twips the view reaches 30 past the left, top and right edges and ends at 9990, above the
    // buttons at 10110.
    placeTwips(webMB, -30, -30, 15300, 10020);
    webMB->setSilent(true);
    webMB->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);

    cmdOK = new QPushButton(QStringLiteral("&Y.调用选择的模板"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 10440, 10110, 2535, 450);
    cmdCancel = new QPushButton(QStringLiteral("&B.关 闭"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 13125, 10110, 1815, 450);
    setCancelButton(cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &GalleryDialog::cmdCancel_Click);
    centerOnOwner(QApplication::activeWindow());
}

void GalleryDialog::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    // Asked for here and not in the constructor, where the derived class's override is not yet in
    // force.
    const QString url = galleryUrl();
    if (!url.isEmpty())
        webMB->navigate(url);
}

void GalleryDialog::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    // The close box hides the window like its Close button, so that the
    // gallery survives; the opener unloads it from code.
    if (unloadMode == ControlMenu) {
        cancel = true;
        Hide();
    }
}

void GalleryDialog::cmdCancel_Click() { Hide(); }
