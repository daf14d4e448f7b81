#pragma once
// The editing commands that windows send to a document, put into the form the
// browser engine understands. Shared by every kind of view, so the engine and
// the test double apply the same rules.
#include <QString>
#include <QVariant>

struct EditCommand {
    // What the view does with the command.
    enum class Kind {
        Document,    // run by the document's own execCommand
        Refresh,     // reload the page (the page file may have changed on disk)
        DesignOn,    // switch the document into design mode
        DesignOff,   // and back into browse mode
    };

    Kind kind = Kind::Document;
    QString name;
    bool showUI = false;
    QVariant value;

    bool operator==(const EditCommand&) const = default;

    // `name` is matched without regard to case. A colour given as a number is
    // the runtime's colour value (blue in the high byte, red in the low one)
    // and becomes "#RRGGBB", which is what the engine reads correctly.
    static EditCommand make(const QString& name, bool showUI, const QVariant& value);
};

namespace EditColour {
// The runtime's colour number (0x00BBGGRR) as "#RRGGBB"; bits above the low
// 24 are ignored.
QString fromColourNumber(qint64 bgr);
}  // namespace EditColour
