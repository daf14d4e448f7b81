#pragma once
// What a material page says through its visible text: the chosen material's
// address between "{{{" and "}}}", on foreground pages an optional size block
// "[[[w,h,horizontal,vertical,]]]", and "[[[]]]" while nothing is chosen.
#include <QString>

struct MaterialChoice {
    enum class State {
        NotMaterialPage,  // neither a choice nor the "nothing chosen" mark
        NothingChosen,    // a material page, no usable address on it
        Chosen,
    };
    State state = State::NotMaterialPage;
    QString address;      // when Chosen: never empty
    bool hasSizeBlock = false;
    QString sizeBlock;    // the text between the last "[[[" and the last "]]]"
    // Fields 1 to 4 of the size block; a value without its comma reads as empty.
    QString width() const;
    QString height() const;
    QString horizontal() const;
    QString vertical() const;
};

// Reads a page's text. An empty address between the marks (or "}}}" with no
// "{{{" before it) counts as nothing chosen, so that no editor is ever handed
// an empty picture.
MaterialChoice MaterialPick(const QString& pageText);
