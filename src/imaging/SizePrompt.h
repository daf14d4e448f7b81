#pragma once
// The picture-size prompts: asked before a picture larger than its place is
// used, each offering to scale and crop it (the crop dialog) or to use it as
// it is. The four prompts differ only in a row of kSizePrompts: their name
// and caption, where the size in the message comes from, the texts of the
// two choices, and what the second choice does. A prompt that crops closes
// itself first, so that only the crop dialog is on the screen, and its
// opener's modal call returns once the crop dialog has closed.
//
// The second choice of frm图片尺寸设置 sets CutPicArgs item 6 to "2", so that
// its openers can tell "use the picture as it is" from a cancel.
#include "platform/forms/Form.h"

#include <QString>

class QLabel;
class QRadioButton;

struct SizePromptRow {
    const char* name;
    const char* caption;
    // The size in the message: DialogParams items 1 and 2, else CutPicArgs items 2 and 3.
    bool sizeFromDialogParams;
    // The message says the size does not match (instead of being larger).
    bool mismatchMessage;
    const char* firstName;
    const char* firstText;
    const char* secondName;
    const char* secondText;
    // The item-picture prompt: both choices crop, the first to 500 x 500.
    bool itemPicture;
    // The second choice marks CutPicArgs item 6 with "2".
    bool marksSecondChoice;
};

extern const SizePromptRow kSizePrompts[4];

class SizePrompt : public Form {
    Q_OBJECT
public:
    static inline const QString kNote = QStringLiteral("[注：本设置仅适用于 .jpg 和 .bmp 格式的图片]");
    static inline const QString kItemNote =
        QStringLiteral("500×500的图像占用空间小,在网上打开速度快,尺寸大小适合宝贝展示,推荐使用。");

    explicit SizePrompt(const SizePromptRow& row);

    void Form_Load() override;
    void cmdSelect_Click();
    void cmdCancel_Click() { Unload(); }

    // The message for a size, by the prompt's kind.
    static QString Message(const SizePromptRow& row, const QString& width, const QString& height);

    QLabel* Label1;
    QRadioButton* firstChoice;
    QRadioButton* secondChoice;
    QLabel* labNote;
    QLabel* labItemNote = nullptr;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

private:
    const SizePromptRow& m_row;
};

// Registers the four prompts under their names.
void RegisterSizePrompts();
