/*
 * Registers a sub-domain for the member and brings the builder window up to date afterwards.
 * Testing and registering both normalize the typed name, show it in the box again and check its
 * form before the service is called; registering also needs an empty name field in LoginInfo, a
 * ticked agreement and a confirmation. On success the name is recorded first, then the builder is
 * changed and this window closes. The builder's controls are found by name, and those not found
 * are passed over.
 */
#include "sitecontent/frm注册域名.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/WebView.h"
#include "shell/MemberReadBack.h"
#include "sitecontent/DomainRules.h"
#include "store/DialogExchange.h"
#include "store/InputChecks.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

const QString kBuilder = QStringLiteral("frm网店官网");
const QString kDomainService = QStringLiteral("shopwwwser001");

// Built anew at each call, so it follows whatever host ServiceHost gives at that moment.
QString domainServiceUrl() { return ServiceWsdlUrl(ServiceHost(HostRole::Site), kDomainService); }

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* l = named(new QLabel(text, parent), name);
    // Plain text keeps characters such as angle brackets from being read as markup; the size is
    // fitted afterwards to the text as it is shown.
    l->setTextFormat(Qt::PlainText);
    l->adjustSize();
    Form::moveTwips(l, left, top);
    return l;
}

// Callers test the result for null before they use it, as the control may not be there.
template <class W>
W* builderControl(const QString& name)
{
    return Forms::find<W>(kBuilder, name);
}

// The list grows with empty strings until index n exists: with 10 entries and n = 12, three are
// added before the value is set.
void setLoginField(int n, const QString& value)
{
    while (LoginInfo.size() <= n)
        LoginInfo.append(QString());
    LoginInfo[n] = value;
}

}  // namespace

frm注册域名::frm注册域名() : Form(QStringLiteral("frm注册域名"))
{
    setWindowTitle(QStringLiteral("注册网站域名"));
    // Sizes and positions here are in twips, 15 to a pixel at 96 dpi, which makes the window 740
    // by 472 pixels there.
    setClientSizeTwips(11100, 7080);

    Label1 = label(this, "Label1", QStringLiteral("请输入要注册的域名："), 360, 300);
    Label2 = label(this, "Label2", QStringLiteral("www."), 360, 780);
    txtDomainName = named(new QLineEdit(this), "txtDomainName");
    // No length limit: a longer name copied in by the builder must not be
    // cut into another name that would then be registered.
    txtDomainName->setMaxLength(32767);
    txtDomainName->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; color: #FF0000; }"));
    placeTwips(txtDomainName, 840, 720, 2400, 360);
    Label3 = label(this, "Label3", ServiceDomain, 3300, 780);
    cmdTestDomain = named(new QPushButton(QStringLiteral("测试域名是否可用"), this), "cmdTestDomain");
    placeTwips(cmdTestDomain, 8520, 690, 2220, 420);

    Label4 = label(this, "Label4", QStringLiteral("域名要求："), 360, 1320);
    Label5 = label(this, "Label5", QStringLiteral("长度为4-30个字符，只能由字母或数字组成。"), 1320, 1320);

    imgNote = StandardPicture(this, "imgNote", QStyle::SP_MessageBoxInformation, 20);
    moveTwips(imgNote, 360, 1800);
    Label7 = label(this, "Label7", QStringLiteral("说明："), 720, 1830);
    Label8 = label(this, "Label8", QStringLiteral("1、每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名，"), 720,
                   2160);
    Label9 = label(this, "Label9", QStringLiteral("然后再用新注册的用户名注册新的域名，域名一旦注册成功将不能修改。"), 960, 2460);
    Label10 = label(this, "Label10", QStringLiteral("2、在访问域名时，前辍“www.”可以省略，如："), 720, 2820);
    Label11 = label(this, "Label11",
                    QStringLiteral("www.abcd") + ServiceDomain + QStringLiteral(" 等同于 abcd") + ServiceDomain +
                        QStringLiteral(" ，两者访问相同的网页。"),
                    960, 3120);
    Label15 = label(this, "Label15",
                    QStringLiteral("3、域名成功注册后，您同时拥有一个与域名同名的手机网站域名，其前缀是: m ，"), 720, 3480);
    Label17 = label(this, "Label17",
                    QStringLiteral("如 www.abcd") + ServiceDomain + QStringLiteral(" 的手机网站域名是： m.abcd") +
                        ServiceDomain,
                    960, 3780);
    Label18 = label(this, "Label18", QStringLiteral("注：当前版本的手机网站仅限能使用3G上网的手机能打开。"), 960, 4080);
    Label18->setStyleSheet(QStringLiteral("color: #FF0000;"));

    Line1 = named(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    placeTwips(Line1, 360, 4560, 10380, 30);

    chkXY = named(new QCheckBox(QStringLiteral("我已经阅读、理解并接受"), this), "chkXY");
    // The box starts unticked, and cmdRegister_Click goes no further until the user has ticked it.
    chkXY->setChecked(false);
    chkXY->adjustSize();
    moveTwips(chkXY, 720, 4830);
    labXY = named(new ClickLabel(ServiceDomainName() + QStringLiteral("子域名注册协议(请点击查看)"), this), "labXY");
    labXY->setTextFormat(Qt::PlainText);
    labXY->setStyleSheet(QStringLiteral("color: #0000FF;"));
    labXY->setCursor(Qt::PointingHandCursor);
    labXY->adjustSize();
    // The link starts 60 twips after the check box, whose width depends on the font: a box 2400
    // wide puts it at 3180. The box therefore has to be sized before its width is read.
    moveTwips(labXY, 720 + widthTwips(chkXY) + 60, 4860);

    cmdRegister = named(new QPushButton(QStringLiteral("确定注册域名"), this), "cmdRegister");
    placeTwips(cmdRegister, 3600, 5700, 1800, 480);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdQuit, 5760, 5700, 1500, 480);

    picNetToService = new WaitPanel(this, "picNetToService", kRegisterWaitText);
    picNetToService->label()->setObjectName(QStringLiteral("Label16"));
    placeTwips(picNetToService, 3300, 2700, 4500, 1050);
    picNetToService->hide();

    connect(cmdTestDomain, &QPushButton::clicked, this, &frm注册域名::cmdTestDomain_Click);
    connect(cmdRegister, &QPushButton::clicked, this, &frm注册域名::cmdRegister_Click);
    connect(labXY, &ClickLabel::clicked, this, &frm注册域名::labXY_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm注册域名::cmdQuit_Click);
}

// The button is off during the check and the call. No branch returns early, so each one reaches
// the line that turns it on again.
void frm注册域名::cmdTestDomain_Click()
{
    cmdTestDomain->setEnabled(false);
    const QString d = NormalizedDomainName(txtDomainName->text());
    // The normalized name goes back into the box, so the user sees exactly the name that is
    // checked and sent.
    txtDomainName->setText(d);
    if (d.isEmpty()) {
        MsgBox::info(kEmptyDomainName);
    } else if (const QString broken = CheckDomainName(d); !broken.isEmpty()) {
        MsgBox::info(broken);
    } else {
        picNetToService->ShowNow();
        const CallOutcome outcome = CallService(domainServiceUrl(), QStringLiteral("TestDomain"), {d});
        // This tells only whether the call went through; whether the name can be had is read from
        // the answer by TestDomainMessage.
        if (outcome.ok) {
            picNetToService->HideNow();
            MsgBox::info(TestDomainMessage(outcome.answer, d));
        } else {
            ReportCallFailure(outcome);
            picNetToService->HideNow();
        }
    }
    cmdTestDomain->setEnabled(true);
}

// The checks that need no service come first, and each returns with the controls still enabled.
// From the confirmation on the controls are off, and the paths that do not register fall through
// to the end, where they come on again.
void frm注册域名::cmdRegister_Click()
{
    // Field 12 holds the member's registered name. A member can have only one, so a name found
    // here ends the attempt.
    const QString registeredName = LoginField(12);
    if (!registeredName.isEmpty()) {
        MsgBox::info(AlreadyRegisteredMessage(registeredName));
        return;
    }
    if (!chkXY->isChecked()) {
        MsgBox::info(kAgreementNotAccepted);
        return;
    }
    const QString d = NormalizedDomainName(txtDomainName->text());
    txtDomainName->setText(d);
    if (d.isEmpty()) {
        MsgBox::info(kEmptyDomainName);
        // The focus returns to the box, so the name can be corrected at once.
        txtDomainName->setFocus();
        return;
    }
    if (const QString broken = CheckDomainName(d); !broken.isEmpty()) {
        MsgBox::info(broken);
        txtDomainName->setFocus();
        return;
    }

    // Turned off before the question is asked, so the name the user confirms stays the one in the
    // box. A cancelled question skips the call and reaches the enabling lines.
    txtDomainName->setEnabled(false);
    cmdRegister->setEnabled(false);
    if (MsgBox::show(RegisterConfirmation(d), MsgBox::Icon::Question, MsgBox::kTitle, MsgBox::Buttons::OkCancel) ==
        MsgBox::Result::Ok) {
        picNetToService->ShowNow();
        // The member's row names the sub-domain the service gave it.
        const auto readBack = [&](QString& answer) {
            // Decides from the member's row whether the registration took place: without a row the
            // outcome is not known, with another name or none in field 12 it was not made.
            const MemberReadBack read = ReadMemberRow(CurrentUser, LoginField(5), LoginField(6));
            if (read.result != MemberReadBack::Row)
                return ChangeFound::NotKnown;
            // Case is ignored, so "Abcd" in the row matches "abcd" asked for.
            if (read.row.value(12).compare(d, Qt::CaseInsensitive) != 0)
                return ChangeFound::NotMade;
            // The answer is put together from kDataOk and field 13 of the row, so the code after
            // the call has a text to test.
            answer = kDataOk + read.row.value(13);
            return ChangeFound::Made;
        };
        const CallOutcome outcome = CallChange(domainServiceUrl(), QStringLiteral("RegDomainName2"),
                                               {CurrentUser, LoginField(5), LoginField(6), d, AppVersion}, readBack);
        if (!outcome.ok) {
            ReportCallFailure(outcome);
            picNetToService->HideNow();
        } else {
            picNetToService->HideNow();
            if (IsRegisterSuccess(outcome.answer)) {
                // Returns with the controls still off, because registered() has unloaded this
                // window.
                registered(d);
                return;
            }
            // A refused name leaves the window open, and the lines below let the user try another
            // one.
            MsgBox::info(RegisterFailureMessage(outcome.answer, d));
        }
    }
    txtDomainName->setEnabled(true);
    cmdRegister->setEnabled(true);
}

void frm注册域名::registered(const QString& name)
{
    // The service holds the name from here on: the member's record of it
    // comes first, so nothing that follows can leave it unrecorded.
    DialogResult = 99;
    // cmdRegister_Click tests this same field first, so a second registration is turned away from
    // here on.
    setLoginField(12, name);
    MsgBox::info(RegisteredMessage(name));
    ShowBuilderRegisteredState(name);
    // This window is closed before the next one is shown, so the modal window does not open on top
    // of it. It opens only if its page could be prepared.
    Unload();
    if (PrepareCongratulationPage(CurrentUser))
        Forms::showModal(QStringLiteral("frm站长证书"));
}

// Switches an open builder from its unregistered to its registered look: the controls for testing
// a name give way to those for viewing and saving the site. If the builder is not loaded there is
// nothing to change.
void ShowBuilderRegisteredState(const QString& name)
{
    if (!Forms::isLoaded(kBuilder))
        return;
    if (auto* w = builderControl<QWidget>(QStringLiteral("cmdTestDomain")))
        w->hide();
    if (auto* w = builderControl<QWidget>(QStringLiteral("txtDomainName")))
        w->hide();
    if (auto* w = builderControl<QWidget>(QStringLiteral("cmdViewMySite")))
        w->show();
    if (auto* w = builderControl<QWidget>(QStringLiteral("cmdSaveMirrorFile")))
        w->show();
    if (auto* l = builderControl<QLabel>(QStringLiteral("labDomainName"))) {
        l->setTextFormat(Qt::PlainText);
        l->setText(SiteAddress(name));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(12);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        l->setPalette(p);
        // Sized last, because the bold 12 point font needs more room than the label had before.
        l->adjustSize();
    }
    if (auto* reg = builderControl<QWidget>(QStringLiteral("cmdRegDomain"))) {
        // The button moves first and its left edge is then read back, so the others are offset
        // from where it really stands, pixel rounding included. Only the left edges change; each
        // control keeps its own top.
        Form::moveTwips(reg, kRegisteredRegLeft, Form::topTwips(reg));
        const int left = Form::leftTwips(reg);
        if (auto* w = builderControl<QWidget>(QStringLiteral("cmdSaveMirrorFile")))
            Form::moveTwips(w, left + kRegisteredMirrorOffset, Form::topTwips(w));
        // Both controls get the same left edge.
        for (const char* teach : {"cmdOpenTeach", "cmdCloseTeach"})
            if (auto* w = builderControl<QWidget>(QString::fromLatin1(teach)))
                Form::moveTwips(w, left + kRegisteredTeachOffset, Form::topTwips(w));
    }
    // The number is put into the control's name, so area 6 is looked up as webPage(6). An area
    // whose view is not found is skipped and the others are still refreshed.
    for (int area : {6, 11, 22, 23})
        if (auto* view = builderControl<WebView>(QStringLiteral("webPage(%1)").arg(area)))
            view->execCommand(QStringLiteral("Refresh"));
}

void frm注册域名::labXY_Click()
{
    // The address is set before the window opens, since the modal call comes back only after that
    // window is closed.
    WebPageURL = DomainAgreementUrl();
    Forms::showModal(QStringLiteral("frmWebFrame"));
}
