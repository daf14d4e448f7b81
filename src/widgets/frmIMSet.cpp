/*
 * Lets the member edit ten messenger slots, each a description and a code, in a panel that scrolls
 * behind a fixed frame. The member lists ChatNames and ChatCodes hold the truth: loading or
 * opening a file fills them first and the boxes from them, and edits in the boxes write back to
 * them. Checking, saving and confirming read only the lists. Confirming returns them through
 * DialogArgs, names first and codes second, and marks the result only when a text differs.
 */
#include "widgets/frmIMSet.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WheelScroll.h"
#include "platform/forms/XmlFitBoxes.h"
#include "shell/ImCodeSizes.h"
#include "store/DialogExchange.h"
#include "store/ImCodeFilter.h"
#include "store/MemberContext.h"
#include "store/TextHelpers.h"
#include "widgets/PicWidgetModel.h"
#include "widgets/SlotListFit.h"
#include "widgets/WidgetSettingsFiles.h"

namespace {

constexpr int kIMMargin = 120;
constexpr int kIMViewportWidth = 10200;
constexpr int kViewportHeight = 8610;
// Room for all ten slots: 30 twips above the first and ten pitches of 1110 make 11130.
constexpr int kPanelHeight = 11130;
constexpr int kIMScrollWidth = 255;
// The bar's range as the window has always had it, 60 twips past the panel's end.
constexpr int kScrollMax = 2580;
// The third note ends at 930 + 330 = 1260, and a margin of 120 follows.
constexpr int kIMViewportTop = 1380;
// The frame height of 1080 and a gap of 30.
constexpr int kPitch = 1110;
constexpr int kFrameHeight = 1080;

// Ten entries, each followed by "{,}", from a list of at least ten items.
QString tenEntries(const QStringList& items)
{
    // The eleventh item, empty after the last separator, is not written, so a list that was split
    // and padded joins back to exactly ten separators.
    QString text;
    for (int i = 0; i < frmIMSet::kSlots; ++i)
        text += items.value(i) + kEntrySeparator;
    return text;
}

// A split list with an item for every slot and the empty last one.
QStringList padded(QStringList items)
{
    // Eleven items are what a split of ten ended entries gives. The loops and the edit handlers
    // index the lists without a range test, so each list must pass through here before use.
    while (items.size() < frmIMSet::kSlots + 1)
        items.append(QString());
    return items;
}

// A code box shows at least its first line whole: a long code breaks into
// lines that the box scrolls through, instead of a scroll bar across the
// bottom that would cover half of the one line there is room for.
void fitOneLine(QPlainTextEdit* box)
{
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // oneLineHeight counts this margin, so it must be set before the height is worked out.
    box->document()->setDocumentMargin(2);
}

// The height of a box that holds one full line of its font.
int oneLineHeight(const QPlainTextEdit* box)
{
    // Margin and frame count twice, for top and bottom: a line of 16, a margin of 2 and a frame of
    // 1 make 16 + 4 + 2 = 22.
    return box->fontMetrics().lineSpacing() + 2 * int(box->document()->documentMargin()) + 2 * box->frameWidth();
}

// The runtime's multi-line box ends a typed line with CR LF.
QString boxText(const QPlainTextEdit* box)
{
    // The box gives its line ends as a bare LF, so the replacement does not double a CR.
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The length of a box's text as it is stored, each line break as CR LF.
qsizetype storedLength(const QString& text) { return text.size() + text.count(QLatin1Char('\n')); }

}  // namespace

// Builds the window from top to bottom in twips: notes, scrolling slots, more notes, buttons. The
// controls of the slots start without a parent and are put into their group box as the loop loads
// them.
frmIMSet::frmIMSet()
    : Form(QStringLiteral("frmIMSet")),
      fraSetIM(QStringLiteral("fraSetIM"), nullptr),
      txtName(QStringLiteral("txtName"), nullptr),
      txtCode(QStringLiteral("txtCode"), nullptr,
              [](QWidget* parent) -> QPlainTextEdit* {
                  // A paste is held to what a messenger button needs, counted
                  // as the template stores it; a longer code typed or opened
                  // from a file is refused at confirming and saving.
                  auto* box = new XmlFitTextEdit(parent);
                  // The measure adds one for each line break: "ab", a break and "cd" count as 6,
                  // since the break is stored as CR LF.
                  box->setBound(TextBound{.limit = kImCodeLimit, .measure = storedLength, .holdsTyping = false});
                  return box;
              }),
      cmdClearName(QStringLiteral("cmdClearName"), nullptr),
      cmdClearCode(QStringLiteral("cmdClearCode"), nullptr),
      labNote(QStringLiteral("labNote"), this)
{
    setWindowTitle(QStringLiteral("在线聊天工具设置（旺旺、QQ、百度HI等）"));

    static const char* const notesAbove[] = {
        "操作说明：1、在线聊天工具是指旺旺、QQ、百度HI、MSN等提供在线即时交流的软件，在这里您可以把这些聊天工具提供的代码添加进来，以便在模板中显示您的",
        "这些聊天工具，如果模板是用在淘宝网中则设置成旺旺的，用在拍拍网中则设置成QQ代码，用有啊中则设置成百度HI代码。",
        "2、最多可以设置10个聊天工具，如果模板支持的个数小于10个，则按设置的顺序把模板支持的个数显示在中模板中。",
    };
    for (int k = 0; k < 3; ++k) {
        QLabel* l = labNote.load(k);
        l->setText(QString::fromUtf8(notesAbove[k]));
        l->setWordWrap(true);
        static const int tops[] = {90, 570, 930};
        placeTwips(l, kIMMargin, tops[k], kIMViewportWidth, k == 0 ? 480 : 330);
    }

    Picture1 = named(new QFrame(this), "Picture1");
    placeTwips(Picture1, kIMMargin, kIMViewportTop, kIMViewportWidth, kViewportHeight);
    // The panel is taller than Picture1, which clips it as its parent. Scrolling moves the panel
    // and leaves the boxes at fixed places within it.
    PicSetFra = named(new QWidget(Picture1), "PicSetFra");
    placeTwips(PicSetFra, 0, 0, kIMViewportWidth - kIMScrollWidth, kPanelHeight);
    vscSet = new ScrollBar(Picture1, "vscSet");
    placeTwips(vscSet, kIMViewportWidth - kIMScrollWidth, 0, kIMScrollWidth, kViewportHeight);
    // The bar counts in twips, because its value is used directly as the panel's offset.
    vscSet->setMin(0);
    vscSet->setMax(kScrollMax);
    vscSet->setSmallChange(800);
    vscSet->setLargeChange(1000);
    connect(vscSet, &ScrollBar::Change, this, &frmIMSet::vscSet_Change);
    connect(vscSet, &ScrollBar::Scroll, this, &frmIMSet::vscSet_Scroll);
    // The wheel anywhere over the slots scrolls the list, as over its bar.
    new WheelScroll(Picture1, vscSet);

    const int frameWidth = kIMViewportWidth - kIMScrollWidth - 120;
    const int boxLeft = 720;
    // The 600 is the gap of 60 and the clear button of 540 to the right of the code box; the 120
    // is the margin to the frame's edge.
    const int boxWidth = frameWidth - boxLeft - 120 - 600;
    for (int i = 0; i < kSlots; ++i) {
        QGroupBox* fra = fraSetIM.load(i);
        fra->setParent(PicSetFra);
        fra->setTitle(QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 在线聊天工具"));
        placeTwips(fra, 60, 30 + i * kPitch, frameWidth, kFrameHeight);

        auto* nameCaption = new QLabel(QStringLiteral("描述"), fra);
        placeTwips(nameCaption, 120, 270, 540, 300);
        QLineEdit* name = txtName.load(i);
        name->setParent(fra);
        placeTwips(name, boxLeft, 240, 3600, 300);
        auto* hint = new QLabel(QStringLiteral("[注意根据区域大小限制字数]"), fra);
        placeTwips(hint, boxLeft + 3660, 270, 3000, 300);

        auto* codeCaption = new QLabel(QStringLiteral("代码"), fra);
        placeTwips(codeCaption, 120, 600, 540, 300);
        QPlainTextEdit* code = txtCode.load(i);
        code->setParent(fra);
        fitOneLine(code);
        placeTwips(code, boxLeft, 580, boxWidth, 440);
        code->setMinimumHeight(oneLineHeight(code));
        // The placed height gives way to the height of one full line where the font needs more
        // than 440 twips.
        code->resize(code->width(), qMax(code->height(), code->minimumHeight()));

        QPushButton* clearName = cmdClearName.load(i);
        clearName->setParent(fra);
        clearName->setText(QStringLiteral("清 空"));
        placeTwips(clearName, boxLeft + 3660 + 3060, 240, 540, 300);
        QPushButton* clearCode = cmdClearCode.load(i);
        clearCode->setParent(fra);
        clearCode->setText(QStringLiteral("清 空"));
        placeTwips(clearCode, boxLeft + boxWidth + 60, 580, 540, 300);

        // Only the member's edits are stored: a text handed in stays exactly as it was.
        connect(name, &QLineEdit::textEdited, this, [this, i] { txtName_Change(i); });
        // This signal also fires when the program sets the text. Without the flag, filling the
        // boxes would store each code again with its line breaks rewritten, and an untouched text
        // could count as changed.
        connect(code, &QPlainTextEdit::textChanged, this, [this, i] {
            if (!m_filling)
                txtCode_Change(i);
        });
        // Clearing a line edit by code does not send textEdited, so the handler is called by hand.
        // The code box below needs no such call, as its textChanged fires on clearing too.
        connect(clearName, &QPushButton::clicked, this, [this, i] {
            txtName[i]->clear();
            txtName_Change(i);
        });
        connect(clearCode, &QPushButton::clicked, this, [this, i] { txtCode[i]->clear(); });
    }

    const int below = kIMViewportTop + kViewportHeight + kIMMargin;
    static const char* const notesBelow[] = {
        "提示：在线聊天工具设置完成后可点击“保存”按钮把这些设置信息保存成一个文件，以后若使用带有在线",
        "聊天工具设置的的模板时可点击“打开”按钮直接把保存的信息调出来使用，无需重复设置。",
    };
    for (int k = 0; k < 2; ++k) {
        // Labels 0 to 2 are the notes above the slots, so these two take 3 and 4.
        QLabel* l = labNote.load(3 + k);
        l->setText(QString::fromUtf8(notesBelow[k]));
        placeTwips(l, kIMMargin, below + k * 270, kIMViewportWidth, 270);
    }
    // Two note lines of 270 and a gap of 120.
    const int buttonsTop = below + 660;
    cmdSave = named(new QPushButton(QStringLiteral("&S.保存"), this), "cmdSave");
    placeTwips(cmdSave, kIMMargin, buttonsTop, 1200, 450);
    cmdOpen = named(new QPushButton(QStringLiteral("&O.打开"), this), "cmdOpen");
    placeTwips(cmdOpen, kIMMargin + 1320, buttonsTop, 1200, 450);
    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定应用到模板中"), this), "cmdOK");
    // Placed from the right edge: the back button's width, a gap of 120, then this button's own
    // width.
    placeTwips(cmdOK, kIMMargin + kIMViewportWidth - 1320 - 120 - 2520, buttonsTop, 2520, 450);
    cmdBack = named(new QPushButton(QStringLiteral("&B.退 出"), this), "cmdBack");
    placeTwips(cmdBack, kIMMargin + kIMViewportWidth - 1320, buttonsTop, 1320, 450);
    connect(cmdSave, &QPushButton::clicked, this, &frmIMSet::cmdSave_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &frmIMSet::cmdOpen_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmIMSet::cmdOK_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmIMSet::cmdBack_Click);

    setClientSizeTwips(kIMViewportWidth + 2 * kIMMargin, buttonsTop + 450 + kIMMargin);
}

void frmIMSet::Form_Load()
{
    if (SmallScreen)
        maximizeWindow();
    // A list shorter than ten entries opens with the slots it lacks empty.
    ChatNames = padded(SplitText(DialogArgs.value(0), kEntrySeparator));
    // A missing argument reads as an empty text, which padding turns into empty slots.
    ChatCodes = padded(SplitText(DialogArgs.value(1), kEntrySeparator));
    fillBoxes();
}

// The list may shrink until a single slot's pitch is left in view.
void frmIMSet::fitToRoom(QSize room) { FitSlotList(*this, Picture1, vscSet, room, Twips::toPixels(kPitch)); }

void frmIMSet::fillBoxes()
{
    // The flag covers the code boxes; the name boxes report only typed edits. Both lists must be
    // padded before this runs.
    m_filling = true;
    for (int i = 0; i < kSlots; ++i) {
        txtName[i]->setText(ChatNames.at(i));
        // Shows a long description from its start, as setting the text leaves the cursor at the
        // end.
        txtName[i]->setCursorPosition(0);
        txtCode[i]->setPlainText(ChatCodes.at(i));
    }
    m_filling = false;
}

void frmIMSet::txtName_Change(int index) { ChatNames[index] = txtName[index]->text(); }

// Stores the code with CR LF line ends, the form that the length check and the template text work
// on.
void frmIMSet::txtCode_Change(int index) { ChatCodes[index] = boxText(txtCode[index]); }

// A larger value moves the panel further up: at 1110 the second slot stands where the first was.
void frmIMSet::vscSet_Change() { moveTwips(PicSetFra, 0, -vscSet->Value()); }

void frmIMSet::vscSet_Scroll() { moveTwips(PicSetFra, 0, -vscSet->Value()); }

bool frmIMSet::textsAcceptable()
{
    // Goes slot by slot, description before code, and stops at the first fault, so the member sees
    // one message at a time. The length rule applies to codes only, and comes before the search
    // for forbidden marks.
    for (int i = 0; i < kSlots; ++i) {
        for (bool isCode : {false, true}) {
            const QString fault = isCode ? ImCodeLengthFault(ChatCodes.at(i)) : QString();
            if (!fault.isEmpty()) {
                MsgBox::info(QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 在线聊天工具的代码") +
                             fault + QStringLiteral("，请您删减后再试。"));
                return false;
            }
            const QString mark = ForbiddenMark((isCode ? ChatCodes : ChatNames).at(i));
            if (mark.isEmpty())
                continue;
            MsgBox::info(QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 在线聊天工具的") +
                         (isCode ? QStringLiteral("代码") : QStringLiteral("描述")) + QStringLiteral("中不能含有“") +
                         mark + QStringLiteral("”，请您修改后再试。"));
            return false;
        }
    }
    return true;
}

void frmIMSet::cmdOK_Click()
{
    if (!textsAcceptable())
        return;
    // The template's page shows each code as the messenger filter keeps it:
    // the member learns here which links it leaves out, and which codes show
    // larger than a button's box.
    QStringList dropped;
    QStringList filtered;
    for (int i = 0; i < kSlots; ++i) {
        const FilteredImCode code = FilterImCodeTelling(ChatCodes.at(i));
        // Empty slots are added as well, so that an index in this list remains a slot number for
        // the messages below.
        filtered << code.code;
        const QString lines = DroppedAddressLines(code);
        if (!lines.isEmpty())
            dropped << QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 在线聊天工具：\n") + lines;
    }
    QStringList told;
    if (!dropped.isEmpty())
        told << QStringLiteral("这些链接不会放到模板中：\n") + dropped.join(u'\n') + QStringLiteral("\n\n模板中的") +
                    KeptLinksRule();
    // When no sizes come back, the notice about oversized codes is left out and confirming goes
    // on.
    const std::optional<QList<ShownImCode>> shown = ShowImCodes(this, filtered);
    const QString unfit = shown ? UnfitImCodeLines(*shown, [](int i) {
        return QStringLiteral("第 ") + QString::number(i + 1) + QStringLiteral(" 在线聊天工具");
    })
                                : QString();
    if (!unfit.isEmpty())
        told << unfit + QStringLiteral("\n一个在线聊天按钮的代码应在 %1 × %2 像素之内，网站的分店栏中超出的部分看不到，"
                                       "模板中的在线聊天区也会被撑大。")
                            .arg(kImCodeBoxWidth)
                            .arg(kImCodeBoxHeight);
    // This only informs: the window still closes, and the codes handed back are the member's own,
    // not the filtered ones.
    if (!told.isEmpty())
        MsgBox::info(told.join(QStringLiteral("\n\n")));
    // The caller may have passed fewer than two arguments, and both are indexed below.
    while (DialogArgs.size() < 2)
        DialogArgs.append(QString());
    const QString names = tenEntries(ChatNames);
    // The result is set only for a real difference, so confirming untouched slots reports no
    // change. A list that came in with three entries goes back with ten and therefore does count
    // as changed.
    if (names != DialogArgs.at(0)) {
        DialogArgs[0] = names;
        DialogResult = 1;
    }
    const QString codes = tenEntries(ChatCodes);
    if (codes != DialogArgs.at(1)) {
        DialogArgs[1] = codes;
        DialogResult = 1;
    }
    Unload();
}

void frmIMSet::cmdSave_Click()
{
    if (!textsAcceptable())
        return;
    // The order gives the file's fields 1 and 2, which the refusal messages name as description
    // and code. The outcome is not needed here: failures are reported inside, and the window stays
    // open either way.
    SaveSettingsWithBox(SettingsFileKind::IM, {tenEntries(ChatNames), tenEntries(ChatCodes)});
}

void frmIMSet::cmdOpen_Click()
{
    const QString path = ChooseSettingsFile(SettingsFileKind::IM);
    if (path.isEmpty())
        return;
    const std::optional<QStringList> fields = ReadSettingsFile(SettingsFileKind::IM, path);
    // Tested before either list is touched, so a refused file leaves the slots as they were.
    if (!fields) {
        MsgBox::info(kCannotOpenFile);
        return;
    }
    // The reader accepts ten items, one fewer than the lists need, so padding adds the last. Texts
    // from a file get the length and mark checks only on confirming or saving.
    ChatNames = padded(SplitText(fields->at(0), kEntrySeparator));
    ChatCodes = padded(SplitText(fields->at(1), kEntrySeparator));
    fillBoxes();
}
