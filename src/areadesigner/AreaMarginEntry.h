#pragma once
// The area text's four margins (top, bottom, left, right) as the member types
// them into their boxes: what a typed text means, when it is refused and what
// the box goes back to, the margin the preview and Apply take meanwhile, and
// whether the margins differ from those in effect (as opened, applied or
// reset), which alone decides whether they light the apply buttons: a margin
// typed back to the one in effect leaves nothing to apply.
#include <QString>

#include <array>

class AreaMarginEntry {
public:
    enum class Verdict {
        Wait,    // on its way to a number ("", "-"): judged later
        Take,    // a margin: the guide line goes there
        Refuse,  // said why, and the box goes back to lastGood()
    };
    struct Outcome {
        Verdict verdict = Verdict::Wait;
        int pixels = 0;         // Take: the margin
        bool moved = false;     // Take: it differs from the margin taken before
        QString message;        // Refuse: what the member is told
    };

    // Why a margin box may not hold `whole`, a paste put in ("" when it may):
    // refused whole, as a typed margin is.
    static QString pasteRefusal(const QString& whole);
    // An empty box or a lone minus sign: an entry on its way.
    static bool unfinished(const QString& text);

    // The box's text changed. While the window is open for typing (`typing`)
    // an unfinished entry waits; a stored margin is no entry and is judged
    // at once.
    Outcome typed(int which, const QString& text, bool typing);
    // The member left the box: an unfinished entry is refused now.
    Outcome left(int which, const QString& text, bool typing) const;
    // The margin's text as the preview and Apply take it: an unfinished
    // entry stands for the last margin taken.
    QString effectiveText(int which, const QString& text, bool typing) const;
    // The margin a refused entry goes back to: the last one taken.
    int lastGood(int which) const { return m_taken[index(which)]; }

    // The margins taken now are the ones in effect (opened, applied, reset).
    void settle() { m_inEffect = m_taken; }
    bool differsFromInEffect() const { return m_taken != m_inEffect; }

private:
    static int index(int which) { return which < 0 ? 0 : which > 3 ? 3 : which; }
    Outcome refusal(const QString& text) const;

    std::array<int, 4> m_taken{};
    std::array<int, 4> m_inEffect{};
};
