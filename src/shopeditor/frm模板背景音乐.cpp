/*
 * Lets the user set a music address and how often it plays, all packed in one list held in
 * DialogArgs item 0. Form_Load keeps that list in m_list and spreads its parts over the controls
 * through MusicDialogShows. cmdOK_Click hands the kept list and the control states to
 * ConfirmMusic, which decides on refusal, warning and change. Only a change is written back and
 * flagged with DialogResult 1, so Form_Load has to run first.
 */
#include "shopeditor/frm模板背景音乐.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/forms/Clipboard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "shopeditor/ElementDialogRules.h"
#include "store/DialogExchange.h"

frm模板背景音乐::frm模板背景音乐() : Form(QStringLiteral("frm模板背景音乐"))
{
    setWindowTitle(QStringLiteral("背景音乐设置"));
    setClientSizeTwips(8250, 2745);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* caption =
        new QLabel(QStringLiteral("请输入音乐的网址：(注：必须来自网络上的音乐，而不是您的电脑硬盘上的音乐。)"), this);
    placeTwips(caption, 120, 90, 8010, 300);
    labHowToGetMusicURL = named(new QLabel(QStringLiteral("如何获取音乐的网址及歌词？<-请点击查看..."), this),
                                "labHowToGetMusicURL");
    labHowToGetMusicURL->setStyleSheet(QStringLiteral("color: #0000FF; text-decoration: underline;"));
    labHowToGetMusicURL->setCursor(Qt::PointingHandCursor);
    placeTwips(labHowToGetMusicURL, 120, 390, 3900, 300);
    Label7 = named(new QLabel(QStringLiteral("例如：http://www.example.com/song.wma"), this), "Label7");
    placeTwips(Label7, 4080, 390, 4050, 300);

    cmdPastMusic = named(new QPushButton(this), "cmdPastMusic");
    cmdPastMusic->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    cmdPastMusic->setToolTip(QStringLiteral("粘贴"));
    placeTwips(cmdPastMusic, 120, 720, 390, 345);
    txtMusicURL = named(new QLineEdit(this), "txtMusicURL");
    placeTwips(txtMusicURL, 570, 727, 7560, 330);
    cmdClear = named(new QPushButton(QStringLiteral("清空"), this), "cmdClear");
    placeTwips(cmdClear, 7350, 1095, 780, 300);
    auto* note =
        new QLabel(QStringLiteral("音乐格式建议选用.wma格式，这种格式的文件小，音质也不错，适合在互联网上被快速打开。"), this);
    note->setWordWrap(true);
    placeTwips(note, 120, 1110, 7110, 480);

    // Both options share this form as parent, so Qt makes them exclusive: checking one unchecks
    // the other.
    optMusic[0] = named(new QRadioButton(QStringLiteral("循环播放"), this), "optMusic(0)");
    placeTwips(optMusic[0], 120, 1710, 1410, 330);
    // The blanks reserve room for cobMusicTimes. Their number must equal the run measured in
    // placeCountInGap, or the list will sit off the gap.
    optMusic[1] = named(new QRadioButton(QStringLiteral("播放       次后停止"), this), "optMusic(1)");
    placeTwips(optMusic[1], 1650, 1710, 2400, 330);
    // Created after the option it overlaps, so it is stacked above it and receives the clicks.
    cobMusicTimes = named(new QComboBox(this), "cobMusicTimes");
    // Entry n sits at index n - 1, so index 0 is a count of 1.
    for (int n = 1; n <= kMusicCounts; ++n)
        cobMusicTimes->addItem(QString::number(n));
    // Needs the option already placed and the list filled, because it reads the option's position,
    // height and font and the list's size hint.
    placeCountInGap();
    chkNull = named(new QCheckBox(QStringLiteral("不播放背景音乐"), this), "chkNull");
    placeTwips(chkNull, 4380, 1710, 2100, 330);

    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定应用到模板中"), this), "cmdOK");
    placeTwips(cmdOK, 4095, 2205, 2340, 420);
    cmdQuit = named(new QPushButton(QStringLiteral("&Q.退 出"), this), "cmdQuit");
    placeTwips(cmdQuit, 6555, 2205, 1575, 420);

    connect(cmdOK, &QPushButton::clicked, this, &frm模板背景音乐::cmdOK_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frm模板背景音乐::cmdQuit_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frm模板背景音乐::cmdClear_Click);
    connect(cmdPastMusic, &QPushButton::clicked, this, &frm模板背景音乐::cmdPastMusic_Click);
    // clicked fires for the user's clicks but not for setChecked, so loading the form does not run
    // optMusic_Click.
    for (int i = 0; i < 2; ++i)
        connect(optMusic[i], &QRadioButton::clicked, this, [this, i] { optMusic_Click(i); });
    setDefaultButton(cmdOK);
    setCancelButton(cmdQuit);
    setFixedSize(size());
    centerOnScreen();
}

void frm模板背景音乐::placeCountInGap()
{
    // The list sits in the blanks of "播放       次后停止", measured in the
    // option's own font so that it covers neither word; a narrow drop-down
    // keeps two digits readable in so small a gap.
    cobMusicTimes->setStyleSheet(
        QStringLiteral("QComboBox { padding: 0px 0px 0px 1px; } QComboBox::drop-down { width: 8px; }"));
    const QFontMetrics fm(optMusic[1]->font());
    QStyleOptionButton opt;
    // Gives the style the option's own rectangle and state. The label rectangle is therefore
    // relative to the option, and its x() and y() are added when the list is placed.
    opt.initFrom(optMusic[1]);
    const QRect label = optMusic[1]->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, optMusic[1]);
    const int gapLeft = label.left() + fm.horizontalAdvance(QStringLiteral("播放"));
    const int gap = fm.horizontalAdvance(QStringLiteral("       "));
    const int height = cobMusicTimes->sizeHint().height();
    // Two digits need about 28 pixels; a narrower gap is overlapped evenly.
    const int width = qMax(gap - 2, 28);
    // The list is centred on the gap. A 40 pixel gap gives width 38 and an offset of 1; a 20 pixel
    // gap gives width 28 and an offset of -4, which overlaps 4 pixels on either side.
    cobMusicTimes->setGeometry(optMusic[1]->x() + gapLeft + (gap - width) / 2,
                               optMusic[1]->y() + (optMusic[1]->height() - height) / 2, width, height);
}

void frm模板背景音乐::Form_Load()
{
    m_list = DialogArgs.value(0);
    const MusicShown shown = MusicDialogShows(m_list);
    // Set apart from the play options, so a stored count and address still show while the music is
    // off.
    chkNull->setChecked(shown.noMusic);
    if (shown.loop) {
        // No count is shown for looping music; optMusic_Click picks one if the user switches over.
        cobMusicTimes->setCurrentIndex(-1);
        optMusic[0]->setChecked(true);
    } else {
        // An exact match is needed, or a stored "1" could be taken for "10".
        int at = cobMusicTimes->findText(shown.count, Qt::MatchExactly);
        if (at < 0) {
            // A stored count the list does not offer is shown as it is, so
            // that confirming without touching it keeps it.
            cobMusicTimes->addItem(shown.count);
            at = cobMusicTimes->count() - 1;
        }
        cobMusicTimes->setCurrentIndex(at);
        optMusic[1]->setChecked(true);
    }
    txtMusicURL->setText(shown.address);
}

void frm模板背景音乐::optMusic_Click(int index)
{
    // A count must be chosen whenever the music stops after some plays.
    if (index == 1 && cobMusicTimes->currentIndex() < 0)
        cobMusicTimes->setCurrentIndex(0);
}

void frm模板背景音乐::cmdOK_Click()
{
    // Looping is read as "option 1 is not checked", so it also holds when neither option is
    // checked.
    const MusicConfirm c = ConfirmMusic(m_list, chkNull->isChecked(), !optMusic[1]->isChecked(),
                                        cobMusicTimes->currentIndex() < 0 ? QString() : cobMusicTimes->currentText(),
                                        txtMusicURL->text());
    // The dialog stays open after a refusal, so the input can be corrected.
    if (c.refusal) {
        MsgBox::show(*c.refusal, MsgBox::Icon::Warning);
        return;
    }
    // A warning only informs: saving and closing go on after it.
    if (c.warning)
        MsgBox::info(*c.warning);
    // Without a change, DialogArgs and DialogResult both keep the values they had.
    if (c.changed) {
        // Assigning item 0 needs a list that has one.
        if (DialogArgs.isEmpty())
            DialogArgs << QString();
        DialogArgs[0] = c.list;
        DialogResult = 1;
    }
    Unload();
}

// Closes without touching DialogArgs or DialogResult, so edits are dropped.
void frm模板背景音乐::cmdQuit_Click() { Unload(); }

void frm模板背景音乐::cmdClear_Click()
{
    txtMusicURL->clear();
    txtMusicURL->setFocus();
}

void frm模板背景音乐::cmdPastMusic_Click()
{
    // Focus moves from the button to the box, so typing can continue there after the paste.
    txtMusicURL->setFocus();
    PasteInto(txtMusicURL, Clipboard::text());
}
