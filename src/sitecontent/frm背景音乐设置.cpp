/*
 * Lets the member choose background music, player look and scrolling lyrics, previews them in an
 * embedded page and publishes them. The state lives in the shared list DialogParams: Form_Load
 * fills the controls from it, some handlers write single items directly, and cmdView_Click
 * collects the remaining controls before the preview page is rebuilt. Changes to the options go
 * through settingChanged, while m_loaded keeps a half-filled form from being collected.
 * cmdOK_Click checks the input, collects once more and publishes against m_base, which Form_Load
 * obtains at its end.
 */
#include "sitecontent/frm背景音乐设置.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRadioButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include "platform/forms/Clipboard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/TipPanel.h"
#include "platform/forms/WaitPanel.h"
#include "platform/forms/XmlFitBoxes.h"
#include "platform/web/WebView.h"
#include "shell/ShellPages.h"
#include "site/MusicArea.h"
#include "site/KeptTyping.h"
#include "site/Publish.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "sitecontent/MusicPreview.h"
#include "sitecontent/MusicPublish.h"
#include "sitecontent/MusicSettings.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/Settings.h"
#include "store/TextHelpers.h"

namespace {

// The list is padded with empty strings first, so an index below kMusicItemCount is valid even
// when the list arrives short. The reference points into DialogParams itself and must not be kept
// across a change of the list.
QString& musicItem(int i)
{
    while (DialogParams.size() < kMusicItemCount)
        DialogParams << QString();
    return DialogParams[i];
}

// Returns the control with its own type, so creation, naming and assignment fit in one expression.
template <typename T>
T* musicControl(T* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

void paintMusicSwatch(QLabel* swatch, const QString& html)
{
    // The colour value holds red in its lowest byte, then green, then blue: 16576 is 192 + 256 *
    // 64 and gives rgb(192,64,0).
    const qint32 c = HtmlToColor(QString(html));
    swatch->setStyleSheet(QStringLiteral("background: rgb(%1,%2,%3);").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}

// The view has no background-sound element and no player plugin, so the
// music is started by an audio element added after the page has loaded; the
// page file stays as the site publishes it.
// The pane's sound. The engine has no plug-in for the page's player bar (an
// embedded audio/mpeg object) and would show a grey box in its place: the
// bar becomes the engine's own audio control of the same size, which plays
// the music when the member presses it, or at once while "试听" is ticked.
// Without a bar the sound plays unseen.
QString musicPlayScript(const QString& address, const QString& playCount, bool play)
{
    // A JSON document needs an array or object at its top, so the address is wrapped in an array
    // and the script takes element 0. The JSON quoting escapes quotes and backslashes, so the
    // address cannot end the script's string early.
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact));
    bool ok = false;
    const int count = playCount.toInt(&ok);
    // A missing, zero or non-numeric count becomes -1, which the script's ended handler takes as
    // repeating for ever. With 3, the handler counts down to 2 and 1, replaying each time, and
    // stops at 0, so the music is heard three times.
    const QString plays = ok && count > 0 ? QString::number(count) : QStringLiteral("-1");
    return QStringLiteral("(function(){var a=document.createElement('audio');a.src=") + quoted +
           QStringLiteral("[0];var n=") + plays +
           QStringLiteral(";a.onended=function(){if(n<0||--n>0){a.currentTime=0;a.play();}};"
                          "var bar=document.querySelector('embed[type=\"audio/mpeg\"]');"
                          "if(bar){a.controls=true;a.style.width=(bar.getAttribute('width')||280)+'px';"
                          "a.style.height=(bar.getAttribute('height')||42)+'px';a.style.display='block';"
                          "bar.parentNode.replaceChild(a,bar);}else{document.body.appendChild(a);}") +
           (play ? QStringLiteral("var p=a.play();if(p&&p.catch)p.catch(function(){});") : QString()) +
           QStringLiteral("})();");
}

// The value is encoded as UTF-8 percent sequences, so a character such as & becomes %26 and cannot
// start a new query parameter.
QString musicEncoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace

frm背景音乐设置::frm背景音乐设置() : Form(QStringLiteral("frm背景音乐设置"))
{
    setWindowTitle(QStringLiteral("背景音乐设置"));
    setClientSizeTwips(9585, 8520);

    auto* label6 = musicControl(
        new QLabel(QStringLiteral("请输入音乐的网址：(注：必须来自网络上的音乐，而不是您的电脑硬盘上的音乐。)"), this), "Label6");
    placeTwips(label6, 120, 120, 7200, 255);
    auto* label7 = musicControl(new QLabel(QStringLiteral("例如：http://music.example.com/music/song.wma"), this), "Label7");
    placeTwips(label7, 120, 390, 5400, 255);
    txtMusicURL = musicControl(new QLineEdit(this), "txtMusicURL");
    placeTwips(txtMusicURL, 120, 660, 6000, 300);
    cmdPastMusic = musicControl(new QPushButton(QStringLiteral("粘贴"), this), "cmdPastMusic");
    placeTwips(cmdPastMusic, 6180, 645, 700, 330);
    cmdClear = musicControl(new QPushButton(QStringLiteral("清空"), this), "cmdClear");
    placeTwips(cmdClear, 6930, 645, 700, 330);
    labHowToGetMusicURL = musicControl(new ClickLabel(QStringLiteral("如何获取音乐的网址及歌词？<-请点击查看..."), this),
                                       "labHowToGetMusicURL");
    labHowToGetMusicURL->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    labHowToGetMusicURL->setCursor(Qt::PointingHandCursor);
    placeTwips(labHowToGetMusicURL, 120, 1020, 4200, 255);
    chkNull = musicControl(new QCheckBox(QStringLiteral("取消背景音乐"), this), "chkNull");
    placeTwips(chkNull, 7800, 660, 1700, 300);

    optMusic[0] = musicControl(new QRadioButton(QStringLiteral("循环播放"), this), "optMusic_0");
    placeTwips(optMusic[0], 120, 1380, 1300, 300);
    // Defaults are set before any signal is connected, so they run none of the handlers.
    optMusic[0]->setChecked(true);
    optMusic[1] = musicControl(new QRadioButton(QStringLiteral("播放       次后停止"), this), "optMusic_1");
    placeTwips(optMusic[1], 1560, 1380, 2200, 300);
    cobMusicTimes = musicControl(new QComboBox(this), "cobMusicTimes");
    cobMusicTimes->addItems(MusicTimesEntries());
    // The list sits in the blanks of "播放       次后停止", measured in the
    // option's own font so that it covers neither word.
    cobMusicTimes->setStyleSheet(
        QStringLiteral("QComboBox { padding: 0px 0px 0px 1px; } QComboBox::drop-down { width: 8px; }"));
    {
        // With a gap of 42 pixels the list is 40 wide and starts 1 pixel in; with a gap of 20 it
        // keeps its minimum of 28 and reaches 4 pixels over each side.
        const QFontMetrics fm(optMusic[1]->font());
        QStyleOptionButton opt;
        opt.initFrom(optMusic[1]);
        const QRect label = optMusic[1]->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, optMusic[1]);
        const int gapLeft = label.left() + fm.horizontalAdvance(QStringLiteral("播放"));
        const int gap = fm.horizontalAdvance(QStringLiteral("       "));
        const int height = cobMusicTimes->sizeHint().height();
        const int width = qMax(gap - 2, 28);
        // The list is a sibling of the option, not its child, so the option's own position is
        // added. For the same reason chkNull_Click has to hide it separately.
        cobMusicTimes->setGeometry(optMusic[1]->x() + gapLeft + (gap - width) / 2,
                                   optMusic[1]->y() + (optMusic[1]->height() - height) / 2, width, height);
    }

    auto* frame1 = musicControl(new QLabel(this), "Frame1");
    frame1->setFrameShape(QFrame::Box);
    placeTwips(frame1, 4200, 1320, 5280, 1200);
    auto* frameCaption = musicControl(new QLabel(QStringLiteral("播放器设置"), this), "Frame1Caption");
    placeTwips(frameCaption, 4320, 1230, 1100, 220);
    labShow = musicControl(new QLabel(this), "labShow");
    labHide = musicControl(new QLabel(this), "labHide");
    // Both squares and both marks below start hidden; showPlayerMarks decides which pair is seen.
    for (QLabel* square : {labShow, labHide}) {
        square->setStyleSheet(QStringLiteral("background: #FF80C0;"));
        square->hide();
    }
    placeTwips(labShow, 4320, 1560, 180, 180);
    placeTwips(labHide, 4320, 1920, 180, 180);
    optShowPlayer = musicControl(new QRadioButton(QStringLiteral("显示播放器"), this), "optShowPlayer");
    placeTwips(optShowPlayer, 4560, 1500, 1400, 300);
    optHidePlayer = musicControl(new QRadioButton(QStringLiteral("隐藏播放器"), this), "optHidePlayer");
    placeTwips(optHidePlayer, 4560, 1860, 1400, 300);
    optHidePlayer->setChecked(true);
    // The play count and the player are two separate choices.
    auto* countGroup = new QButtonGroup(this);
    // Radio buttons with one parent exclude each other by default, so without the two groups
    // choosing a player option would clear the choice of play count.
    countGroup->addButton(optMusic[0]);
    countGroup->addButton(optMusic[1]);
    auto* playerGroup = new QButtonGroup(this);
    playerGroup->addButton(optShowPlayer);
    playerGroup->addButton(optHidePlayer);
    labNowSetShow = musicControl(new QLabel(QStringLiteral("<-当前设置"), this), "labNowSetShow");
    labNowSetHide = musicControl(new QLabel(QStringLiteral("<-当前设置"), this), "labNowSetHide");
    for (QLabel* mark : {labNowSetShow, labNowSetHide}) {
        mark->setStyleSheet(QStringLiteral("color: red;"));
        mark->hide();
    }
    placeTwips(labNowSetShow, 5980, 1530, 1000, 255);
    placeTwips(labNowSetHide, 5980, 1890, 1000, 255);
    auto* label2 = musicControl(new QLabel(QStringLiteral("透明度"), this), "Label2");
    placeTwips(label2, 7080, 1560, 700, 255);
    cobTM = musicControl(new QComboBox(this), "cobTM");
    cobTM->addItems(OpacityEntries());
    placeTwips(cobTM, 7800, 1515, 1500, 330);
    auto* label3 = musicControl(new QLabel(QStringLiteral("雾化方式"), this), "Label3");
    placeTwips(label3, 7080, 1950, 800, 255);
    cobWH = musicControl(new QComboBox(this), "cobWH");
    cobWH->addItems(FadeStyleEntries());
    placeTwips(cobWH, 7800, 1905, 1500, 330);

    auto* label4 = musicControl(new QLabel(QStringLiteral("歌词："), this), "Label4");
    placeTwips(label4, 120, 2640, 700, 255);
    auto* lyrics = musicControl(new XmlFitTextEdit(this), "txtLyrics");
    // Typing past the limit is let be (the counter shows it and apply refuses
    // it); a paste is held to it at once.
    lyrics->setBound(TextBound{.limit = kLyricsByteLimit, .measure = LyricsByteCount, .unit = QStringLiteral("字节"),
                               .holdsTyping = false});
    // The bound is set through the derived type above; from here on the form uses the box as an
    // ordinary text edit.
    txtLyrics = lyrics;
    placeTwips(txtLyrics, 120, 2910, 4500, 2790);
    cmdPastLyrics = musicControl(new QPushButton(QStringLiteral("粘贴"), this), "cmdPastLyrics");
    placeTwips(cmdPastLyrics, 900, 2595, 700, 300);
    labCodeNum = musicControl(new QLabel(QStringLiteral("[歌词代码最多3000字节,当前0字节]"), this), "labCodeNum");
    placeTwips(labCodeNum, 1650, 2640, 3120, 255);
    chkShowLyrics = musicControl(new QCheckBox(QStringLiteral("不显示歌词"), this), "chkShowLyrics");
    placeTwips(chkShowLyrics, 120, 5760, 1500, 300);
    chkAddGC = musicControl(new QCheckBox(QStringLiteral("在第一行插入“<移入鼠标可暂停歌词>”的提示。"), this), "chkAddGC");
    chkAddGC->setChecked(true);
    placeTwips(chkAddGC, 120, 6030, 4500, 300);

    auto* label11 = musicControl(new QLabel(QStringLiteral("艺术字"), this), "Label1_11");
    placeTwips(label11, 4800, 2640, 800, 255);
    cobTX1 = musicControl(new QComboBox(this), "cobTX1");
    cobTX1->addItems(ArtTextEntries());
    placeTwips(cobTX1, 5640, 2595, 1200, 330);
    auto* lab0 = musicControl(new QLabel(QStringLiteral("歌词跳行间隔"), this), "Lab_0");
    placeTwips(lab0, 4800, 3030, 1200, 255);
    cobRow = musicControl(new QComboBox(this), "cobRow");
    cobRow->addItems(IntervalEntries());
    placeTwips(cobRow, 6000, 2985, 1000, 330);
    auto* lab1 = musicControl(new QLabel(QStringLiteral("字形"), this), "Lab_1");
    placeTwips(lab1, 7200, 3030, 500, 255);
    cobFontType = musicControl(new QComboBox(this), "cobFontType");
    cobFontType->addItems(FontTypeEntries());
    placeTwips(cobFontType, 7700, 2985, 1100, 330);
    cmdSetFontColor = musicControl(new QPushButton(QStringLiteral("字体颜色"), this), "cmdSetFontColor");
    placeTwips(cmdSetFontColor, 4800, 3420, 1100, 330);
    labFontColor = musicControl(new QLabel(this), "labFontColor");
    labFontColor->setFrameShape(QFrame::Box);
    placeTwips(labFontColor, 5960, 3450, 400, 270);
    cmdSetFontBackColor = musicControl(new QPushButton(QStringLiteral("字体背景色"), this), "cmdSetFontBackColor");
    placeTwips(cmdSetFontBackColor, 6600, 3420, 1300, 330);
    labFontBackColor = musicControl(new QLabel(this), "labFontBackColor");
    labFontBackColor->setFrameShape(QFrame::Box);
    labFontBackColor->hide();
    placeTwips(labFontBackColor, 7960, 3450, 400, 270);
    chkFontBackColor = musicControl(new QCheckBox(QStringLiteral("无"), this), "chkFontBackColor");
    chkFontBackColor->setChecked(true);
    placeTwips(chkFontBackColor, 8440, 3435, 700, 300);
    // This hidden label is storage, not display: it remembers the last background colour, so that
    // one is still known while the item itself is empty.
    labSetPic4 = HiddenLabel(this, "labSetPic4");
    auto* note = musicControl(new QLabel(QStringLiteral("注：显示的歌词将会替换4区的文字信息"), this), "Label1_0");
    placeTwips(note, 4800, 3840, 4000, 255);

    picView = musicControl(new QLabel(this), "picView");
    picView->setFixedSize(280, 210);
    // The view is 4 pixels larger than its 280 by 210 frame, and Form_Load moves it up and left by
    // 30 twips, or 2 pixels at 15 twips each, so 2 pixels are clipped at every edge.
    moveTwips(picView, 4800, 4140);
    webView = WebView::create(picView, QStringLiteral("webView"));
    webView->setSilent(true);
    // The preview is a local page, but the music it plays comes from a network address.
    webView->setLocalPageMayLoadRemote(true);
    webView->resize(280 + 4, 210 + 4);
    chkTest = musicControl(new QCheckBox(QStringLiteral("试听"), this), "chkTest");
    chkTest->setChecked(true);
    placeTwips(chkTest, 120, 6360, 800, 300);
    cmdView = musicControl(new QPushButton(QStringLiteral("&V.预览->"), this), "cmdView");
    placeTwips(cmdView, 1000, 6330, 1200, 330);

    auto* label10 = musicControl(new QLabel(QStringLiteral("说明"), this), "Label10");
    placeTwips(label10, 120, 7350, 600, 255);
    const char* noteNames[] = {"Label11", "Label5", "Label8", "Label9"};
    const QString notes[] = {
        QStringLiteral("1、在浏览网站时把鼠标移入歌词区可暂停歌词跳行，这样可避免因跳行过快而与音乐不同步的现象。"),
        QStringLiteral("2、音乐文件的格式最好是选用.wma的格式，这种格式的文件小，音质也不错，适合在互联网上被快速打开。"),
        QStringLiteral("3、音乐第一次在您的电脑中播放时需等待十几至几十秒左右的时间才能听到声音（视文件大小及网速而定）。"),
        QStringLiteral("第二次播放可伴随网页的打开即时播放（因为已经加载到电脑中了）。")};
    for (int i = 0; i < 4; ++i) {
        auto* l = musicControl(new QLabel(notes[i], this), noteNames[i]);
        // The fourth entry continues the third note, so it is indented instead of numbered. Its
        // top is 7620 + 3 * 225 = 8295, and with its height of 225 it ends exactly at the client
        // height of 8520.
        placeTwips(l, i == 3 ? 420 : 120, 7620 + i * 225, 9300, 225);
    }

    cmdOK = musicControl(new QPushButton(QStringLiteral("&U.应用到网站中"), this), "cmdOK");
    placeTwips(cmdOK, 120, 6780, 2000, 375);
    cmdCloseSound = musicControl(new QPushButton(QStringLiteral("&C.关 闭"), this), "cmdCloseSound");
    placeTwips(cmdCloseSound, 2300, 6780, 1500, 375);

    picNetToService = new WaitPanel(this, "picNetToService", QStringLiteral("正在提交数据，请您稍候..."));
    // The panel is created after the controls it overlaps, so it is stacked above them when shown.
    placeTwips(picNetToService, 2700, 3600, 4200, 1080);
    picNetToService->hide();

    TipPanel::Look look;
    look.closePicture = TipPanel::CrossPicture();
    // The panel is handed the functions that read and write user settings, the same store from
    // which Form_Load reads whether the tip is due.
    picOpeMsg = new TipPanel(this, GetUserSetting, SetUserSetting, look);
    picOpeMsg->setObjectName(QStringLiteral("picOpeMsg"));
    picOpeMsg->setStyleSheet(QStringLiteral("TipPanel { background: #FFFFE1; }"));
    resizeTwips(picOpeMsg, 5400, 1740);
    picOpeMsg->hide();

    // The script needs the finished page, because it looks for the player bar and adds to the
    // body. It takes the address from item 9 and the play count from item 0 as they are at that
    // moment, and is not run when there is neither sound to play nor a bar to replace.
    connect(webView, &WebView::navigationComplete, this, [this] {
        if (!m_loaded)
            return;
        const bool play = MusicPreviewPlaysSound(DialogParams, chkTest->isChecked());
        if (play || MusicPreviewShowsPlayer(DialogParams))
            webView->evaluate(musicPlayScript(DialogParams[9], DialogParams[0], play));
    });
    connect(chkNull, &QCheckBox::toggled, this, [this] { chkNull_Click(); });
    // Switching the pair emits toggled for both buttons; only the one being turned on may act, or
    // each switch would be handled twice.
    connect(optShowPlayer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optShowPlayer_Click();
    });
    connect(optHidePlayer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optHidePlayer_Click();
    });
    connect(optMusic[0], &QRadioButton::clicked, this, [this] { settingChanged(); });
    connect(optMusic[1], &QRadioButton::clicked, this, [this] { settingChanged(); });
    connect(cobMusicTimes, &QComboBox::activated, this, [this] { settingChanged(); });
    // The lists use activated, which is emitted only for a choice by the user. Setting an index in
    // Form_Load therefore does not run cobTM_Click, which would switch the player to shown.
    connect(cobTM, &QComboBox::activated, this, [this] { cobTM_Click(); });
    connect(cobWH, &QComboBox::activated, this, [this] { cobWH_Click(); });
    connect(cobRow, &QComboBox::activated, this, [this] { settingChanged(); });
    connect(chkShowLyrics, &QCheckBox::toggled, this, [this] { settingChanged(); });
    connect(chkAddGC, &QCheckBox::toggled, this, [this] { settingChanged(); });
    connect(cobFontType, &QComboBox::activated, this, [this] { cobFontType_Click(); });
    connect(cobTX1, &QComboBox::activated, this, [this] { cobTX1_Click(); });
    connect(cmdSetFontColor, &QPushButton::clicked, this, [this] { cmdSetFontColor_Click(); });
    connect(cmdSetFontBackColor, &QPushButton::clicked, this, [this] { cmdSetFontBackColor_Click(); });
    connect(chkFontBackColor, &QCheckBox::toggled, this, [this] { chkFontBackColor_Click(); });
    connect(txtMusicURL, &QLineEdit::textChanged, this, [this] { txtMusicURL_Change(); });
    connect(txtLyrics, &QPlainTextEdit::textChanged, this, [this] { txtLyrics_Change(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { txtMusicURL->clear(); });
    connect(cmdPastMusic, &QPushButton::clicked, this, [this] {
        txtMusicURL->setFocus();
        PasteInto(txtMusicURL, Clipboard::text());
    });
    connect(cmdPastLyrics, &QPushButton::clicked, this, [this] {
        txtLyrics->setFocus();
        PasteInto(txtLyrics, Clipboard::text());
    });
    connect(labHowToGetMusicURL, &ClickLabel::clicked, this, [this] { labHowToGetMusicURL_Click(); });
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCloseSound, &QPushButton::clicked, this, [this] { cmdCloseSound_Click(); });
}

void frm背景音乐设置::Form_Load()
{
    // While this is false cmdView_Click returns at once. Otherwise the first control set below
    // would cause the others, still unfilled, to be collected over the stored items.
    m_loaded = false;
    // All values are taken out before a control is touched, because handlers such as
    // txtMusicURL_Change write to DialogParams while the form is being filled.
    const MusicControlState s = LoadMusicControls(DialogParams, GetUserSetting(kMusicTipSetting));
    txtMusicURL->setText(s.address);
    cobMusicTimes->setCurrentIndex(0);
    if (s.loop) {
        optMusic[0]->setChecked(true);
    } else {
        // A count added by an earlier load is found here, so loading again does not add it twice.
        int at = cobMusicTimes->findText(s.playCount, Qt::MatchExactly);
        if (at < 0) {
            // A stored count the list does not offer is shown as it is, so
            // that applying without touching it keeps it.
            cobMusicTimes->addItem(s.playCount);
            at = cobMusicTimes->count() - 1;
        }
        cobMusicTimes->setCurrentIndex(at);
        optMusic[1]->setChecked(true);
    }
    chkNull->setChecked(s.noMusic);
    // Called directly because setChecked emits nothing when the state does not change, and the
    // fields must match the box in either case.
    chkNull_Click();
    if (s.showTip) {
        picOpeMsg->showTip(kMusicTipSetting, kMusicTipText);
        moveTwips(picOpeMsg, 810, 1875);
        picOpeMsg->raise();
    }
    txtLyrics->setPlainText(s.lyrics);
    labCodeNum->setText(s.counter);
    // A negative index means the stored value has no entry in the list; the list then keeps its
    // present selection.
    if (s.intervalIndex >= 0)
        cobRow->setCurrentIndex(s.intervalIndex);
    if (s.fontTypeIndex >= 0)
        cobFontType->setCurrentIndex(s.fontTypeIndex);
    paintMusicSwatch(labFontColor, s.fontColour);
    labFontColor->show();
    labSetPic4->setText(s.rememberedBackColour);
    if (s.backColourShown) {
        paintMusicSwatch(labFontBackColor, s.rememberedBackColour);
        labFontBackColor->show();
    }
    // Signals are held back because chkFontBackColor_Click would pass the stored background colour
    // through SetNoBackColour although the member changed nothing.
    chkFontBackColor->blockSignals(true);
    chkFontBackColor->setChecked(s.noBackColour);
    chkFontBackColor->blockSignals(false);
    chkShowLyrics->setChecked(s.hideLyrics);
    chkAddGC->setChecked(s.addHint);
    const int opacity = cobTM->findText(s.opacity, Qt::MatchExactly);
    if (opacity >= 0)
        cobTM->setCurrentIndex(opacity);
    cobWH->setCurrentIndex(s.fadeIndex);
    if (s.artTextIndex >= 0)
        cobTX1->setCurrentIndex(s.artTextIndex);
    if (s.hidePlayer)
        optHidePlayer->setChecked(true);
    else
        optShowPlayer->setChecked(true);
    // An option that was already checked emits no signal, so the marks are set here for both
    // outcomes.
    showPlayerMarks(!s.hidePlayer);

    webView->navigate(SitePagePath(QStringLiteral("setpic")));
    moveTwips(webView, -30, -30);
    // From here on changes are collected and previewed.
    m_loaded = true;
    // Read again, the settings come from the site as it is then.
    // The colours picked live in the items alone: they are kept with them.
    TypedRows rows;
    // Reloading replaces the whole list and runs Form_Load again, which also renews m_base, so a
    // later publish is measured against the newly read settings.
    rows.load = [this] {
        DialogParams = MusicDialogItems();
        Form_Load();
    };
    rows.readChoices = [] {
        QMap<QString, QString> choices;
        AddItemChoices(choices, QStringLiteral("item"), DialogParams);
        return choices;
    };
    // The items come first, since the swatches are painted from them. An empty item 4 means no
    // background colour, so that swatch is left unpainted. The closing cmdView_Click brings the
    // preview in line with the restored choices.
    rows.showChoices = [this](const QMap<QString, QString>& items) {
        PutItemChoices(DialogParams, QStringLiteral("item"), items);
        paintMusicSwatch(labFontColor, musicItem(3));
        if (!musicItem(4).isEmpty()) {
            paintMusicSwatch(labFontBackColor, musicItem(4));
            labFontBackColor->setVisible(!chkFontBackColor->isChecked());
        }
        cmdView_Click();
    };
    m_base = ReadKeepingTyping(this, rows);
}

// One argument drives both pairs in opposite directions, so exactly one option is marked as the
// current setting.
void frm背景音乐设置::showPlayerMarks(bool shown)
{
    labShow->setVisible(shown);
    labNowSetShow->setVisible(shown);
    labHide->setVisible(!shown);
    labNowSetHide->setVisible(!shown);
}

// Handlers that write an item do so before calling this, because the preview is built from the
// items within the call.
void frm背景音乐设置::settingChanged()
{
    cmdView_Click();
    cmdOK->setEnabled(true);
}

void frm背景音乐设置::cmdView_Click()
{
    // Form_Load triggers handlers that end up here; they must not collect a form that is only
    // partly filled.
    if (!m_loaded)
        return;
    const qsizetype bytes = LyricsByteCount(txtLyrics->toPlainText());
    // The limit counts bytes, not characters, and lyrics of exactly the limit pass. Beyond it
    // nothing is collected, so DialogParams and the preview stay as they were.
    if (bytes > kLyricsByteLimit) {
        MsgBox::info(LyricsLimitMessage(bytes));
        return;
    }
    // Font colour, background colour, font type and art text are absent here because their
    // handlers have already written them to items 3, 4, 5 and 7.
    MusicControlValues c;
    c.address = txtMusicURL->text();
    c.loop = optMusic[0]->isChecked();
    c.playCount = cobMusicTimes->currentText();
    c.opacity = cobTM->currentText();
    c.fade = cobWH->currentText();
    c.interval = cobRow->currentText();
    c.addHint = chkAddGC->isChecked();
    c.hidePlayer = optHidePlayer->isChecked();
    c.noMusic = chkNull->isChecked();
    c.hideLyrics = chkShowLyrics->isChecked();
    c.lyrics = txtLyrics->toPlainText();
    CollectMusicItems(c, DialogParams);
    BuildMusicPreviewPage();
}

void frm背景音乐设置::BuildMusicPreviewPage()
{
    // The view is refreshed only after the page was written; otherwise it goes on showing the
    // former preview.
    if (WriteMusicPreviewPage(DialogParams, chkTest->isChecked()))
        webView->refresh();
}

// Without music the address is greyed out and disabled but keeps its text, so clearing the box
// brings it back. The play count controls are hidden, while lyrics and player settings stay
// available.
void frm背景音乐设置::chkNull_Click()
{
    const bool off = chkNull->isChecked();
    txtMusicURL->setStyleSheet(off ? QStringLiteral("background: #808080;") : QString());
    txtMusicURL->setEnabled(!off);
    optMusic[0]->setVisible(!off);
    optMusic[1]->setVisible(!off);
    cobMusicTimes->setVisible(!off);
    cmdClear->setVisible(!off);
    settingChanged();
}

void frm背景音乐设置::optShowPlayer_Click()
{
    showPlayerMarks(true);
    // Item 11 holds "1" for a shown player and "0" for a hidden one.
    musicItem(11) = QStringLiteral("1");
    settingChanged();
}

void frm背景音乐设置::optHidePlayer_Click()
{
    showPlayerMarks(false);
    musicItem(11) = QStringLiteral("0");
    settingChanged();
}

// Opacity and fade matter only for a visible player, so choosing either also switches the player
// on.
void frm背景音乐设置::cobTM_Click()
{
    if (!m_loaded)
        return;
    optShowPlayer->setChecked(true);
    showPlayerMarks(true);
    // If the player was hidden, setChecked has already run optShowPlayer_Click and with it one
    // preview. If it was shown, no signal came, and this call is what applies the new choice.
    settingChanged();
}

void frm背景音乐设置::cobWH_Click() { cobTM_Click(); }

void frm背景音乐设置::cobFontType_Click()
{
    // The item stores the value that FontTypeItem gives for the entry, not the entry's own text.
    musicItem(5) = FontTypeItem(cobFontType->currentText());
    settingChanged();
}

void frm背景音乐设置::cobTX1_Click()
{
    // A list without a selection reports -1, which is stored as 0.
    musicItem(7) = QString::number(qMax(0, cobTX1->currentIndex()));
    settingChanged();
}

void frm背景音乐设置::cmdSetFontColor_Click()
{
    // The picker starts from the colour in use; a cancel changes nothing.
    int colour = HtmlToColor(QString(musicItem(3)));
    if (!ColorDialog::pick(&colour))
        return;
    musicItem(3) = ColorToHtml(colour);
    paintMusicSwatch(labFontColor, musicItem(3));
    labFontColor->show();
    settingChanged();
}

void frm背景音乐设置::cmdSetFontBackColor_Click()
{
    // The picker opens on the colour in use, else on the remembered one, else on a middle grey:
    // 128 + 32768 + 8388608 = 8421504, which is 128 in all three channels.
    const QString current = musicItem(4).isEmpty() ? labSetPic4->text() : musicItem(4);
    int colour = current.isEmpty() ? 128 + 256 * 128 + 65536 * 128 : HtmlToColor(QString(current));
    if (!ColorDialog::pick(&colour))
        return;
    const QString chosen = ColorToHtml(colour);
    // Clearing the box with signals on would run chkFontBackColor_Click first, and it would work
    // with the old remembered colour and build a preview before the new one is stored.
    chkFontBackColor->blockSignals(true);
    chkFontBackColor->setChecked(false);
    chkFontBackColor->blockSignals(false);
    musicItem(4) = chosen;
    // The remembered copy is updated with the item, so the two agree when the box is ticked later.
    labSetPic4->setText(chosen);
    paintMusicSwatch(labFontBackColor, chosen);
    labFontBackColor->show();
    settingChanged();
}

void frm背景音乐设置::chkFontBackColor_Click()
{
    // The remembered colour passes through SetNoBackColour and is written back, so a change made
    // there is kept for the next toggle.
    QString remembered = labSetPic4->text();
    SetNoBackColour(chkFontBackColor->isChecked(), DialogParams, remembered);
    labSetPic4->setText(remembered);
    labFontBackColor->setVisible(!chkFontBackColor->isChecked());
    settingChanged();
}

// Typing updates the item but builds no preview, which spares a page reload for each key; the next
// option change, cmdView or cmdOK picks the address up.
void frm背景音乐设置::txtMusicURL_Change() { musicItem(9) = txtMusicURL->text(); }

// Only the counter follows the typing. The limit is enforced when the lyrics are collected or
// applied.
void frm背景音乐设置::txtLyrics_Change() { labCodeNum->setText(LyricsCounterText(txtLyrics->toPlainText())); }

void frm背景音乐设置::labHowToGetMusicURL_Click()
{
    // The address is kept in the shared WebPageURL and then opened; both login fields are encoded
    // so that their characters cannot disturb the query.
    WebPageURL = QStringLiteral("http://") + PublicSiteHost() + QStringLiteral("/music.html?k1=") +
                 musicEncoded(LoginField(11)) + QStringLiteral("&k2=") + musicEncoded(LoginField(6));
    OpenWebPage(WebPageURL);
}

void frm背景音乐设置::cmdOK_Click()
{
    // This check comes before the button is disabled, so a refusal leaves the form as it was.
    if (!SiteDomainGuard())
        return;
    // The button stays off while publishing, so a second click cannot start another round. Each
    // early return below has to turn it on again.
    cmdOK->setEnabled(false);
    const qsizetype bytes = LyricsByteCount(txtLyrics->toPlainText());
    if (bytes > kLyricsByteLimit) {
        MsgBox::info(LyricsLimitMessage(bytes));
        cmdOK->setEnabled(true);
        return;
    }
    // A value here is the refusal text to show; no value means the address is accepted.
    if (const std::optional<QString> refusal = MusicAddressError(txtMusicURL->text())) {
        MsgBox::info(*refusal);
        cmdOK->setEnabled(true);
        return;
    }
    // The wait panel appears only after the checks, so it never stands behind one of their
    // messages.
    picNetToService->ShowNow();
    // The items are taken again so that what is published is what is shown.
    const bool loaded = m_loaded;
    // cmdView_Click does nothing while m_loaded is false, so the flag is raised for this one call
    // and then put back. Its own length check passes, because the same lyrics were measured above.
    m_loaded = true;
    cmdView_Click();
    m_loaded = loaded;
    // The collected items are published together with m_base, the state obtained when the form was
    // last loaded.
    PublishMusicSettings(DialogParams, m_base);
    picNetToService->HideNow();
    cmdOK->setEnabled(true);
}

void frm背景音乐设置::cmdCloseSound_Click()
{
    // Closing does not go through PublishMusicSettings, so choices made since the last apply are
    // not sent by it. This step runs before Unload, while the form is still open.
    CreateMusicAreaHtml(WorkingVersion, 0);
    Unload();
}
