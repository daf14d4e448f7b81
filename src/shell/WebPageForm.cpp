/*
 * Gives the page windows their common controls and keeps them in step with the web view. Its
 * progress signal reaches ProgressChange, which lets PageProgressFor work out the bar value and
 * both panel texts. No Qt layout manages the controls, so derived windows call the placing methods
 * themselves whenever their size changes.
 */
#include "shell/WebPageForm.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "platform/web/WebView.h"
#include "shell/PageProgress.h"

WebPageForm::WebPageForm(const QString& formName, const QString& webName, const QString& doneText)
    : Form(formName), m_doneText(doneText)
{
    web = WebView::create(this, webName);
    staIE = new QStatusBar(this);
    staIE->setObjectName(QStringLiteral("staIE"));
    staIE->setSizeGripEnabled(false);
    m_panel1 = new QLabel(staIE);
    m_panel1->setObjectName(QStringLiteral("staIE_Panel1"));
    m_panel1->setMinimumWidth(160);
    m_panel2 = new QLabel(staIE);
    m_panel2->setObjectName(QStringLiteral("staIE_Panel2"));
    staIE->addWidget(m_panel1);
    staIE->addWidget(m_panel2, 1);
    proIE = new QProgressBar(this);
    proIE->setObjectName(QStringLiteral("proIE"));
    proIE->setRange(0, 100);
    proIE->setValue(0);
    proIE->setTextVisible(false);
    resizeTwips(proIE, 2400, 210);
    connect(web, &WebView::progressChanged, this, &WebPageForm::ProgressChange);
}

void WebPageForm::ProgressChange(int progress, int progressMax)
{
    const PageProgressDisplay d = PageProgressFor(progress, progressMax, proIE->maximum(), m_doneText);
    proIE->setValue(d.barValue);
    m_panel1->setText(d.panel1);
    m_panel2->setText(d.panel2);
}

// Any number other than 1 reads the second panel.
QString WebPageForm::panelText(int panel) const { return panel == 1 ? m_panel1->text() : m_panel2->text(); }

void WebPageForm::placeStatusBar()
{
    const int h = staIE->sizeHint().height();
    staIE->setGeometry(0, height() - h, width(), h);
}

int WebPageForm::layoutWebAndBar()
{
    // Comes first because the heights below depend on the status bar; it is moved even when -1 is
    // returned.
    placeStatusBar();
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    const int webWidth = W - 70;
    // With H = 11000 and a status bar of 330 the web view becomes 10185 high; with its top at 0
    // the returned value is 10290.
    const int webHeight = H - heightTwips(staIE) - 485;
    if (isMinimized() || webWidth < 0 || webHeight < 0)
        return -1;
    resizeTwips(web, webWidth, webHeight);
    // Only returned to the caller; the progress bar itself is placed inside the status bar.
    const int barTop = topTwips(web) + webHeight + 105;
    // The progress bar sits in the status bar's right end, centred in its
    // height, so that it is neither cut by the window's bottom edge nor laid
    // across the status bar's border.
    const int barLeft = widthTwips(this) - widthTwips(proIE) - 300;
    moveTwips(proIE, std::max(0, barLeft), topTwips(staIE) + (heightTwips(staIE) - heightTwips(proIE)) / 2);
    // Both bars are children of the window, so the progress bar must be on top to be seen.
    proIE->raise();
    return barTop;
}
