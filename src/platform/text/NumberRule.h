#pragma once
// What a number box may hold: a number within a range, whole or with a few
// decimals. A box held to it takes a key, a paste or a commit only when the
// text it then holds is such a number, or on the way to one (empty, "0." when
// decimals are taken); it never holds a text the window cannot use.
#include <QString>

struct NumberRule {
    double least = 1;
    double most = 200;
    // How many digits may follow the point (0: whole numbers only).
    int decimals = 0;
    // What the member is told when the box would hold anything else.
    QString message;

    enum class Fit { Usable, Partial, Refused };
    // Usable: a number of the range as written (no blanks, no sign beyond a
    // leading "-"); Partial: not yet, but more digits may make it one (empty,
    // "-", "1.", a number short of `least`); Refused: nothing typed after it
    // makes it one.
    Fit fit(const QString& text) const;
    bool usable(const QString& text) const { return fit(text) == Fit::Usable; }
};

// What the member is told, once as a window opens, when the value kept for a
// box held to `rule` (`stored`, kept where `kept` says: "此区域保存的字号") is
// none the box can hold, so that the box opens with `becomes` in its place:
// what the box holds, then the value kept and what it became.
QString StoredValueReplaced(const NumberRule& rule, const QString& kept, const QString& stored,
                            const QString& becomes);

// The font size of a text layer (a sign's, an area's): whole pixels.
inline NumberRule LetteringSizeRule()
{
    return {1, 200, 0, QStringLiteral("字号必须是1到200之间的整数，请重新输入。")};
}
