/*
 * Asks how a picture that does not suit its area should be fitted, with one form class serving
 * four dialogs that differ only by their row in kSizePrompts. RegisterSizePrompts ties each row's
 * name to a factory, the constructor lays out the controls, and Form_Load fills in the size from
 * one of two shared string lists. Confirming passes the answer on through CutPicArgs, closes the
 * prompt and, where cropping is wanted, opens the crop dialog.
 */
#include "imaging/SizePrompt.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/Controls.h"
#include "store/DialogExchange.h"

// The name is also the key the form is registered under. Control names vary by row: Opt1 is the
// first choice in three rows but the second in the last, so code should go by firstChoice and
// secondChoice.
const SizePromptRow kSizePrompts[4] = {
    {"frm背景图片设置", "背景图片设置", true, true, "Opt1", "按图像比例缩小并剪裁（推荐）", "Option2",
     "平铺到整个区域中。", false, false},
    {"frm前景图片设置", "图片设置", true, false, "Opt1", "按图像比例缩小并剪裁（推荐）", "Option2",
     "自动缩放到填满当前设置区域（不推荐，因为会使图片变形）", false, false},
    {"frm图片尺寸设置", "图片设置", false, false, "Opt1", "按图像比例缩小并剪裁（推荐）", "Option2",
     "自动缩放到填满当前设置区域（不推荐，因为会使图片变形）", false, true},
    {"frm宝贝图片尺寸设置", "宝贝图片设置", false, false, "Opt0", "按图像比例缩小并剪裁成500×500(像素)的图像（推荐）",
     "Opt1", "按图像比例缩小并剪裁", true, false},
};

namespace {
// A list that is too short yields an empty string; the index must not be negative.
QString at(const QStringList& list, int i) { return i < list.size() ? list.at(i) : QString(); }
}  // namespace

SizePrompt::SizePrompt(const SizePromptRow& row) : Form(QString::fromUtf8(row.name)), m_row(row)
{
    setWindowTitle(QString::fromUtf8(row.caption));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // The item note takes 540 twips plus a gap of 60, so everything below it moves by 600: the
    // second choice from 1350 to 1950, the buttons from 2370 to 2970.
    const int extra = row.itemPicture ? 600 : 0;
    setClientSizeTwips(6720, 2910 + extra);

    QLabel* icon = StandardPicture(this, "Image1", QStyle::SP_MessageBoxQuestion, 32);
    placeTwips(icon, 240, 240, 480, 480);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setWordWrap(true);
    placeTwips(Label1, 900, 180, 5580, 660);

    firstChoice = named(new QRadioButton(QString::fromUtf8(row.firstText), this), row.firstName);
    secondChoice = named(new QRadioButton(QString::fromUtf8(row.secondText), this), row.secondName);
    firstChoice->setChecked(true);
    placeTwips(firstChoice, 900, 990, 5700, 300);
    int top = 1350;
    if (row.itemPicture) {
        labItemNote = named(new QLabel(kItemNote, this), "Label2");
        labItemNote->setWordWrap(true);
        placeTwips(labItemNote, 1170, top, 5400, 540);
        top += 600;
    }
    placeTwips(secondChoice, 900, top, 5700, 300);
    labNote = named(new QLabel(kNote, this), "labNote");
    QPalette red = labNote->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    labNote->setPalette(red);
    placeTwips(labNote, 900, top + 480, 5580, 270);

    cmdSelect = named(new QPushButton(QStringLiteral("&Y.确 定"), this), "cmdSelect");
    cmdCancel = named(new QPushButton(QStringLiteral("&C.取 消"), this), "cmdCancel");
    placeTwips(cmdSelect, 3360, 2370 + extra, 1500, 375);
    placeTwips(cmdCancel, 5010, 2370 + extra, 1500, 375);
    setDefaultButton(cmdSelect);
    setCancelButton(cmdCancel);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

QString SizePrompt::Message(const SizePromptRow& row, const QString& width, const QString& height)
{
    const QString size = QStringLiteral("[") + width + QStringLiteral("×") + height + QStringLiteral("(像素)]");
    return (row.mismatchMessage ? QStringLiteral("您所选的图片的尺寸大小与当前设置区域的尺寸")
                                : QStringLiteral("您所选的图片的尺寸大于当前设置区域的尺寸")) +
           size + QStringLiteral("，请您选择以下的处理方式：");
}

void SizePrompt::Form_Load()
{
    // The lists keep the size at different places: width and height are entries 1 and 2 of
    // DialogParams, but 2 and 3 of CutPicArgs.
    const QStringList& source = m_row.sizeFromDialogParams ? DialogParams : CutPicArgs;
    const int first = m_row.sizeFromDialogParams ? 1 : 2;
    Label1->setText(Message(m_row, at(source, first), at(source, first + 1)));
}

void SizePrompt::cmdSelect_Click()
{
    const bool first = firstChoice->isChecked();
    bool crop = first;
    // For an item picture both choices crop; the first merely overwrites the size with 500 x 500,
    // while the second keeps the one already in the list.
    if (m_row.itemPicture) {
        if (first && CutPicArgs.size() > 3) {
            CutPicArgs[2] = QStringLiteral("500");
            CutPicArgs[3] = QStringLiteral("500");
        }
        crop = true;
    } else if (!first && m_row.marksSecondChoice) {
        // Entry 6 carries the mark, so a shorter list is first grown to seven entries.
        if (CutPicArgs.size() < 7)
            CutPicArgs.resize(7);
        CutPicArgs[6] = QStringLiteral("2");
    }
    // Closed before the crop dialog opens; the object itself lives until this
    // handler has returned.
    Unload();
    if (crop)
        Forms::showModal(QStringLiteral("frm图像剪裁"));
}

void RegisterSizePrompts()
{
    // Capturing the row by reference is sound because it refers to the static table, not to the
    // loop variable.
    for (const SizePromptRow& row : kSizePrompts)
        Forms::registerForm(QString::fromUtf8(row.name), [&row] { return new SizePrompt(row); });
}
