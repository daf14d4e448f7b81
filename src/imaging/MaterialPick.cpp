/*
 * Turns a page's text into a choice: the closing mark and a non-empty address settle the state,
 * and only a chosen address has its size block looked for. The getters split that block anew at
 * each call.
 */
#include "imaging/MaterialPick.h"

#include "store/TextHelpers.h"

namespace {
const QString kOpen = QStringLiteral("{{{");
const QString kClose = QStringLiteral("}}}");
const QString kNothing = QStringLiteral("[[[]]]");
const QString kSizeOpen = QStringLiteral("[[[");
const QString kSizeClose = QStringLiteral("]]]");
const QString kComma = QStringLiteral(",");
}  // namespace

// From "300,200,5,8," the four getters give 300, 200, 5 and 8.
QString MaterialChoice::width() const { return GetFieldText(sizeBlock, 1, kComma); }
QString MaterialChoice::height() const { return GetFieldText(sizeBlock, 2, kComma); }
QString MaterialChoice::horizontal() const { return GetFieldText(sizeBlock, 3, kComma); }
QString MaterialChoice::vertical() const { return GetFieldText(sizeBlock, 4, kComma); }

MaterialChoice MaterialPick(const QString& pageText)
{
    MaterialChoice choice;
    // Tested first, so "[[[]]]" decides the state only on a page without "}}}".
    const bool hasClose = pageText.contains(kClose);
    if (!hasClose) {
        choice.state = pageText.contains(kNothing) ? MaterialChoice::State::NothingChosen
                                                   : MaterialChoice::State::NotMaterialPage;
        return choice;
    }
    choice.address = GetTextBetweenMarks(pageText, kOpen, kClose);
    if (choice.address.isEmpty()) {
        choice.state = MaterialChoice::State::NothingChosen;
        return choice;
    }
    choice.state = MaterialChoice::State::Chosen;
    // Rests on "]]]" alone, so an address beside "[[[]]]" sets it too.
    choice.hasSizeBlock = pageText.contains(kSizeClose);
    if (choice.hasSizeBlock)
        choice.sizeBlock = GetTextBetweenMarks(pageText, kSizeOpen, kSizeClose);
    return choice;
}
