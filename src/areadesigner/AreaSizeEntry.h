#pragma once
// The foreground picture's width and height boxes as the member types them:
// which sizes the area takes (a whole number of pixels above 0 and no larger
// than the area's own), the last size taken that a refused entry goes back
// to, and whether the sizes differ from those in effect (as opened, applied
// or reset): a size typed back to the one in effect leaves nothing to apply.
#include <QString>

class AreaSizeEntry {
public:
    enum Side { Width = 0, Height = 1 };
    // A size box holds no more: each character the check takes back runs it
    // again, so a longer entry would be checked (and laid out) once a character.
    static constexpr int kBoxChars = 10;

    // Whether `text` is a size an area `areaSize` pixels long takes.
    static bool taken(const QString& text, const QString& areaSize);
    // The size as it is applied; -1 when the text is no number (then the
    // size in effect stays).
    static qint64 pixels(const QString& text);

    // What a typed text means while the window is open for typing.
    enum class Verdict {
        Wait,      // "", "-": judged once it is a number or the box is left
        Take,      // a size the area takes
        Repair,    // no number: said why, the last character typed taken back
        Restore,   // 0 or below: said why, the box back to restored()
        AreaSize,  // larger than the area: said why, the box takes the area's
    };
    struct Judgement {
        Verdict verdict = Verdict::Wait;
        QString message;
        QString boxText;  // Repair, AreaSize: what the box holds next
    };
    static Judgement judge(Side side, const QString& text, const QString& areaSize);
    // Why the box may not hold `whole`, a paste put in ("" when it may): a
    // text that is no size at all is refused whole, never taken back a
    // character at a time.
    static QString pasteRefusal(Side side, const QString& whole);
    // The member left the box on a lone "-": refused; "" otherwise.
    static QString leftRefusal(Side side, const QString& text);
    // "宽度", "高度" as the messages name the sides.
    static QString word(Side side);

    // The box of `side` holds `text`: kept as the last size taken when it is one.
    void typed(Side side, const QString& text, const QString& areaSize);
    // What a refused entry puts back: the last size taken, unless the area no
    // longer takes it (an earlier opening's), then the area's own.
    QString restored(Side side, const QString& areaSize) const;

    // The boxes' sizes now are the ones in effect.
    void settle(const QString& width, const QString& height);
    bool differsFromInEffect(const QString& width, const QString& height) const;

private:
    QString m_good[2];
    qint64 m_inEffect[2] = {-1, -1};
};
