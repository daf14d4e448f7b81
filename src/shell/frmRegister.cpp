/*
 * Takes a new member's details, checks them and submits them to the service. The constructor
 * builds the controls in three parts on one panel; loading the window then draws the first check
 * code and fills the province list, whose selection in turn fills the cities. Submitting disables
 * the panel, runs the input rules, looks up the region codes, signs the values and makes the call.
 * The answer either leaves the window open for another try or closes it, on success after handing
 * the name to the login window.
 */
#include "shell/frmRegister.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QCheckBox>

#include "platform/core/Numbers.h"
#include "platform/forms/NumberBox.h"
#include "platform/forms/ByteLimit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/WebView.h"
#include "shell/ErrorReport.h"
#include "shell/LocalIP.h"
#include "shell/MemberReadBack.h"
#include "shell/RegionLists.h"
#include "shell/RegisterRules.h"
#include "store/InputChecks.h"
#include "store/MachineIdentity.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/ServiceCall.h"

namespace {

// 1440 twips to the inch at 96 pixels to the inch gives 15.
constexpr int kTwipsPerPixel = 15;
// The two columns of the form: captions and inputs on the left, hints on the right.
constexpr int kCaptionX = 240, kCaptionW = 1000, kInputX = 1320, kInputW = 2280, kHintX = 3780, kHintW = 7380;

QLabel* caption(QWidget* parent, const QString& text, int top)
{
    auto* l = new QLabel(text, parent);
    Form::placeTwips(l, kCaptionX, top + 30, kCaptionW, 300);
    return l;
}

QLabel* hint(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(96, 96, 96));
    l->setPalette(pal);
    Form::placeTwips(l, left, top, width, height);
    return l;
}

// One captioned text box of the input column, its length limited in code-page bytes.
QLineEdit* textRow(QWidget* parent, const QString& text, const char* name, int top, int maxBytes)
{
    caption(parent, text, top);
    auto* box = named(new QLineEdit(parent), name);
    LimitBytes(box, maxBytes);
    Form::placeTwips(box, kInputX, top, kInputW, 330);
    return box;
}

// Both ends are included and short numbers get a leading zero: twoDigits(1, 12) gives "01" to
// "12".
QStringList twoDigits(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i).rightJustified(2, u'0');
    return out;
}

// Replaces the entries without emitting signals. Adding items to an empty combo box selects the
// first one, which on cobShe would run cobShe_Click while the list is being filled. A current of
// -1 leaves nothing selected.
void fillList(QComboBox* box, const QStringList& items, int current)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(current);
}

const QString kTerms = QStringLiteral(
    "Velmora 会员服务条款\n"
    "一、会员须提供真实、准确的注册信息，并在信息变化时及时更新。\n"
    "二、会员应妥善保管自己的会员名和密码；因保管不善造成的损失由会员自行承担。\n"
    "三、会员不得利用本软件及本平台发布违反法律法规或侵害他人合法权益的内容。\n"
    "四、会员上传的图片和网站内容由会员自行负责；违反本条款的内容，本平台有权删除。\n"
    "五、本平台尽力保障服务的连续与安全，对网络或设备故障等不可抗力造成的服务中断不承担责任。\n"
    "六、本平台可根据需要修改本条款，修改后的条款自在本平台公布之日起生效。");

}  // namespace

// The explicit update is needed because setText need not repaint when the character is the same,
// while the rest of the glyph may have changed.
void CheckCodeLabel::setGlyph(const CheckCode::Glyph& glyph)
{
    m_glyph = glyph;
    setText(QString(glyph.character));
    update();
}

// Does not call QLabel's own painting, so the label's text is not drawn a second time under the
// glyph.
void CheckCodeLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    CheckCode::PaintGlyph(p, m_glyph, QPointF(0, 0));
}

// Both control arrays start without a parent because their containers do not exist yet;
// buildInputs and buildCheckCode replace them with parented ones before loading an element.
frmRegister::frmRegister()
    : Form(QStringLiteral("frmRegister")),
      optSex(QStringLiteral("optSex"), nullptr),
      labKey(QStringLiteral("labKey"), nullptr)
{
    setWindowTitle(QStringLiteral("Velmora 用户注册"));
    setClientSizeTwips(11400, 9720);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    // The build methods parent their controls to this panel, so it has to exist before they run.
    // Disabling it later blocks all the inputs in one step.
    picRegInfo = named(new QFrame(this), "picRegInfo");
    placeTwips(picRegInfo, 0, 0, 11400, 9720);
    buildInputs();
    buildCheckCode();
    buildTerms();

    // A child of the window and not of picRegInfo, so it is not disabled along with the inputs.
    // Being created after the panel, it also lies above it.
    picWaiting = new WaitPanel(this, "picWaiting");
    resizeTwips(picWaiting, 4200, 1080);

    txtWordLen = named(new QLineEdit(QStringLiteral("0"), this), "txtWordLen");
    txtWordLen->hide();

    setFixedSize(size());
}

// Builds the rows from top to bottom; from the first password box on they are 420 twips apart. The
// limits passed to textRow count bytes, so a name of 20 holds ten Chinese characters at two bytes
// each.
void frmRegister::buildInputs()
{
    QWidget* p = picRegInfo;
    txtUserName = textRow(p, QStringLiteral("会员名"), "txtUserName", 240, 20);
    auto* chinese = hint(p, QStringLiteral("推荐使用中文名"), kInputX, 600, kInputW, 270);
    chinese->setStyleSheet(QStringLiteral("color: #c00000;"));
    hint(p,
         QStringLiteral("4-20个字节(包括小写字母、数字、下划线、中文)，一个汉字占两个字节，会员名的第一个字符必须为字母或汉字，"
                        "推荐使用中文会员名。一旦注册成功会员名不能修改。"),
         kHintX, 240, kHintW, 600);

    txtPassword1 = textRow(p, QStringLiteral("密  码"), "txtPassword1", 960, 16);
    txtPassword2 = textRow(p, QStringLiteral("重复密码"), "txtPassword2", 1380, 16);
    for (QLineEdit* box : {txtPassword1, txtPassword2})
        ShowAsStars(box);
    hint(p,
         QStringLiteral("密码由6-16个字符组成，请使用英文字母(区分大小写)加数字或符号的组合密码，不能单独使用英文字母、"
                        "数字或符号作为您的密码。例如：Shop#618"),
         kHintX, 960, kHintW, 750);

    caption(p, QStringLiteral("问  题"), 1800);
    cobQuestion = named(new QComboBox(p), "cobQuestion");
    fillList(cobQuestion, RegisterQuestions(), -1);
    placeTwips(cobQuestion, kInputX, 1800, kInputW, 330);
    hint(p, QStringLiteral("→忘记密码的提示问题。"), kHintX, 1830, kHintW, 300);

    txtAnswer = textRow(p, QStringLiteral("答  案"), "txtAnswer", 2220, 50);
    hint(p, QStringLiteral("→忘记密码的问题答案(必须不小于2个字符)。"), kHintX, 2250, kHintW, 300);

    caption(p, QStringLiteral("出生日期"), 2640);
    txtYear = named(new QLineEdit(p), "txtYear");
    LimitBytes(txtYear, 4);
    placeTwips(txtYear, kInputX, 2640, 540, 330);
    auto* year = new QLabel(QStringLiteral("年"), p);
    placeTwips(year, kInputX + 570, 2670, 240, 300);
    cobMonth = named(new QComboBox(p), "cobMonth");
    fillList(cobMonth, twoDigits(1, 12), 0);
    placeTwips(cobMonth, kInputX + 780, 2640, 720, 330);
    auto* month = new QLabel(QStringLiteral("月"), p);
    placeTwips(month, kInputX + 1530, 2670, 240, 300);
    cobDay = named(new QComboBox(p), "cobDay");
    fillList(cobDay, twoDigits(1, 31), 0);
    placeTwips(cobDay, kInputX + 1770, 2640, 720, 330);
    auto* day = new QLabel(QStringLiteral("日"), p);
    placeTwips(day, kInputX + 2520, 2670, 240, 300);
    hint(p, QStringLiteral("→如果您忘记密码，将要求提供在此填写的生日,请慎填。"), kHintX + 360, 2670, kHintW - 360, 300);

    txtEmail = textRow(p, QStringLiteral("Email"), "txtEmail", 3060, 50);
    hint(p, QStringLiteral("→如果您以后忘记密码，我们会把密码发至该信箱。"), kHintX, 3090, kHintW, 300);

    caption(p, QStringLiteral("省份"), 3480);
    cobShe = named(new QComboBox(p), "cobShe");
    cobShe->setMaxVisibleItems(20);
    placeTwips(cobShe, kInputX, 3480, kInputW, 330);
    caption(p, QStringLiteral("城市"), 3900);
    cobCity = named(new QComboBox(p), "cobCity");
    cobCity->setMaxVisibleItems(20);
    placeTwips(cobCity, kInputX, 3900, kInputW, 330);
    hint(p, QStringLiteral("* →请务必正确选择以便将来能够使用离您最近"), kHintX, 3510, kHintW, 300);
    hint(p, QStringLiteral("的镜像服务器，注册成功后将不能修改。"), kHintX, 3930, kHintW, 300);

    caption(p, QStringLiteral("性别"), 4320);
    // Radio buttons exclude each other within one parent. This widget keeps the pair apart from
    // the agreement buttons, which have a container of their own in buildTerms.
    auto* sexGroup = named(new QWidget(p), "fraSex");
    placeTwips(sexGroup, kInputX, 4320, kInputW, 330);
    optSex = ControlArray<QRadioButton>(QStringLiteral("optSex"), sexGroup);
    // The index carries the meaning: 1 is female and 0 is male, and cmdRegister_Click reads
    // element 1. The button loaded first is also the one preselected.
    QRadioButton* female = optSex.load(1);
    female->setText(QStringLiteral("女"));
    placeTwips(female, 0, 0, 900, 330);
    QRadioButton* male = optSex.load(0);
    male->setText(QStringLiteral("男"));
    placeTwips(male, 1080, 0, 900, 330);
    female->setChecked(true);

    caption(p, QStringLiteral("网店类型"), 4740);
    cobShopType = named(new QComboBox(p), "cobShopType");
    cobShopType->setMaxVisibleItems(18);
    fillList(cobShopType, ShopTypes(), -1);
    placeTwips(cobShopType, kInputX, 4740, kInputW, 330);
    hint(p, QStringLiteral("* →注：以后可以修改网店类型。"), kHintX, 4770, kHintW, 300);

    connect(txtYear, &QLineEdit::textChanged, this, &frmRegister::txtYear_Change);
    // Judges the whole text that a paste would leave in the box: an empty result accepts it, a
    // message refuses it.
    HoldNumberPastes(txtYear, [](const QString& whole) {
        return whole.isEmpty() || Numbers::isNumeric(whole) ? QString() : RegisterMsg::kYearDigits;
    });
    // Judged at each key above; the check of the form reads it as shown.
    HoldJudgedNumber(txtYear, {0, 9999, 0, RegisterMsg::kYearDigits},
                     [](const QString& t) { return t.isEmpty() || Numbers::isNumeric(t); });
    // The signal also comes with -1 when the selection is removed; only a real choice may load
    // cities.
    connect(cobShe, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cobShe_Click();
    });
}

void frmRegister::buildCheckCode()
{
    QWidget* p = picRegInfo;
    caption(p, QStringLiteral("验证字符："), 5220);
    picCode = named(new QFrame(p), "picCode");
    picCode->setAutoFillBackground(true);
    placeTwips(picCode, kInputX, 5160, CheckCode::kBoxWidth, CheckCode::kBoxHeight);
    imgCode = named(new QLabel(picCode), "imgCode");
    imgCode->setPixmap(QPixmap::fromImage(CheckCode::NoiseImage()));
    imgCode->resize(CheckCode::kNoiseWidth, CheckCode::kNoiseHeight);
    // The character labels share their parent with the noise picture, so both are placed in the
    // coordinates of picCode.
    labKey = ControlArray<CheckCodeLabel>(QStringLiteral("labKey"), picCode);
    for (int i = 0; i < CheckCode::kLength; ++i)
        labKey.load(i);

    const int right = kInputX + CheckCode::kBoxWidth + 180;
    txtKey = named(new QLineEdit(p), "txtKey");
    LimitBytes(txtKey, 4);
    placeTwips(txtKey, right, 5160, 900, 330);
    imgOK = named(new QLabel(QStringLiteral("√"), p), "imgOK");
    imgOK->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));
    placeTwips(imgOK, right + 960, 5160, 300, 330);
    imgWrong = named(new QLabel(QStringLiteral("×"), p), "imgWrong");
    imgWrong->setStyleSheet(QStringLiteral("color: #d00000; font-weight: bold;"));
    // Same place as the tick: txtKey_Change shows one of the two or neither.
    placeTwips(imgWrong, right + 960, 5160, 300, 330);
    imgOK->hide();
    imgWrong->hide();
    labGetNewPic = named(new ClickLabel(QStringLiteral("<a href=\"#\">(看不清，换个图片)</a>"), p), "labGetNewPic");
    placeTwips(labGetNewPic, right, 5580, 2400, 300);
    hint(p, QStringLiteral("请键入左图中的4个字符(不区分大小写)"), right + 1380, 5190, 4200, 300);

    connect(txtKey, &QLineEdit::textChanged, this, &frmRegister::txtKey_Change);
    connect(labGetNewPic, &ClickLabel::clicked, this, &frmRegister::labGetNewPic_Click);
}

void frmRegister::buildTerms()
{
    QWidget* p = picRegInfo;
    Text15 = named(new QPlainTextEdit(kTerms, p), "Text15");
    Text15->setReadOnly(true);
    placeTwips(Text15, kCaptionX, 6060, 10920, 1200);
    auto* terms = named(new QWidget(p), "fraAgree");
    placeTwips(terms, kCaptionX, 7320, 10920, 330);
    optAgree = named(new QRadioButton(QStringLiteral("我同意接受上述条款"), terms), "optAgree");
    placeTwips(optAgree, 0, 0, 2700, 330);
    Option1 = named(new QRadioButton(QStringLiteral("不同意"), terms), "Option1");
    placeTwips(Option1, 2880, 0, 1500, 330);
    // Starts on refusal, so the member has to choose agreement actively; cmdRegister_Click stops
    // without it.
    Option1->setChecked(true);

    const QString notes[] = {
        QStringLiteral("▲ 注：为了防止暴力注册，每个IP地址的第4段（如：221.162.68.X 中的X(范围：0～255)）每小时"),
        QStringLiteral("仅允许注册一个用户。IP地址前三段相同而且又同在一个小时内进入本软件注册用户的概率极小！"),
        QStringLiteral("通常情况下都能成功注册，若您此时不能成功注册，请在下一个小时开始后再注册。"),
    };
    for (int i = 0; i < 3; ++i)
        hint(p, notes[i], kCaptionX, 7740 + i * 270, 10920, 270);

    cmdRegister = named(new QPushButton(QStringLiteral("注册成为会员"), p), "cmdRegister");
    placeTwips(cmdRegister, kCaptionX, 8760, 1800, 450);
    cmdBack = named(new QPushButton(QStringLiteral("返回登录界面"), p), "cmdBack");
    placeTwips(cmdBack, kCaptionX + 1980, 8760, 1800, 450);
    webAD = WebView::create(p, QStringLiteral("webAD"));
    placeTwips(webAD, 4140, 8640, 7020, 900);

    connect(cmdRegister, &QPushButton::clicked, this, &frmRegister::cmdRegister_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmRegister::cmdBack_Click);
}

void frmRegister::Form_Load()
{
    // m_code is empty until this first drawing, so it comes before anything can be typed.
    labGetNewPic_Click();
    if (const Form* login = Forms::loaded(QStringLiteral("frmLogin")))
        move(login->pos());
    else
        centerOnScreen();
    // Centred across, and 500 twips above the middle in height: an outer height of 10200 with the
    // panel's 1080 gives (10200 - 1080) / 2 - 500 = 4060.
    moveTwips(picWaiting, (outerWidthTwips() - widthTwips(picWaiting)) / 2,
              (outerHeightTwips() - heightTwips(picWaiting)) / 2 - 500);
    // No province is preselected, and since fillList blocks the signal the city list stays empty
    // until the member picks one.
    Guarded([this] { fillList(cobShe, ProvinceNames(), -1); });
    cobMonth->setCurrentIndex(0);
    cobDay->setCurrentIndex(0);
    webAD->setSilent(true);
    webAD->navigate(RegisterAdvertUrl(QDate::currentDate()));
}

// Puts a drawn picture on screen: background colour, shifted noise, then one label per glyph. The
// picture is measured in twips and the widgets in pixels, hence the divisions.
void frmRegister::showCheckPicture(const CheckCode::Picture& picture)
{
    QPalette pal = picCode->palette();
    pal.setColor(QPalette::Window, picture.background);
    picCode->setPalette(pal);
    imgCode->move(picture.noiseOffset / kTwipsPerPixel);
    for (int i = 0; i < picture.glyphs.size(); ++i) {
        const CheckCode::Glyph& g = picture.glyphs.at(i);
        CheckCodeLabel* label = labKey[i];
        label->setGlyph(g);
        // Room below the one-em box for the tails of g, p, q and y.
        const QRect box(g.box.topLeft() / kTwipsPerPixel, g.box.size() / kTwipsPerPixel);
        // A box of 30 by 30 pixels grows to 37 by 40, as the integer divisions add 7 and 10; the
        // top left corner stays where it was.
        label->setGeometry(box.adjusted(0, 0, box.width() / 4, box.height() / 3));
        // Raised in index order, so where the enlarged boxes overlap the later character lies on
        // top.
        label->raise();
    }
}

// Draws a new code and drops what was typed for the old one. Clearing a filled box runs
// txtKey_Change, which hides the tick or cross.
void frmRegister::labGetNewPic_Click()
{
    const CheckCode::Picture picture = CheckCode::Draw();
    txtKey->clear();
    m_code = picture.code;
    showCheckPicture(picture);
}

// Gives feedback while typing: an incomplete code shows neither mark, a complete one exactly one
// of them. The marks decide nothing, since the submission passes the typed text and the code to
// the input check again.
void frmRegister::txtKey_Change()
{
    const QString typed = txtKey->text();
    txtWordLen->setText(QString::number(typed.size()));
    const bool complete = typed.size() == CheckCode::kLength;
    const bool right = complete && CheckCode::Matches(typed, m_code);
    imgOK->setVisible(complete && right);
    imgWrong->setVisible(complete && !right);
}

void frmRegister::txtYear_Change()
{
    const QString text = txtYear->text();
    if (text.isEmpty() || Numbers::isNumeric(text))
        return;
    MsgBox::info(RegisterMsg::kYearDigits);
    // Drops the last character, so "19a" becomes "19". setText runs this method again, and that
    // nested call returns at once when the rest is a number or empty.
    txtYear->setText(text.chopped(1));
    txtYear->setFocus();
    txtYear->end(false);
}

void frmRegister::cobShe_Click()
{
    cobCity->clear();
    QStringList cities;
    // cities starts out empty, so a lookup that yields nothing leaves the city box empty, with no
    // selection and no popup.
    Guarded([&] { cities = CityNames(cobShe->currentText()); });
    fillList(cobCity, cities, -1);
    cobCity->setFocus();
    if (cobCity->count() > 0)
        cobCity->setCurrentIndex(0);
    // The list opens by itself to lead the member on to the city, but not while the box is hidden.
    if (cobCity->count() > 0 && cobCity->isVisible())
        cobCity->showPopup();
}

// Copies the form as it stands for the input rules and for MakeRegisterValues. The year comes
// through CommittedNumber and not from the raw text. Sex, province and city are not part of it;
// cmdRegister_Click adds them.
RegisterInput frmRegister::input() const
{
    RegisterInput in;
    in.userName = txtUserName->text();
    in.password1 = txtPassword1->text();
    in.password2 = txtPassword2->text();
    in.question = cobQuestion->currentText();
    in.answer = txtAnswer->text();
    in.year = CommittedNumber(txtYear);
    in.month = cobMonth->currentText();
    in.day = cobDay->currentText();
    in.email = txtEmail->text();
    in.shopType = cobShopType->currentText();
    in.typedKey = txtKey->text();
    in.checkCode = m_code;
    return in;
}

// The leading :: reaches the free function of the same name; without it the name would find this
// member.
QString frmRegister::CheckRegisterInput() const { return ::CheckRegisterInput(input()); }

void frmRegister::selectUserName()
{
    txtUserName->setFocus();
    txtUserName->selectAll();
}

// Checks in order and stops at the first refusal: input rules, agreement, province and city codes,
// then the text as a whole. The wait panel appears only once nothing is left to refuse.
void frmRegister::cmdRegister_Click()
{
    // From here each way out has to enable the panel again: refuse does so for the checks,
    // registerWithService after the call.
    picRegInfo->setEnabled(false);
    const auto refuse = [this](const QString& message) {
        MsgBox::info(message);
        picRegInfo->setEnabled(true);
    };
    const QString broken = CheckRegisterInput();
    if (!broken.isEmpty())
        return refuse(broken);
    if (!optAgree->isChecked())
        return refuse(RegisterMsg::kNotAgreed);

    RegisterValues values = MakeRegisterValues(input(), optSex[1]->isChecked());
    values.province = cobShe->currentText();
    values.city = cobCity->currentText();
    // The province comes first because the city lookup needs its code. An empty code means that no
    // match was found and gets its own message, while an exception is reported as a failed call.
    try {
        values.provinceCode = ProvinceCode(values.province);
        if (values.provinceCode.isEmpty())
            return refuse(RegisterMsg::kBadProvince);
        values.cityCode = CityCode(values.city, values.provinceCode);
        if (values.cityCode.isEmpty())
            return refuse(RegisterMsg::kBadCity);
    } catch (const std::exception&) {
        return refuse(RegisterMsg::kCallFailed);
    }
    // Set before RegisterText runs, because the text built from these values is the one that is
    // checked and signed.
    values.localIp = GetLocalIP();
    values.volumeSerial = QString::number(GetVolumeSerial(QStringLiteral("c:\\")));

    const QString text = RegisterText(values);
    if (!IsSafeText(text))
        return refuse(RegisterMsg::kNotSafe);
    // The arguments go by position: the values in the order of list(), then the signature, "3" and
    // the version. Name and password hash must stay in front, as registerWithService reads them
    // back by index.
    QStringList args = values.list();
    args << RegisterSignature(text, txtUserName->text()) << QStringLiteral("3") << AppVersion;

    picWaiting->ShowNow();
    registerWithService(args);
}

// Makes the call and restores the window. The read-back answers whether the member now exists: no
// answer leaves it unknown, a refused read means the registration was not made, and a row that was
// read means it was.
void frmRegister::registerWithService(const QStringList& args)
{
    QList<QVariant> callArgs;
    for (const QString& a : args)
        callArgs << a;
    // A member registered with this password can log in with it; the
    // service's own note of the answer is not had again.
    // (The first two values are the name and the password's MD5.)
    const auto readBack = [&args](QString& answer) {
        const MemberReadBack read = ReadMemberRow(args.value(0), args.value(1), QString());
        if (read.result == MemberReadBack::NoAnswer)
            return ChangeFound::NotKnown;
        if (read.result == MemberReadBack::Refused)
            return ChangeFound::NotMade;
        // Puts the row's seventh value between the success mark and "__Area__", so that
        // onRegistered can handle the rebuilt answer like one from the service.
        answer = kRegOk + read.row.value(6) + QStringLiteral("__Area__");
        return ChangeFound::Made;
    };
    const CallOutcome outcome = CallChange(ServiceWsdlUrl(ServiceHost(FixedHost::Account), QStringLiteral("regser001")),
                                           QStringLiteral("Register2"), callArgs, readBack);
    if (!outcome.ok)
        ReportCallFailure(outcome, RegisterMsg::kCallFailed, true);
    // Success and failure both pass here, so a failed call leaves the inputs usable with their
    // contents kept. onRegistered comes last because it may unload the window.
    picWaiting->hide();
    picRegInfo->setEnabled(true);
    if (outcome.ok)
        onRegistered(outcome.answer);
}

// Sorts the answer first. A taken or barred name goes back to the name box, selected for
// overtyping; Error0000 closes the window; the other refusals leave it open as it is. Only Ok goes
// on past the switch.
void frmRegister::onRegistered(const QString& answer)
{
    const RegisterAnswer kind = ClassifyRegisterAnswer(answer);
    const QString typedName = txtUserName->text();
    switch (kind) {
    case RegisterAnswer::Ok:
        break;
    case RegisterAnswer::Unknown:
        ShowNetworkError();
        return;
    case RegisterAnswer::NameTaken:
    case RegisterAnswer::CannotName:
        MsgBox::info(RegisterRefusalMessage(kind, answer, typedName));
        selectUserName();
        return;
    case RegisterAnswer::Error0000:
        MsgBox::info(RegisterRefusalMessage(kind, answer, typedName));
        Unload();
        return;
    default:
        MsgBox::info(RegisterRefusalMessage(kind, answer, typedName));
        return;
    }

    // From here on a step that fails is skipped and the next one runs.
    const QString name = typedName.trimmed();
    // The current user is kept in lower case, while the login box gets the name as typed: " Shop01
    // " gives "shop01" here and "Shop01" there.
    Quietly([&] { CurrentUser = name.toLower(); });
    Quietly([] { CreateAppFolders(); });
    Quietly([&] { MsgBox::info(RegisterSuccessMessage(typedName, txtPassword1->text(), answer)); });
    Quietly([&] {
        if (auto* user = Forms::find<QComboBox>(QStringLiteral("frmLogin"), QStringLiteral("cobUser")))
            user->setEditText(name);
    });
    // Fetched before this window unloads and used again after it. The box belongs to the login
    // window, and both uses test for null in case it was not found.
    QLineEdit* loginPassword = Forms::find<QLineEdit>(QStringLiteral("frmLogin"), QStringLiteral("txtPassword"));
    Quietly([&] {
        if (loginPassword)
            loginPassword->clear();
    });
    Quietly([&] {
        if (auto* save = Forms::find<QCheckBox>(QStringLiteral("frmLogin"), QStringLiteral("cheSavePsw")))
            save->setChecked(false);
    });
    // The focus is set after unloading, so that it goes to the login window once this one has
    // closed.
    Unload();
    if (loginPassword)
        loginPassword->setFocus();
}
