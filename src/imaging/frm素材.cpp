/*
 * Shows a web page of materials and passes the one chosen on it to a picture editor. PicEditorId
 * picks the editor twice: when the window loads, to read the page address from that editor's
 * labSCURL, and on confirmation, when handBack writes the result. Between the two, cmdOK_Click has
 * MaterialPick judge the page's text. Results travel by two routes, the shared DialogParams list
 * and the editor's own controls, which are found by form and control name.
 */
#include "imaging/frm素材.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "imaging/MaterialPick.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/WebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Settings.h"

namespace {

const QString kAreaDesigner = QStringLiteral("frm图片设置");
const QString kSignDesigner = QStringLiteral("frm店招图片设置");
const QString kBranchDialog = QStringLiteral("frm分店设置");

// The text of an editor's label or text box; "" when it has no such control.
QString controlText(const QString& form, const QString& name)
{
    QWidget* w = Forms::find(form, name);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    return QString();
}

// A missing control, or one that is neither a label nor a text box, is passed over silently, so
// handBack needs no checks of its own.
void setControlText(const QString& form, const QString& name, const QString& text)
{
    QWidget* w = Forms::find(form, name);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(text);
}

// A field that holds a whole number, or nothing.
std::optional<int> wholeNumber(const QString& text)
{
    // Nine digits at most keep toInt() within int, as 999999999 is below 2147483647. " 120 " gives
    // 120 after trimming; "-5", "12.5" and "" give no value.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

// Sets a list's position; a position outside the list is skipped.
void setListPosition(const QString& form, const QString& name, std::optional<int> position)
{
    auto* list = Forms::find<QComboBox>(form, name);
    // Only the upper bound is tested because wholeNumber yields no negatives. A list of three
    // entries takes 0 to 2, an empty one nothing.
    if (list && position && *position < list->count())
        list->setCurrentIndex(*position);
}

// Only lengthens the list: items already there keep their values, and a longer list is not cut.
void ensureItems(QStringList& list, int n)
{
    while (list.size() < n)
        list.append(QString());
}

}  // namespace

frm素材::frm素材() : Form(QStringLiteral("frm素材"))
{
    setWindowTitle(QStringLiteral("素材库"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    webSC = WebView::create(this, QStringLiteral("webSC"));
    webSC->setSilent(true);
    // A page opened in a window of its own would be out of cmdOK_Click's reach, which reads the
    // text of webSC alone.
    webSC->setNewWindowPolicy(WebView::NewWindowPolicy::Cancel);

    fraMome = new QGroupBox(QStringLiteral("说明"), this);
    fraMome->setObjectName(QStringLiteral("fraMome"));
    Label1 = new QLabel(
        QStringLiteral("素材库是实时与Velmora网络服务器连接的素材数据库，当有新的素材发布时，素材库里也会自动增加新的素材，"
                       "因此欢迎您时常光临素材库，看看有没有您喜欢的新素材可调用。"),
        fraMome);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #0000ff"));

    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Qt makes push buttons in a dialog auto-default; switched off so that Enter does not
        // press one by that route.
        b->setAutoDefault(false);
        resizeTwips(b, 1575, 495);
        return b;
    };
    cmdRefresh = button(QStringLiteral("&R.刷 新"), "cmdRefresh");
    cmdOK = button(QStringLiteral("&Y.确 定"), "cmdOK");
    cmdCancel = button(QStringLiteral("&B.取 消"), "cmdCancel");
    setCancelButton(cmdCancel);
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    setClientSizeTwips(15240, 10680);
    centerOnScreen();
}

QString frm素材::editorForm()
{
    // Any other id, 2 included, has no editor: Form_Load then navigates nowhere and handBack
    // writes nothing.
    switch (PicEditorId) {
    case 0: return kAreaDesigner;
    case 1: return kSignDesigner;
    case 3: return kBranchDialog;
    default: return QString();
    }
}

void frm素材::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    const QString editor = editorForm();
    if (editor.isEmpty())
        return;
    const QString url = controlText(editor, QStringLiteral("labSCURL"));
    if (!url.trimmed().isEmpty())
        webSC->navigate(url);
}

void frm素材::Form_Resize()
{
    const int w = outerWidthTwips();
    const int h = outerHeightTwips();
    // The 1560 twips left below the view hold the buttons and the note; qMax keeps a very small
    // window from asking for a negative size.
    placeTwips(webSC, -30, -30, qMax(0, w - 75), qMax(0, h - 1560));
    // Measured from the view as placed, not from h, so the buttons stay below it even when its
    // height was held at 0.
    const int top = topTwips(webSC) + heightTwips(webSC) + 405;
    // With w at 15240, OK starts at 10920, Refresh at 9105 and Cancel at 12735. The note then runs
    // from 90 to 8985, 120 twips short of Refresh.
    const int okLeft = w - 4320;
    moveTwips(cmdOK, okLeft, top);
    moveTwips(cmdRefresh, okLeft - 1815, top);
    moveTwips(cmdCancel, okLeft + 1815, top);
    // The note fills the room left of the buttons.
    placeTwips(fraMome, okLeft - 10830, top - 270, 10830 - 1815 - 120, 975);
    // In pixels, unlike the twips above: 8 free at either side, 18 on top for the group's caption
    // and 6 below.
    Label1->setGeometry(8, 18, qMax(0, fraMome->width() - 16), qMax(0, fraMome->height() - 24));
}

void frm素材::Form_QueryUnload(bool& cancel, UnloadMode unloadMode)
{
    // The close box hides the library like Cancel, so that its page survives;
    // the editors unload it from code.
    if (unloadMode == ControlMenu) {
        cancel = true;
        Hide();
    }
}

void frm素材::cmdRefresh_Click() { webSC->execCommand(QStringLiteral("Refresh")); }

void frm素材::cmdOK_Click()
{
    const std::optional<QString> text = webSC->pageText();
    const MaterialChoice choice = MaterialPick(text.value_or(QString()));
    if (choice.state == MaterialChoice::State::NotMaterialPage) {
        MsgBox::info(kReadFailed);
        // The next opening loads the page afresh.
        Unload();
        return;
    }
    if (choice.state == MaterialChoice::State::NothingChosen) {
        MsgBox::info(kNothingChosen);
        // The window stays open on the same page, so the member can click a material and confirm
        // again.
        return;
    }
    // Handed back before hiding, so the editor's values are in place once the window is gone.
    handBack(choice);
    Hide();
}

// Each editor takes the address differently. The branch dialog gets it in a label only, the sign
// designer in item 3 and user setting 12 as well. The area designer gets it in item 3 or, when its
// labURLFlag reads "1", in item 4 with a size in items 5 and 6.
void frm素材::handBack(const MaterialChoice& choice)
{
    const QString& address = choice.address;
    switch (PicEditorId) {
    case 1:
        ensureItems(DialogParams, 4);
        DialogParams[3] = address;
        SetUserSetting(12, address);
        setControlText(kSignDesigner, QStringLiteral("labBJFlag"), QStringLiteral("3"));
        return;
    case 3:
        setControlText(kBranchDialog, QStringLiteral("labSCPicURL"), address);
        return;
    case 0:
        break;
    default:
        return;
    }

    // Seven items make index 6 valid, the highest one written below.
    ensureItems(DialogParams, 7);
    // A missing label reads as "", so it takes this branch too.
    if (controlText(kAreaDesigner, QStringLiteral("labURLFlag")) != QLatin1String("1")) {
        DialogParams[3] = address;
        setControlText(kAreaDesigner, QStringLiteral("labBJFlag"), QStringLiteral("3"));
        return;
    }

    // The foreground's size: the material's own when the page gives one, the
    // area's otherwise. Values that cannot be used are skipped one by one.
    if (!choice.hasSizeBlock) {
        // With "200" and "90" in items 1 and 2, items 5 and 6 and both text boxes get the same
        // values, and both lists go to their first entry.
        DialogParams[5] = DialogParams[1];
        DialogParams[6] = DialogParams[2];
        setControlText(kAreaDesigner, QStringLiteral("txtQJW"), DialogParams[1]);
        setControlText(kAreaDesigner, QStringLiteral("txtQJH"), DialogParams[2]);
        setListPosition(kAreaDesigner, QStringLiteral("cobQJSP"), 0);
        setListPosition(kAreaDesigner, QStringLiteral("cobQJCZ"), 0);
    } else {
        // A width of "120" with a height of "auto" sets item 5 and its box, while item 6 and its
        // box keep what they held. "007" is stored as "7".
        if (const std::optional<int> width = wholeNumber(choice.width())) {
            DialogParams[5] = QString::number(*width);
            setControlText(kAreaDesigner, QStringLiteral("txtQJW"), DialogParams[5]);
        }
        if (const std::optional<int> height = wholeNumber(choice.height())) {
            DialogParams[6] = QString::number(*height);
            setControlText(kAreaDesigner, QStringLiteral("txtQJH"), DialogParams[6]);
        }
        setListPosition(kAreaDesigner, QStringLiteral("cobQJSP"), wholeNumber(choice.horizontal()));
        setListPosition(kAreaDesigner, QStringLiteral("cobQJCZ"), wholeNumber(choice.vertical()));
    }
    // Reached with or without a usable size, so the address and the flag are set in either case.
    DialogParams[4] = address;
    setControlText(kAreaDesigner, QStringLiteral("labQJFlag"), QStringLiteral("3"));
}
