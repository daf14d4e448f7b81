/*
 * Shows a wait window and runs the area update from it. Form_Load only starts a timer; its single
 * tick gathers the inputs from the designer form, when that is loaded, calls RunAreaUpdate, writes
 * the returned flags back to the designer's labels and unloads the window.
 */
#include "areadesigner/frm更新网站.h"

#include <QLabel>
#include <QTimer>

#include "areadesigner/AreaUpdateRun.h"
#include "areadesigner/frm图片设置.h"
#include "platform/forms/Controls.h"

namespace {
const QString kAreaDesignerForm = QStringLiteral("frm图片设置");
}  // namespace

frm更新网站::frm更新网站() : Form(QStringLiteral("frm更新网站"))
{
    setWindowTitle(QStringLiteral("更新网站"));
    setClientSizeTwips(4800, 1500);
    imgWait = StandardPicture(this, "imgWait", QStyle::SP_BrowserReload, 32);
    placeTwips(imgWait, 240, 450, 480, 480);
    Label1 = new QLabel(QStringLiteral("正在更新网站，请您稍候..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 900, 570, 3700, 300);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The short delay lets the event loop run first, so the window can be drawn before the update
    // occupies the thread.
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frm更新网站::Form_Load()
{
    Timer1->start();
}

void frm更新网站::showProgress(int step)
{
    Label1->setText(step == 1 ? QStringLiteral("正在更新网站，请您稍候......")
                              : QStringLiteral("正在更新网站，请您稍候........."));
    // The run reports from inside the timer's handler, before control returns to the event loop,
    // so the text has to be painted at once.
    Label1->repaint();
    if (step == 2)
        repaint();
}

void frm更新网站::Timer1_Timer()
{
    Timer1->stop();
    // Without the designer the run acts on the tables as they are.
    const auto* designer = Forms::isLoaded(kAreaDesignerForm)
                               ? dynamic_cast<const frm图片设置*>(Forms::loaded(kAreaDesignerForm))
                               : nullptr;
    AreaRunInputs in(designer ? designer->siteBase() : SiteBase::now());
    QLabel* bj = nullptr;
    QLabel* qj = nullptr;
    if (Forms::isLoaded(kAreaDesignerForm)) {
        bj = Forms::find<QLabel>(kAreaDesignerForm, QStringLiteral("labBJFlag"));
        qj = Forms::find<QLabel>(kAreaDesignerForm, QStringLiteral("labQJFlag"));
        // A panel that merely sits in an invisible parent is not hidden in Qt's sense, so it still
        // counts as shown here.
        if (const QWidget* panel = Forms::find(kAreaDesignerForm, QStringLiteral("picSetQJ")))
            in.foregroundShown = !panel->isHidden();
    }
    in.backgroundFlag = bj ? bj->text() : QString();
    in.foregroundFlag = qj ? qj->text() : QString();
    in.progress = [this](int step) { showProgress(step); };
    const AreaRunResult r = RunAreaUpdate(in);
    if (bj)
        bj->setText(r.backgroundFlag);
    if (qj)
        qj->setText(r.foregroundFlag);
    Unload();
}
