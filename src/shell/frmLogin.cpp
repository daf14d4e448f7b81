/*
 * Runs the login window from its opening progress to the stored list of members. Form_Load fills
 * the name box, picks an advert and starts Timer1, which opens the member area when the progress
 * bar is full. Choosing a name brings back its saved password digest, which waits in the hidden
 * label labSavePaw while the password box shows stars. Any edit of the password empties that
 * label, so a digest in it stands for an untouched box. SaveLoginList writes the current member
 * back to the top of the list.
 */
#include "shell/frmLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "platform/core/Numbers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Program.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shell/ErrorReport.h"
#include "shell/ShellPages.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

const QString kLoginListFile = QStringLiteral("\\data\\g1.dat");
// Columns of a row: 0 machine code, 1 member name, 2 password digest or empty, 3 host prefix, 4
// empty.
const QString kLoginList = QStringLiteral("LoginList");
// Counts members only; the blank row that SaveLoginList adds at the end comes on top.
constexpr int kMaxRemembered = 10;

// The remembered members: the rows of LoginList that name a member.
Table rememberedMembers()
{
    Table members;
    const QString file = Paths::data(kLoginListFile);
    // Without a file, as before the first saved login, the result is an empty table and not an
    // error.
    if (!QFileInfo::exists(file))
        return members;
    const Table list = ReadTable(file, kLoginList);
    if (IsNullTable(list))
        return members;
    for (const QStringList& row : list)
        if (!row.value(1).isEmpty())
            members << row;
    return members;
}

// Ties a saved password to the serial of drive C. A changed serial gives another code, and the
// stored digest is then no longer offered.
QString thisMachineCode() { return MakeMachineCode(QString::number(GetVolumeSerial(QStringLiteral("c:\\")))); }

// An advert index that is not a number stops the advert steps.
class BadAdvertIndex : public std::runtime_error {
public:
    BadAdvertIndex() : std::runtime_error("类型不匹配") {}
};

}  // namespace

frmLogin::frmLogin() : Form(QStringLiteral("frmLogin"))
{
    setWindowTitle(QStringLiteral("请您登录 Velmora"));
    setClientSizeTwips(7200, 5400);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Web1 = WebView::create(this, QStringLiteral("Web1"));
    placeTwips(Web1, 0, 0, 7200, 1800);

    picLogin = named(new QFrame(this), "picLogin");
    placeTwips(picLogin, 600, 1980, 6000, 2400);
    auto* userLabel = new QLabel(QStringLiteral("用户名"), picLogin);
    placeTwips(userLabel, 0, 60, 900, 330);
    cobUser = named(new QComboBox(picLogin), "cobUser");
    cobUser->setEditable(true);
    cobUser->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cobUser, 960, 0, 3300, 360);
    auto* pswLabel = new QLabel(QStringLiteral("密  码"), picLogin);
    placeTwips(pswLabel, 0, 600, 900, 330);
    txtPassword = named(new QLineEdit(picLogin), "txtPassword");
    ShowAsStars(txtPassword);
    // The row of stars that stands for a saved password is 16 long too; a shorter limit would cut
    // it.
    txtPassword->setMaxLength(16);
    placeTwips(txtPassword, 960, 540, 3300, 360);
    labForgetPsw = named(new ClickLabel(QStringLiteral("<a href=\"#\">忘记密码</a>"), picLogin), "labForgetPsw");
    placeTwips(labForgetPsw, 4440, 600, 1200, 330);
    labRegister = named(new ClickLabel(QStringLiteral("<a href=\"#\">免费注册</a>"), picLogin), "labRegister");
    placeTwips(labRegister, 4440, 60, 1200, 330);
    cheSavePsw = named(new QCheckBox(picLogin), "cheSavePsw");
    placeTwips(cheSavePsw, 960, 1080, 300, 330);
    labSavePsw = named(new ClickLabel(QStringLiteral("保存密码"), picLogin), "labSavePsw");
    placeTwips(labSavePsw, 1290, 1080, 1200, 330);
    cmdLogin = named(new QPushButton(QStringLiteral("&L.登 录"), picLogin), "cmdLogin");
    placeTwips(cmdLogin, 960, 1620, 1500, 450);
    cmdEnd = named(new QPushButton(QStringLiteral("&Q.退 出"), picLogin), "cmdEnd");
    placeTwips(cmdEnd, 2760, 1620, 1500, 450);

    // Below the buttons: during a login the member still sees the name, the
    // password and the disabled login button.
    picLoadInfo = named(new QFrame(this), "picLoadInfo");
    placeTwips(picLoadInfo, 600, 4140, 6000, 660);
    proLogin = named(new QProgressBar(picLoadInfo), "proLogin");
    proLogin->setRange(0, 300);
    proLogin->setTextVisible(false);
    placeTwips(proLogin, 0, 0, 6000, 240);
    labState = named(new QLabel(picLoadInfo), "labState");
    placeTwips(labState, 0, 300, 6000, 330);

    labVer = named(new QLabel(this), "labVer");
    placeTwips(labVer, 600, 4920, 3000, 330);
    labSavePaw = named(new QLabel(this), "labSavePaw");
    // Never shown: the label only stores the digest of the saved password.
    labSavePaw->hide();
    labSysInfoURL = named(new QLabel(this), "labSysInfoURL");
    labSysInfoURL->hide();

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(300);

    connect(Timer1, &QTimer::timeout, this, &frmLogin::Timer1_Timer);
    // Qt sends activated only for a choice made by the user, so Form_Load calls cobUser_Click
    // itself after setting the index.
    connect(cobUser, &QComboBox::activated, this, [this] { cobUser_Click(); });
    connect(txtPassword, &QLineEdit::textChanged, this, &frmLogin::txtPassword_Change);
    // Enter in the two boxes is handled here and goes no further: the window
    // has no default button that Enter would press as well.
    // (The name box takes its keys itself and hands them to its text field.)
    cobUser->installEventFilter(this);
    cobUser->lineEdit()->installEventFilter(this);
    txtPassword->installEventFilter(this);
    connect(labSavePsw, &ClickLabel::clicked, this, &frmLogin::labSavePsw_Click);
    connect(labForgetPsw, &ClickLabel::clicked, this, &frmLogin::labForgetPsw_Click);
    connect(labRegister, &ClickLabel::clicked, this, &frmLogin::labRegister_Click);
    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmLogin::cmdEnd_Click);
    setFixedSize(size());

    // The opening progress covers the member area until it has run.
    picLogin->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(cheSavePsw), static_cast<QWidget*>(labSavePsw),
                       static_cast<QWidget*>(cmdLogin), static_cast<QWidget*>(cmdEnd)})
        w->hide();
}

// Each step has its own guard, so that a failure in one does not keep the later ones from running.
// Timer1 starts outside them, because without it the member area would stay disabled.
void frmLogin::Form_Load()
{
    Guarded([this] { Web1->navigate(CreateBlankPage()); });
    Guarded([this] { setWindowTitle(QStringLiteral("请您登录 Velmora ") + AppVersion); });
    Guarded([this] {
        move(x(), 240);
        centerHorizontallyOnScreen();
    });
    // The timer multiplies this value, so it must not be 0: the bar would then never move.
    Guarded([this] { proLogin->setValue(10); });
    Guarded([this] { labVer->setText(QStringLiteral("版本：") + AppVersion); });
    Guarded([this] {
        for (const QStringList& row : rememberedMembers())
            cobUser->addItem(row.value(1));
        if (cobUser->count() > 0) {
            cobUser->setCurrentIndex(0);
            cobUser_Click();
        }
    });
    QString s;
    bool advertOk = true;
    Guarded([&] {
        s = GetGlobalSetting(1);
        // An empty setting becomes -1, which shows advert 0 and stores 0 for the next start. A
        // stored 0 picks a random advert, and from then on the index moves up by one at each
        // start.
        if (s == QLatin1String("0"))
            s = QString::number(RandomInt(5, 1));
        else if (s.isEmpty())
            s = QStringLiteral("-1");
        if (!Numbers::isNumeric(s)) {
            advertOk = false;
            throw BadAdvertIndex();
        }
        const QString n = Numbers::val(s) < 0 ? QStringLiteral("0") : s;
        Web1->navigate(AdvertUrl(n, QDate::currentDate()));
    });
    Guarded([&] {
        // Thrown again so that a setting that is not a number is left as it is.
        if (!advertOk)
            throw BadAdvertIndex();
        // After 5 comes 1: 5 + 1 = 6 is over the limit. From -1 the result is 0.
        const int next = int(Numbers::val(s)) + 1;
        SetGlobalSetting(1, QString::number(next > 5 ? 1 : next));
    });
    Timer1->start();
}

// Raises the bar by a fifth per tick, rounded to a whole number: 10, 12, 14, 17 and so on to 215
// and 258. As 1.2 * 258 = 309.6 passes the maximum of 300, the next tick ends the progress and
// opens the member area. That is 19 ticks of 300 ms, a little under six seconds.
void frmLogin::Timer1_Timer()
{
    const int value = proLogin->value();
    if (proLogin->maximum() > 1.2 * value) {
        proLogin->setValue(int(Numbers::roundHalfEven(value * 1.2)));
        return;
    }
    Timer1->stop();
    proLogin->setValue(proLogin->maximum());
    picLogin->setEnabled(true);
    picLoadInfo->hide();
    for (QWidget* w : {static_cast<QWidget*>(cheSavePsw), static_cast<QWidget*>(labSavePsw),
                       static_cast<QWidget*>(cmdLogin), static_cast<QWidget*>(cmdEnd)})
        w->show();
    // The member starts typing at once: the name, or the password of the
    // remembered member already chosen.
    if (cobUser->currentText().trimmed().isEmpty())
        cobUser->setFocus();
    else
        txtPassword->setFocus();
}

// Sets the tick, the password box and the hidden digest together for the chosen name. A blank name
// changes nothing; an unknown one, or one without a usable digest, clears all three.
void frmLogin::cobUser_Click()
{
    const QString name = cobUser->currentText();
    if (name.trimmed().isEmpty())
        return;
    QStringList row;
    Quietly([&] {
        const Table rows = SelectTableRows(Paths::data(kLoginListFile), kLoginList, 1, name);
        if (!IsNullTable(rows) && !rows.isEmpty())
            row = rows.first();
    });
    // A digest counts only if the row was written under this machine's code.
    if (!row.isEmpty() && row.value(0) == thisMachineCode() && !row.value(2).isEmpty()) {
        cheSavePsw->setChecked(true);
        txtPassword->setText(QString(16, QLatin1Char('*')));
        labSavePaw->setText(row.value(2));  // last: changing the password text empties it
    } else {
        cheSavePsw->setChecked(false);
        txtPassword->clear();
        labSavePaw->clear();
    }
}

void frmLogin::cobUser_KeyDown_Enter() { txtPassword->setFocus(); }

// Once the text is edited, the saved digest no longer belongs to it.
void frmLogin::txtPassword_Change() { labSavePaw->clear(); }

// Delayed until the event loop runs again, because the mouse click that brought the focus would
// otherwise undo the selection. With everything selected, the first key typed replaces all the
// stars.
void frmLogin::txtPassword_GotFocus() { QTimer::singleShot(0, txtPassword, &QLineEdit::selectAll); }

// Returning true ends the handling of an Enter key here. Other events, the focus event included,
// go on to the base class so that the controls still work normally.
bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword && event->type() == QEvent::FocusIn)
        txtPassword_GotFocus();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtPassword) {
                txtPassword_KeyDown_Enter();
                return true;
            }
            if (watched == cobUser || watched == cobUser->lineEdit()) {
                cobUser_KeyDown_Enter();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// The box has no text of its own, so a click on the label beside it has to switch it.
void frmLogin::labSavePsw_Click() { cheSavePsw->setChecked(!cheSavePsw->isChecked()); }

void frmLogin::labForgetPsw_Click()
{
    Forms::guard([] { Forms::showModal(QStringLiteral("frmGetBackPsw")); });
}

void frmLogin::labRegister_Click()
{
    Forms::guard([] { Forms::showModal(QStringLiteral("frmRegister")); });
}

void frmLogin::cmdEnd_Click()
{
    Unload();
    Program::end();
}

// Puts the current member at the top of the list, so that the next start offers that name first.
// CurrentUser must already hold the name. The host prefix goes both into the row and into global
// setting 3.
void frmLogin::SaveLoginList(const QString& hostPrefix, const QString& digest)
{
    Quietly([] { CreateAppFolders(); });
    // With the box unticked an empty text is stored, which also removes a digest saved earlier.
    const QString stored = cheSavePsw->isChecked() ? digest : QString();
    Table members;
    Quietly([&] { members = rememberedMembers(); });
    qsizetype at = -1;
    for (qsizetype i = 0; i < members.size(); ++i)
        if (members[i].value(1) == CurrentUser) {
            at = i;
            break;
        }
    // A known member's old row is removed, so no second one arises. For a new name a full list of
    // 10 is cut to 9, dropping the member at the end, and the row added below makes it 10 again.
    if (at >= 0)
        members.removeAt(at);
    else if (members.size() >= kMaxRemembered)
        members.resize(kMaxRemembered - 1);
    members.prepend({thisMachineCode(), CurrentUser, stored, hostPrefix, QString()});
    // The closing row is blank; rememberedMembers skips it because its name is empty.
    members.append(QStringList(5, QString()));
    Quietly([&] { WriteTable(members, Paths::data(kLoginListFile), kLoginList); });
    Quietly([&] { SetGlobalSetting(3, hostPrefix); });
}
