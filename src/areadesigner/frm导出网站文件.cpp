/*
 * Lays out and runs a dialog with two independent halves. The upper one loads a domain and a
 * filing number from the working version, sends them through PublishFilingInfo together with the
 * site base taken at load, and hands the answer to tellAnswer for the message. The lower one
 * builds a page from a login field, proposes a name from the chosen option and writes a file.
 * Form_Load has to run before the publishing buttons are used, since it fills m_base.
 */
#include "areadesigner/frm导出网站文件.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "areadesigner/MirrorPage.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "site/Publish.h"
#include "site/KeptTyping.h"
#include "site/SiteModel.h"
#include "store/MemberContext.h"

namespace {

const QString kFilingMissing = QStringLiteral("错误：顶级域名或备案号不能为空，请填写完整后再继续...");
const QString kFilingStored = QStringLiteral("网站备案信息提交成功！");
const QString kFilingCleared = QStringLiteral("删除网站备案信息成功！");
const QString kFilingFailed = QStringLiteral("遇到错误,请您稍后再试...");
const QString kMirrorFilter = QStringLiteral("HTML 文件(*.html;*.htm)|*.html;*.htm|所有文件(*.*)|*.*");

// Hands back the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression.
template <class W>
W* mirrorNamed(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

QLabel* mirrorNote(QWidget* parent, const char* name, const QString& text)
{
    auto* label = mirrorNamed(new QLabel(text, parent), name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

// Builds the widgets and their connections; the values come in Form_Load. The option array starts
// with a null parent because its container exists only once Frame2 is built, and is replaced at
// that point.
frm导出网站文件::frm导出网站文件()
    : Form(QStringLiteral("frm导出网站文件")), optFileName(QStringLiteral("optFileName"), nullptr)
{
    setWindowTitle(QStringLiteral("导出网站镜像文件"));
    setClientSizeTwips(8280, 6540);

    Frame1 = mirrorNamed(new QGroupBox(QStringLiteral("网站备案信息设置"), this), "Frame1");
    placeTwips(Frame1, 120, 120, 8040, 2460);
    Label1 = mirrorNamed(new QLabel(QStringLiteral("您的顶级域名："), Frame1), "Label1");
    placeTwips(Label1, 240, 420, 1680, 255);
    txtDomainName = mirrorNamed(new QLineEdit(Frame1), "txtDomainName");
    placeTwips(txtDomainName, 1920, 360, 3000, 315);
    Label3 = mirrorNamed(new QLabel(QStringLiteral("如：myshop.com"), Frame1), "Label3");
    placeTwips(Label3, 5040, 420, 2880, 255);
    Label2 = mirrorNamed(new QLabel(QStringLiteral("顶级域名备案号："), Frame1), "Label2");
    placeTwips(Label2, 240, 840, 1680, 255);
    txtBA = mirrorNamed(new QLineEdit(Frame1), "txtBA");
    placeTwips(txtBA, 1920, 780, 3000, 315);
    Label4 = mirrorNamed(new QLabel(QStringLiteral("如：京ICP备********号"), Frame1), "Label4");
    placeTwips(Label4, 5040, 840, 2880, 255);
    cmdShowBAInfo = mirrorNamed(new QPushButton(QStringLiteral("&B.备案信息显示到我的网站中"), Frame1), "cmdShowBAInfo");
    placeTwips(cmdShowBAInfo, 1920, 1260, 3000, 375);
    cmdDelBAInfo = mirrorNamed(new QPushButton(QStringLiteral("&D.删除备案信息"), Frame1), "cmdDelBAInfo");
    placeTwips(cmdDelBAInfo, 5040, 1260, 1800, 375);
    labBAInfo = mirrorNote(Frame1, "labBAInfo",
                           QStringLiteral("说明：当您的网站通过您自己的顶级域名打开时，请填写该域名及其备案号并显示到网站中，"
                                          "它们将出现在您网站每一页的底部。"));
    placeTwips(labBAInfo, 240, 1800, 7560, 600);

    Frame2 = mirrorNamed(new QGroupBox(QStringLiteral("网站镜像文件"), this), "Frame2");
    placeTwips(Frame2, 120, 2700, 8040, 3180);
    labMirrorInfo = mirrorNote(Frame2, "labMirrorInfo",
                               QStringLiteral("说明：把导出的镜像网站文件上传到您的顶级域名所在网络空间的根目录中，"
                                              "访问您的顶级域名时就会显示您在本站的网站。网站仍保存在本站，"
                                              "以后修改网站后无需再次导出。"));
    placeTwips(labMirrorInfo, 240, 300, 7560, 900);
    Label5 = mirrorNote(Frame2, "Label5",
                        QStringLiteral("导出的镜像网站文件名(取决于您的顶级域名设置的默认文件名[可咨询您购买网络空间的服务商获取])："));
    placeTwips(Label5, 240, 1260, 7560, 540);
    // The options share one parent so that choosing one clears the others.
    auto* options = mirrorNamed(new QWidget(Frame2), "picFileName");
    placeTwips(options, 240, 1860, 7560, 660);
    optFileName = ControlArray<QRadioButton>(QStringLiteral("optFileName"), options);
    const QStringList captions = MirrorFileOptions();
    // One left edge per caption: the loop runs over captions, so a longer list from
    // MirrorFileOptions needs a further entry here.
    const int lefts[] = {0, 1560, 3120, 4680, 0};
    for (int i = 0; i < captions.size(); ++i) {
        QRadioButton* option = optFileName.load(i);
        option->setText(captions[i]);
        // From kOtherMirrorName on, an option drops to the second row. Its top within Frame2 is
        // 1860 + 360 = 2220, about level with txtOtherName at 2190, so these positions have to
        // move together.
        placeTwips(option, lefts[i], i < kOtherMirrorName ? 0 : 360, 1500, 300);
    }
    txtOtherName = mirrorNamed(new QLineEdit(Frame2), "txtOtherName");
    placeTwips(txtOtherName, 1800, 2190, 2400, 315);
    cmdSaveMirroFile = mirrorNamed(new QPushButton(QStringLiteral("&S.导出网站镜像文件"), Frame2), "cmdSaveMirroFile");
    placeTwips(cmdSaveMirroFile, 4680, 2640, 2640, 375);

    cmdQuti = mirrorNamed(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuti");
    placeTwips(cmdQuti, 6600, 6000, 1560, 375);

    picNetToService = new WaitPanel(this, "picNetToService");
    placeTwips(picNetToService, 2040, 2400, 4200, 1080);
    picNetToService->hide();

    connect(cmdShowBAInfo, &QPushButton::clicked, this, [this] { cmdShowBAInfo_Click(); });
    connect(cmdDelBAInfo, &QPushButton::clicked, this, [this] { cmdDelBAInfo_Click(); });
    connect(cmdSaveMirroFile, &QPushButton::clicked, this, [this] { cmdSaveMirroFile_Click(); });
    connect(cmdQuti, &QPushButton::clicked, this, [this] { cmdQuti_Click(); });
}

void frm导出网站文件::Form_Load()
{
    txtDomainName->setText(SiteField(WorkingVersion, 336));
    txtBA->setText(SiteField(WorkingVersion, 337));
    optFileName[0]->setChecked(true);
    // Form_Load is itself passed on as the load step, so whatever is added to this method must
    // bear being run again; each run also takes a new m_base.
    m_base = ReadKeepingTyping(this, {.load = [this] { Form_Load(); }});
}

void frm导出网站文件::cmdShowBAInfo_Click()
{
    // The filtered text goes back into the boxes, so the member sees what was left of the entry.
    // The trimmed copies are what is checked and published: a box holding only spaces is refused
    // like an empty one.
    txtDomainName->setText(FilingFilter(txtDomainName->text()));
    txtBA->setText(FilingFilter(txtBA->text()));
    const QString domain = txtDomainName->text().trimmed();
    const QString filing = txtBA->text().trimmed();
    if (domain.isEmpty() || filing.isEmpty()) {
        MsgBox::info(kFilingMissing);
        return;
    }
    tellAnswer(PublishFilingInfo(domain, filing, picNetToService, m_base), kFilingStored);
}

void frm导出网站文件::cmdDelBAInfo_Click()
{
    // Two empty strings stand for clearing, which is why the other button has to refuse empty
    // input before it publishes.
    tellAnswer(PublishFilingInfo(QString(), QString(), picNetToService, m_base), kFilingCleared);
}

// Only the exact text OK_0001 counts as accepted. Any other answer, an empty one included, goes to
// TellNotPublished with the general failure text beside it.
void frm导出网站文件::tellAnswer(const QString& answer, const QString& accepted)
{
    if (answer == QLatin1String("OK_0001"))
        MsgBox::info(accepted);
    else
        TellNotPublished(answer, kFilingFailed);
}

// Gives the index of the first checked option. The null test passes over an index with no button,
// and with nothing checked the result is 0, the option Form_Load selects.
int frm导出网站文件::selectedOption() const
{
    for (int i = 0; i <= kOtherMirrorName; ++i)
        if (optFileName[i] && optFileName[i]->isChecked())
            return i;
    return 0;
}

void frm导出网站文件::cmdSaveMirroFile_Click()
{
    const QString page = MirrorPageHtml(LoginField(12));
    FileDialog::Request request(QStringLiteral("导出网站镜像文件"), kMirrorFilter, QString(),
                                ProposedMirrorName(selectedOption(), txtOtherName->text()));
    request.kind = FileDialog::Request::Save;
    const QString path = FileDialog::getSaveFileName(request);
    // An empty path ends the export without a message; after that only a failed write is reported.
    if (path.isEmpty())
        return;
    if (!WriteMirrorPage(path, page))
        MsgBox::info(Forms::kUnexpectedError);
}

void frm导出网站文件::cmdQuti_Click() { Unload(); }
