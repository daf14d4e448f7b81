#pragma once
// The four picture-slot dialogs of the site (hot-attention panel, goods,
// recommended goods, branch shops): one design, told apart by the values of
// their members here.
#include <QString>
#include <QStringList>

enum class SlotDialogKind { HotAttention, Goods, RecommendedGoods, BranchShops };

struct SlotDialogMembers {
    SlotDialogKind kind;
    const char* formName;
    int slots;                 // numbered 0 to slots - 1
    QStringList frameCaptions; // fraSetShop(i)
    bool frameFromParams;      // DialogParams items 1 and 2; else 160 x 160
    qint64 sizeLimitK;         // for files other than JPEG and BMP
    const char* cutCaller;     // CutPicArgs item 0
    const char* scratchPrefix; // P of P + i + ".html" / ".jpg"
    bool hasDeleteButton;
    bool deleteKeepsPath;      // the branch shops' delete leaves the path box
    int nameLimit;             // bytes of a name or tip; 0 when there is none
    int titleLimit;            // bytes of the title; 0 when there is none
    QStringList clearButtons;  // cmdClear...(i); the goods one without an index is its own form's
    bool hasPrice;
    // The slot list in twips; a fixed list has no bar (barMaximum 0).
    int frameHeight;
    int pitch;
    int canvasHeight;
    int visibleHeight;
    int barMaximum;
    const char* exitName;
    const char* exitCaption;
    const char* caption;       // the window's title
    const char* okCaption;     // cmdOK
};

const SlotDialogMembers& SlotMembersOf(SlotDialogKind kind);

inline constexpr int kSlotSmallChange = 800;
inline constexpr int kSlotLargeChange = 1500;
inline constexpr int kFixedSlotFrame = 160;

// The frame size of a dialog as text: DialogParams items 1 and 2 as they
// stand, or "160" for the dialogs with a fixed frame.
QString SlotFrameWidthText(const SlotDialogMembers& m, const QStringList& dialogParams);
QString SlotFrameHeightText(const SlotDialogMembers& m, const QStringList& dialogParams);

// Whether a picture of that many pixels must go through the size prompt: it
// is wider or higher than the frame. A frame item that is no number never
// prompts.
bool SlotPictureNeedsPrompt(int pictureWidth, int pictureHeight, const QString& frameWidth,
                            const QString& frameHeight);

// CutPicArgs for a crop of `source` into `output` within a frame of the given
// size, as the slot's caller code asks for it.
QStringList SlotCutPicArgs(const SlotDialogMembers& m, const QString& frameWidth, const QString& frameHeight,
                           const QString& source, const QString& output);

// What a slot holds pending after the size prompt closed on `cutArgs`: the
// prepared picture when the crop wrote one, the chosen file as it is when the
// member asked for it to be scaled to the frame, and nothing after a cancel.
QString SlotPendingAfterPrompt(const QStringList& cutArgs, const QString& chosen);
