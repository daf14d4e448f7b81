#pragma once
// A bound on how long the text of a box may grow, and where a text offered to
// the box (a paste, a drop) is cut to stay within it. A paste is cut before
// it reaches the box: a text of megabytes on one line would otherwise be laid
// out whole first, which stalls the window for minutes, and the member would
// not learn that part of it was dropped.
#include <QString>

#include <functional>

struct TextBound {
    // At most this much (0: no bound).
    qsizetype limit = 0;
    // The length as the bound counts it; characters when empty. Every
    // character counts at least one, and a longer text never counts less.
    std::function<qsizetype(const QString&)> measure;
    // What the bound counts, as the message names it: "个字", "字节".
    QString unit = QStringLiteral("个字");
    // Whether typing is held to the bound as well (a key that would go past
    // it does nothing); otherwise only what is offered whole is.
    bool holdsTyping = true;

    bool bounded() const { return limit > 0; }
    qsizetype length(const QString& text) const;
};

// How many leading characters of `offered` fit between `before` and `after`
// (the box's text either side of what the offer replaces). A pair of UTF-16
// halves and a CR LF stay together.
qsizetype FittingLength(const TextBound& bound, const QString& before, const QString& offered, const QString& after);

// What the member is told when an offered text was cut to `kept` characters.
QString PasteCutMessage(const TextBound& bound, qsizetype kept);
