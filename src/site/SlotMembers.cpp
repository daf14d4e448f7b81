/*
 * Holds the fixed settings of the four slot dialogs and the small decisions around fitting a
 * picture into a slot. Frame sizes travel as text: from the dialog's parameters or the fixed size,
 * through the test whether a prompt is needed, into the argument list for cutting.
 * SlotPendingAfterPrompt then reads the same list by position to tell which file the slot takes.
 */
#include "site/SlotMembers.h"

#include "platform/core/Numbers.h"
#include "store/PictureSpace.h"

namespace {

QStringList SlotCaptionsNumbered(const QString& word, int count)
{
    // Numbers start at 1, with a space after the word: “关注 1” to “关注 15” for a count of 15. A
    // count of 0 gives an empty list.
    QStringList captions;
    for (int i = 1; i <= count; ++i)
        captions << word + QLatin1Char(' ') + QString::number(i);
    return captions;
}

const SlotDialogMembers& SlotMembersTable(SlotDialogKind kind)
{
    // Built at the first call and kept until the program ends, so references handed out stay
    // valid. The values are matched to the members of SlotDialogMembers by position: a member
    // added or moved there must be added or moved in all four lists.
    static const SlotDialogMembers hot{SlotDialogKind::HotAttention, "frm热点关注设置", 15,
                                       SlotCaptionsNumbered(QStringLiteral("关注"), 15), true, 100, "8", "hotpic",
                                       true, false, 60, 40,
                                       {QStringLiteral("cmdClearTip"), QStringLiteral("cmdClearURL")}, false,
                                       1665, 1680, 25200, 9330, 15930, "cmdBack", "&B.退 出",
                                       "热点关注设置", "&Y.应用到网站中"};
    static const SlotDialogMembers goods{SlotDialogKind::Goods, "frm商品设置", 12,
                                         SlotCaptionsNumbered(QStringLiteral("商品"), 12), true, kUploadSizeLimit, "9",
                                         "goodspic", false, false, 60, 0,
                                         {QStringLiteral("cmdClearTBURL"), QStringLiteral("cmdClearPPURL"),
                                          QStringLiteral("cmdClearYAURL")},
                                         true, 2775, 2775, 33300, 9330, 24030, "cmdBack", "&B.退 出",
                                         "商品设置", "&Y.应用到网站中"};
    static const SlotDialogMembers recommended{
        SlotDialogKind::RecommendedGoods, "frm推荐商品设置", 5,
        {QStringLiteral("推荐商品一"), QStringLiteral("推荐商品二"), QStringLiteral("推荐商品三"),
         QStringLiteral("推荐商品四"), QStringLiteral("推荐商品五")},
        false, kUploadSizeLimit, "11", "goodspic", false, false, 60, 0,
        {QStringLiteral("cmdClearTBURL"), QStringLiteral("cmdClearPPURL"), QStringLiteral("cmdClearYAURL")}, true,
        2775, 2775, 13875, 10005, 3945, "cmdBack", "&B.退 出", "推荐商品设置", "&Y.应用到网站中"};
    static const SlotDialogMembers branches{
        SlotDialogKind::BranchShops, "frm分店设置", 4,
        {QStringLiteral("一分店设置"), QStringLiteral("二分店设置"), QStringLiteral("三分店设置"),
         QStringLiteral("四分店设置")},
        true, kUploadSizeLimit, "10", "shoppic", true, true, 0, 0, {}, false, 0, 0, 0, 0, 0, "cmdQuit", "&Q.退 出",
        "分店设置", "&U.应用到网站中"};
    // BranchShops leaves the switch for the return below it, which also gives a value outside the
    // enumeration a valid reference.
    switch (kind) {
    case SlotDialogKind::HotAttention: return hot;
    case SlotDialogKind::Goods: return goods;
    case SlotDialogKind::RecommendedGoods: return recommended;
    case SlotDialogKind::BranchShops: break;
    }
    return branches;
}

}  // namespace

const SlotDialogMembers& SlotMembersOf(SlotDialogKind kind) { return SlotMembersTable(kind); }

QString SlotFrameWidthText(const SlotDialogMembers& m, const QStringList& dialogParams)
{
    // The width is the parameter at index 1 and the height the one at index 2; a list too short
    // gives an empty text, not a crash.
    return m.frameFromParams ? dialogParams.value(1) : QString::number(kFixedSlotFrame);
}

QString SlotFrameHeightText(const SlotDialogMembers& m, const QStringList& dialogParams)
{
    return m.frameFromParams ? dialogParams.value(2) : QString::number(kFixedSlotFrame);
}

bool SlotPictureNeedsPrompt(int pictureWidth, int pictureHeight, const QString& frameWidth,
                            const QString& frameHeight)
{
    // Without two numeric sizes there is nothing to compare with, so no prompt is asked for.
    if (!Numbers::isNumeric(frameWidth) || !Numbers::isNumeric(frameHeight))
        return false;
    // One side too large is enough, and an exact fit passes: for a frame of 100 by 80, a picture
    // of 100 by 80 needs no prompt, one of 101 by 60 does.
    return pictureWidth > Numbers::val(frameWidth.trimmed()) || pictureHeight > Numbers::val(frameHeight.trimmed());
}

QStringList SlotCutPicArgs(const SlotDialogMembers& m, const QString& frameWidth, const QString& frameHeight,
                           const QString& source, const QString& output)
{
    // The order matters to SlotPendingAfterPrompt: index 1 starts as "0", the output path is at
    // index 5, and there is no index 6 yet.
    return {QString::fromUtf8(m.cutCaller), QStringLiteral("0"), frameWidth, frameHeight, source, output};
}

QString SlotPendingAfterPrompt(const QStringList& cutArgs, const QString& chosen)
{
    // A "1" here means the output file at index 5 is taken; it is tested first and so wins over an
    // answer at index 6.
    if (cutArgs.value(1) == QLatin1String("1"))
        return cutArgs.value(5);
    // The prompt's second choice: the areas draw every slot picture at the
    // frame's size, so the file serves as it is.
    if (cutArgs.value(6) == QLatin1String("2"))
        return chosen;
    // Neither mark is set, as in a list straight from SlotCutPicArgs: the empty result names no
    // file.
    return {};
}
