/*
 * Lets the member change the description of one stored picture: it holds the text to a byte limit
 * while it is typed, sends it to the service, and then brings the local copies into line.
 * cmdOK_Click takes the album, file name, address and tile number from the hidden labels, so these
 * must be filled before it runs. No local copy changes until the service has answered with
 * success; then the manager's tile, AlbumFiles and the cached list follow, and the window closes.
 * A refused memo or a failed call leaves the window open with the text still in it, ready for
 * another try.
 */
#include "picspace/frm修改描述信息.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "picspace/AlbumCaches.h"
#include "picspace/PictureCodes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/PasteHold.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WaitPanel.h"
#include "platform/text/CodePage.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/PictureSpace.h"
#include "store/RecordTable.h"
#include "store/ServiceCall.h"

namespace {

const QString kTooLong = QStringLiteral("抱歉！输入错误：描述信息过长，请限制在30字节（15个汉字以内）。");

}  // namespace

frm修改描述信息::frm修改描述信息() : Form(QStringLiteral("frm修改描述信息"))
{
    setWindowTitle(QStringLiteral("修改图片描述信息"));
    setClientSizeTwips(6300, 3300);
    labIndex = HiddenLabel(this, "labIndex");
    labWebDir = HiddenLabel(this, "labWebDir");
    labFileName = HiddenLabel(this, "labFileName");
    labWebPath = HiddenLabel(this, "labWebPath");

    picView = named(new QFrame(this), "picView");
    picView->setFrameShape(QFrame::Box);
    placeTwips(picView, 180, 180, 1530, 1530);
    imgView = new ImageControl(picView, "imgView");
    labMemo = named(new QLabel(this), "labMemo");
    labMemo->setWordWrap(true);
    labMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(labMemo, 1920, 180, 4200, 600);
    Label2 = named(new QLabel(QStringLiteral("描述信息："), this), "Label2");
    placeTwips(Label2, 1920, 960, 1000, 300);
    txtMemo = named(new QLineEdit(this), "txtMemo");
    // This bound counts characters, while the real limit counts bytes of the code page. Sixteen
    // Chinese characters pass it and still take 32 bytes, which is why txtMemo_Change measures
    // again.
    txtMemo->setMaxLength(30);
    // Typing past the byte limit is refused as the memo changes; a paste is
    // held to it before it goes in, so no character of it is taken back.
    HoldPastesToBound(txtMemo, [] {
        return TextBound{.limit = kMemoByteLimit,
                         .measure = [](const QString& t) { return CodePage::ansiByteLength(t); },
                         .unit = QStringLiteral("字节")};
    });
    placeTwips(txtMemo, 2880, 900, 2700, 330);
    labWordLen = named(new QLabel(QStringLiteral("0"), this), "labWordLen");
    placeTwips(labWordLen, 5640, 960, 500, 300);
    Label1 = named(new QLabel(QStringLiteral("描述信息最长只能输入30字节(即15个汉字的长度)"), this), "Label1");
    Label1->setWordWrap(true);
    placeTwips(Label1, 1920, 1380, 4200, 480);
    cmdOK = named(new QPushButton(QStringLiteral("&Y.确定修改"), this), "cmdOK");
    placeTwips(cmdOK, 2880, 2520, 1500, 420);
    cmdCloseUpload = named(new QPushButton(QStringLiteral("&C.关 闭"), this), "cmdCloseUpload");
    placeTwips(cmdCloseUpload, 4560, 2520, 1500, 420);
    picWait = new WaitPanel(this, "picWait");
    resizeTwips(picWait, 4200, 1050);
    picWait->label()->setObjectName(QStringLiteral("labUploadFinish"));

    // Connections by member pointer work without Q_OBJECT, which this class has to do without.
    connect(txtMemo, &QLineEdit::textChanged, this, &frm修改描述信息::txtMemo_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frm修改描述信息::cmdOK_Click);
    connect(cmdCloseUpload, &QPushButton::clicked, this, &frm修改描述信息::cmdCloseUpload_Click);
}

void frm修改描述信息::Form_Load()
{
    // Centred in the window, then raised by 300 twips.
    moveTwips(picWait, (outerWidthTwips() - widthTwips(picWait)) / 2,
              (outerHeightTwips() - heightTwips(picWait)) / 2 - 300);
}

void frm修改描述信息::txtMemo_Change()
{
    const QString text = txtMemo->text();
    const qsizetype bytes = CodePage::ansiByteLength(text);
    // Written before the limit is tested, so the nested call that setText starts below leaves the
    // right count. With 16 Chinese characters the label shows 32, the text is cut to 15, the
    // nested call writes 30 and returns, and only then does this call go on to its message.
    labWordLen->setText(QString::number(bytes));
    if (bytes <= kMemoByteLimit)
        return;
    // Taking the last character changes the text again, which runs this
    // once more: the characters go from the end one at a time.
    txtMemo->setText(text.chopped(1));
    txtMemo->setFocus();
    MsgBox::info(kTooLong);
    txtMemo->end(false);
}

void frm修改描述信息::cmdOK_Click()
{
    // The trimmed text is what is checked, sent, compared and stored; blanks at either end never
    // reach the service or the lists.
    const QString memo = txtMemo->text().trimmed();
    const QString album = labWebDir->text();
    const QString address = labWebPath->text();
    // Checked before the wait panel appears and before anything is sent. An empty refusal means
    // the memo may go.
    if (const QString refusal = MemoMarkerRefusal(memo); !refusal.isEmpty()) {
        txtMemo->setFocus();
        MsgBox::info(refusal);
        return;
    }
    picWait->ShowNow();
    // The label holds the name without its ending, so the last four characters of the address
    // supply it: an address ending in "a.jpg" adds ".jpg".
    const QString fileName = labFileName->text() + address.right(4);
    // The album's list holds the memo the service keeps for the file.
    const auto readBack = [&](QString& answer) {
        // An unreadable list and a list without the file both count as not known, which is kept
        // apart from a row whose memo differs. Column 9 is matched as the file name without regard
        // to case, while the memo in column 1 must match exactly. The lambda holds album, fileName
        // and memo by reference, so it must not be kept beyond this method.
        const std::optional<Table> files = ReadAlbumFiles(album);
        const QStringList* row = nullptr;
        for (const QStringList& r : files ? *files : Table())
            if (r.value(9).compare(fileName, Qt::CaseInsensitive) == 0)
                row = &r;
        if (!row)
            return ChangeFound::NotKnown;
        if (row->value(1) != memo)
            return ChangeFound::NotMade;
        answer = kPlainOk;
        return ChangeFound::Made;
    };
    const CallOutcome outcome =
        CallChange(ServiceWsdlUrl(ServiceHost(HostRole::Service), QStringLiteral("webser002")),
                   QStringLiteral("EditPicMemo"), {CurrentUser, LoginField(5), LoginField(6), album, fileName, memo},
                   readBack);
    // Taken down before the outcome is looked at, so no message below appears with the wait panel
    // still up.
    picWait->HideNow();
    if (!outcome.ok) {
        ReportCallFailure(outcome);
        return;
    }
    // A call that went through is not yet a change made: the answer itself must be this code, or
    // nothing local is touched.
    if (outcome.answer != QLatin1String("OK_0001")) {
        MsgBox::info(QStringLiteral("意外错误，请您稍后再试。"));
        return;
    }
    DialogResult = 99;
    MsgBox::info(QStringLiteral("文件信息修改成功！"));
    bool ok = false;
    // A label that holds no number, or a manager window that is not found, only skips the tile;
    // the lists below are still updated.
    const int tile = labIndex->text().toInt(&ok);
    if (ok)
        if (auto* memoBox = Forms::find<QLineEdit>(QStringLiteral("frmMyUploadFiles"),
                                                   QStringLiteral("txtMemo(%1)").arg(tile)))
            memoBox->setText(memo);

    // The album's cached list takes the memo; where it cannot be read or
    // written, the list in memory does, and the next opening fetches the list.
    const QString cache = AlbumListCachePath(album);
    // True only when the table came from the cache file. It decides below whether the file may be
    // written back, so a list taken from memory is never saved over it.
    bool cached = false;
    Table files;
    try {
        if (!cache.isEmpty())
            files = ReadTable(cache, QStringLiteral("FileInfo"));
        cached = !IsNullTable(files);
    } catch (const FileError&) {
    }
    if (!cached)
        files = AlbumFiles;
    bool found = false;
    if (!IsNullTable(files))
        for (QStringList& row : files)
            if (row.value(0) == address && !row.isEmpty()) {
                // A row with only its address has no column 1 yet, and assigning to it would go
                // out of range.
                if (row.size() < 2)
                    row.resize(2);
                row[1] = memo;
                found = true;
            }
    AlbumFiles = files;
    bool written = false;
    // Written only when the cached table really held the address. If it did not, or the write
    // fails or throws, `written` stays false and the album's list is forgotten instead of being
    // left with the old memo.
    if (cached && found) {
        try {
            written = WriteTable(files, cache, QStringLiteral("FileInfo"));
        } catch (const FileError&) {
        }
    }
    if (!written)
        ForgetAlbumFileList(album);
    Unload();
}
