/*
 * Lets the member clear, pick or type a colour for one site field and publishes it. The window
 * talks to its opener through DialogParams: item 0 is the field number, item 1 the colour to
 * apply, item 2 the current colour and item 3 the title. Clearing, picking and typing all end in
 * item 1, which CreateViewColor previews and UpdateWebsiteColor commits against the m_base read at
 * load. After a published commit, regenerate rebuilds the pages that show the field and refreshes
 * the builder's views, if the builder is open.
 */
#include "areadesigner/frm颜色设置.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include "areadesigner/ColourPages.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
#include "site/Footer.h"
#include "site/Publish.h"
#include "site/SiteCommit.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"
#include "store/TextHelpers.h"

namespace {

const QString kBuilder = QStringLiteral("frm网店官网");
const QString kUpdated = QStringLiteral("网站更新成功！");
const QString kFailed = QStringLiteral("抱歉！网站更新失败，请您稍后再试...");
constexpr int kGoodsFrameColourField = 100;

// Reading past the end of the list gives an empty string, so a short parameter list needs no check
// by the callers.
QString item(int i) { return i < DialogParams.size() ? DialogParams[i] : QString(); }
// Pads the list with empty strings until index i exists. With one entry present, setItem(3, v)
// appends three and then overwrites the last, leaving four.
void setItem(int i, const QString& value)
{
    while (DialogParams.size() <= i)
        DialogParams << QString();
    DialogParams[i] = value;
}

// The builder's view `name`, when the builder is open and has it.
void refreshBuilderView(const QString& name)
{
    if (!Forms::isLoaded(kBuilder))
        return;
    if (auto* view = Forms::find<WebView>(kBuilder, name))
        view->refresh();
}

void paintBuilderBox(const QString& name, const QColor& colour)
{
    if (!Forms::isLoaded(kBuilder))
        return;
    if (QWidget* box = Forms::find(kBuilder, name)) {
        QPalette p = box->palette();
        p.setColor(QPalette::Window, colour);
        box->setPalette(p);
        // A plain widget does not paint its palette's Window colour by itself, so without this the
        // new colour would not show.
        box->setAutoFillBackground(true);
    }
}

QLabel* frame(QWidget* parent, const char* name)
{
    auto* f = new QLabel(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Box);
    return f;
}

}  // namespace

frm颜色设置::frm颜色设置() : Form(QStringLiteral("frm颜色设置"))
{
    setWindowTitle(QStringLiteral("颜色设置"));
    setClientSizeTwips(6720, 3780);

    Label1 = new QLabel(QStringLiteral("当前颜色："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 120, 180, 1200, 255);
    txtOldColor = new QLineEdit(this);
    txtOldColor->setObjectName(QStringLiteral("txtOldColor"));
    txtOldColor->setReadOnly(true);
    placeTwips(txtOldColor, 1320, 120, 1560, 300);

    picOldColor = frame(this, "picOldColor");
    placeTwips(picOldColor, 120, 480, 190 * 15, 62 * 15);
    webOldColor = WebView::create(picOldColor, QStringLiteral("webOldColor"));
    // The view is 120 twips larger each way than its 2850 by 930 frame, which clips it. Moved to
    // -30, -30 later, it has its edges outside the frame on all four sides.
    placeTwips(webOldColor, 0, 0, 190 * 15 + 120, 62 * 15 + 120);

    chkDel = new QCheckBox(QStringLiteral("清除当前颜色"), this);
    chkDel->setObjectName(QStringLiteral("chkDel"));
    placeTwips(chkDel, 3120, 480, 2640, 300);
    cmdDel = new QPushButton(QStringLiteral("&D.应用到网站中"), this);
    cmdDel->setObjectName(QStringLiteral("cmdDel"));
    placeTwips(cmdDel, 3120, 960, 2040, 375);
    cmdDel->setEnabled(false);

    cmdSetColor = new QPushButton(QStringLiteral("&S.选择其它颜色"), this);
    cmdSetColor->setObjectName(QStringLiteral("cmdSetColor"));
    placeTwips(cmdSetColor, 120, 1620, 1680, 375);
    txtNewColor = new QLineEdit(this);
    txtNewColor->setObjectName(QStringLiteral("txtNewColor"));
    placeTwips(txtNewColor, 1920, 1650, 1200, 300);
    Label2 = new QLabel(QStringLiteral("<-也可以直接把颜色编码复制到此框中"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 3180, 1680, 3480, 255);

    labColorHint = new QLabel(kNotAColourCode, this);
    labColorHint->setObjectName(QStringLiteral("labColorHint"));
    labColorHint->setWordWrap(true);
    {
        QPalette p = labColorHint->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        labColorHint->setPalette(p);
    }
    placeTwips(labColorHint, 3120, 2010, 3480, 555);
    labColorHint->hide();

    picNewColor = frame(this, "picNewColor");
    placeTwips(picNewColor, 120, 2100, 190 * 15, 62 * 15);
    webNewColor = WebView::create(picNewColor, QStringLiteral("webNewColor"));
    placeTwips(webNewColor, 0, 0, 190 * 15 + 120, 62 * 15 + 120);

    cmdOK = new QPushButton(QStringLiteral("&U.应用到网站中"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 3120, 2580, 2040, 375);
    cmdOK->setEnabled(false);
    cmdQuit = new QPushButton(QStringLiteral("&C.关闭"), this);
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    placeTwips(cmdQuit, 5040, 3240, 1560, 375);

    picNetToService = new WaitPanel(this, "picNetToService");
    picNetToService->label()->setObjectName(QStringLiteral("Label8"));
    placeTwips(picNetToService, 1260, 1260, 4200, 1080);
    picNetToService->hide();

    connect(chkDel, &QCheckBox::clicked, this, [this] { chkDel_Click(); });
    connect(cmdSetColor, &QPushButton::clicked, this, [this] { cmdSetColor_Click(); });
    // textChanged also fires when code sets the text, so a picked colour passes through
    // txtNewColor_Change as well.
    connect(txtNewColor, &QLineEdit::textChanged, this, [this] { txtNewColor_Change(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

void frm颜色设置::Form_Load()
{
    webOldColor->navigate(SitePagePath(QStringLiteral("setpic")));
    webNewColor->navigate(SitePagePath(QStringLiteral("viewcolor")));
    moveTwips(webOldColor, -30, -30);
    txtOldColor->setText(item(2));
    setWindowTitle(item(3));
    // Read again, the current colour is the one the site holds then; the
    // colour the member chose or cleared stays what the window applies.
    m_base = SiteBase::read([this] {
        bool numeric = false;
        const int field = item(0).toInt(&numeric);
        // Without a number in item 0 both colours stay as they are. Otherwise item 1 follows the
        // working version and item 2 the published one, and Form_Load then shows them.
        if (numeric) {
            if (!memberChoseColour())
                setItem(1, SiteField(WorkingVersion, field));
            setItem(2, SiteField(PublishVersion, field));
        }
        Form_Load();
    });
}

// Reads the choice off the controls: a ticked box means cleared, and cmdOK is enabled only by a
// pick or an accepted code. Code that enables cmdOK for another reason would stop a new read from
// updating item 1.
bool frm颜色设置::memberChoseColour() const { return chkDel->isChecked() || cmdOK->isEnabled(); }

void frm颜色设置::chkDel_Click()
{
    if (chkDel->isChecked()) {
        // An empty item 1 stands for no colour; unticking the box puts the current colour from
        // item 2 back.
        setItem(1, QString());
        cmdDel->setEnabled(true);
        txtOldColor->hide();
    } else {
        setItem(1, item(2));
        cmdDel->setEnabled(false);
        txtOldColor->show();
    }
    CreateViewColor(0);
}

void frm颜色设置::cmdSetColor_Click()
{
    // Packs 128 into each of the three colour bytes, 8421504 in all, so the picker is given a mid
    // grey to start from.
    int colour = 128 + 256 * 128 + 65536 * 128;
    // A cancelled picker leaves everything as it was.
    if (!ColorDialog::pick(&colour))
        return;
    setItem(1, ColorToHtml(colour));
    // Setting a different text runs txtNewColor_Change at once. If the box already holds the
    // picked code, Qt sends no textChanged, and the two steps below still enable the button and
    // draw the preview.
    txtNewColor->setText(item(1));
    cmdOK->setEnabled(true);
    CreateViewColor(1);
}

void frm颜色设置::txtNewColor_Change()
{
    // Only a colour code (or nothing) goes into the preview and the site: the
    // value ends up in the style block of every visitor's page.
    const std::optional<QString> code = NormalisedColourCode(txtNewColor->text());
    // A text that is no colour code shows the hint and turns cmdOK off, while item 1 and the
    // preview keep the last accepted value.
    labColorHint->setVisible(!code);
    if (!code) {
        cmdOK->setEnabled(false);
        return;
    }
    setItem(1, *code);
    CreateViewColor(1);
    cmdOK->setEnabled(true);
}

void frm颜色设置::cmdDel_Click()
{
    if (SiteDomainGuard())
        UpdateWebsiteColor();
}

void frm颜色设置::cmdOK_Click()
{
    if (SiteDomainGuard())
        UpdateWebsiteColor();
}

void frm颜色设置::cmdQuit_Click() { Unload(); }

// Draws the colour in item 1 into one of two previews: 0 writes the page behind webOldColor, any
// other value the one behind webNewColor. The page has to be written before the view is refreshed,
// or the view would load the previous colour.
void frm颜色设置::CreateViewColor(int which)
{
    const QString colour = PreviewColour(item(1), item(0), SiteField(WorkingVersion, 331));
    const QString page = BackPageHtml(colour);
    try {
        WriteSitePage(which == 0 ? QStringLiteral("setpic") : QStringLiteral("viewcolor"), page);
    } catch (const FileError&) {
        // The preview keeps its last page; the dialog stays usable.
        return;
    }
    if (which == 0) {
        webOldColor->refresh();
    } else {
        webNewColor->refresh();
        moveTwips(webNewColor, -30, -30);
    }
}

void frm颜色设置::UpdateWebsiteColor()
{
    bool numeric = false;
    const int field = item(0).toInt(&numeric);
    // Item 0 is text from a shared list and becomes a field index, so it must be a whole number
    // from 0 to kSiteFields - 1. An empty item or one like "335x" fails the conversion and stops
    // here.
    if (!numeric || field < 0 || field >= kSiteFields) {
        MsgBox::info(Forms::kUnexpectedError);
        return;
    }
    const QString value = item(1);
    SiteChange change(m_base);
    change.fields = {{field, value}};
    change.everyField = true;
    if (const QString category = SiteValue(GoodsArea, CurrentGoodsType, 0); field == 335 && !category.isEmpty()) {
        // The goods frame colour is kept per category, found by its name when
        // the change goes out; a current category with no record has nowhere
        // to keep it.
        change.changeTables = [category, value] {
            // With three rows r takes 0 and 1, so the last row is not searched, and an empty table
            // gives no pass at all. The first row with the name takes the colour and ends the
            // search.
            for (qsizetype r = 0; r + 1 < GoodsArea.size(); ++r)
                if (GoodsArea[r].value(0) == category) {
                    SetSiteValue(GoodsArea, r, kGoodsFrameColourField, value);
                    return;
                }
        };
    }

    SiteCommitResult commit;
    try {
        commit = CommitSite(change, picNetToService);
    } catch (...) {
        // Whatever the commit throws ends in one message; the window stays open with the chosen
        // colour still in item 1.
        MsgBox::info(Forms::kUnexpectedError);
        return;
    }
    // Told by the commit.
    if (commit.unchanged) {
        Unload();
        return;
    }
    // An empty answer: the commit told why nothing was published.
    if (commit.answer.isEmpty())
        return;
    if (!commit.published()) {
        MsgBox::show(kFailed, MsgBox::Icon::None, QCoreApplication::applicationName());
        return;
    }
    // The pages are rebuilt before success is told, so the builder's views have been refreshed by
    // the time the message appears.
    regenerate(field);
    Unload();
    MsgBox::info(kUpdated);
}

void frm颜色设置::regenerate(int field)
{
    // The site has taken the colour; a page that cannot be written now only
    // leaves its view showing the old one until the next rebuild.
    const auto back = [](const QString& name, const QString& view) {
        // Only a FileError is absorbed, and the view is refreshed either way; any other exception
        // leaves regenerate.
        try {
            CreateBackHtml(name, PublishVersion);
        } catch (const FileError&) {
        }
        refreshBuilderView(view);
    };
    // Fields 333, 334 and 335 each rebuild one background page and its view. Field 331 also
    // reaches the foot page, areas 28 to 32 and two boxes of the builder. Any other field is
    // published with nothing rebuilt.
    switch (field) {
    case 333: back(QStringLiteral("b1"), QStringLiteral("webShopBorder")); break;
    case 334: back(QStringLiteral("b2"), QStringLiteral("webMidBack")); break;
    case 335: back(QStringLiteral("b3"), QStringLiteral("webGoodsBack")); break;
    case 331: {
        back(QStringLiteral("b"), QStringLiteral("webBack"));
        try {
            CreateFootHtml(33, PublishVersion);
        } catch (const FileError&) {
        }
        refreshBuilderView(QStringLiteral("webPage(33)"));
        for (int area = 28; area <= 32; ++area)
            CreateAreaHtml(area, PublishVersion);
        for (int area = 28; area <= 32; ++area)
            refreshBuilderView(QStringLiteral("webPage(%1)").arg(area));
        // HtmlToColor takes the "#" off the text it is given: a copy, so the
        // site's own value stays whole.
        QString colour = SiteField(PublishVersion, 331);
        // No colour paints white. Otherwise red is taken from the lowest byte and blue from the
        // third: 255 gives (255, 0, 0), pure red, and 16711680 gives (0, 0, 255), pure blue.
        const QColor paint = colour.isEmpty() ? QColor(Qt::white) : QColor([&] {
            const qint32 c = HtmlToColor(colour);
            return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }());
        paintBuilderBox(QStringLiteral("picWeb"), paint);
        paintBuilderBox(QStringLiteral("picFrame"), paint);
        break;
    }
    default: break;
    }
}
