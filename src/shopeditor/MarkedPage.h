#pragma once
// A working copy of a template's page text in which regions between editing
// marks ("<!--Name_Star-->" ... "<!--Name_End-->") are replaced one after another.
//
// The marks are found once, when the copy is made; the text is kept as pieces
// (plain text, marks, generated code) so that a replacement costs nothing in the
// length of the page, and marks that a member typed into a text or tip never
// count as marks of the page. A region runs from the first start mark of its
// name still on the page through the first end mark still on the page; a
// replaced region takes the marks inside it along, and with them any code
// that an earlier step put there.
//
// Replacements come in steps. Within one step every region is found against
// the page as the step began, so a region that holds a piece already replaced
// in the same step is no longer what was found and is left alone; code from an
// earlier step is simply part of the page a later step works on.
#include <QString>
#include <QStringView>

#include <vector>

class MarkedPage {
public:
    // Pieces first to last, both included; invalid when the region is missing.
    struct Span {
        qsizetype first = -1;
        qsizetype last = -1;
        bool isValid() const { return first >= 0; }
    };

    explicit MarkedPage(const QString& text);

    // The region of that name; invalid when either mark is missing or the first
    // end mark stands before the first start mark.
    Span region(QStringView name) const;
    // Starts the next step: what is replaced from now on may take in code
    // replaced before.
    void beginStep() { ++m_step; }
    // True while both marks of the span are on the page and no piece of it has
    // been replaced in the current step.
    bool isIntact(Span span) const;
    // The span (marks included) gives way to the code.
    void replace(Span span, const QString& code);
    // Inserts the code right before every end mark of that name still on the
    // page; false when there is none.
    bool insertBeforeEnd(QStringView name, const QString& code);

    QString text() const;
    QString text(Span span) const;

private:
    enum class Kind : quint8 { Text, StartMark, EndMark, Code, Gone };
    struct Piece {
        Kind kind;
        qsizetype from = 0;  // Text and marks: their place in the original text
        qsizetype size = 0;
        QString code;        // Code: the generated text
        QString before;      // inserted right before the piece
        int replacedIn = -1; // the step that turned it into code or took it away
    };
    struct MarkRef {
        QStringView name;
        Kind kind;
        qsizetype piece;
        int compare(const MarkRef& o) const;  // one order of name and kind
        bool operator<(const MarkRef& o) const { return compare(o) < 0; }
    };

    void addPiece(Kind kind, qsizetype from, qsizetype size);
    qsizetype firstMark(QStringView name, Kind kind) const;
    qsizetype pieceSize(const Piece& p) const;
    qsizetype lastPiece() const { return qsizetype(m_pieces.size()) - 1; }
    // Pieces first to last, the text inserted before the first one only when asked.
    QString render(qsizetype first, qsizetype last, bool withFirstBefore) const;

    QString m_text;
    std::vector<Piece> m_pieces;
    std::vector<MarkRef> m_marks;  // sorted by name and kind, then place on the page
    int m_step = 0;
};
