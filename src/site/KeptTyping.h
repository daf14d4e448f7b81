#pragma once
// A window's base read so that a refusal keeps the member's typing: when the
// door refuses his change because the site changed since the window read its
// rows, the window is filled again from the tables as they are now and his
// own changes go back on top, each on its row (KeepEdits), so that applying
// again sends what he meant. What cannot be kept (a row he changed that was
// deleted elsewhere) is named in the door's one message; a window whose
// subject is gone closes, and the message says why.
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/core/KeptEdits.h"
#include "site/SiteVersion.h"

class Form;

struct TypedRows {
    // Fills the window from the tables as they are now and reads its base
    // again (through ReadKeepingTyping).
    std::function<void()> load;
    // What identifies the row of control-array index i in its table (empty:
    // an empty row), as the window read it; none: each row is known by its place.
    std::function<QString(int index)> key;
    // A window that keeps its rows' keys takes them back here after the
    // member's rows are put back (a row may have moved).
    std::function<void(int index, const QString& key)> keyShown;
    // A row the member changed, as the message names it ("分类“夏装”").
    std::function<QString(const ShownRow& typed)> name;
    // The window's subject, named, when the tables no longer hold it.
    std::function<QString()> subjectGone;
    // Choices the window keeps outside its boxes (a colour picked, the
    // items it hands a page), by name: read and put back with the window's
    // own row, each that the member changed over its value now.
    std::function<QMap<QString, QString>()> readChoices;
    std::function<void(const QMap<QString, QString>&)> showChoices;
    // After the member's rows are back: what the window shows of them besides
    // their boxes (a picture waiting for upload).
    std::function<void()> shown;
};

// A window's list of items (DialogParams) as choices named `prefix` and the
// item's number, and back (choices of other names left alone).
void AddItemChoices(QMap<QString, QString>& choices, const QString& prefix, const QStringList& items);
void PutItemChoices(QStringList& items, const QString& prefix, const QMap<QString, QString>& choices);

// The base of `window` as its boxes show the tables now. Call it last in the
// window's load, after its boxes are filled.
SiteBase ReadKeepingTyping(Form* window, const TypedRows& rows);

// What the message says of the rows that could not be kept.
QString KeptRowsLost(const KeptRows& kept, const std::function<QString(const ShownRow&)>& name);
