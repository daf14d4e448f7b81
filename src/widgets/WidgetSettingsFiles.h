#pragma once
// The settings files of the widget dialogs: a marquee block (*.zmd), a hot
// block (*.hot) and the instant-messenger lists (*.im). Each is a record text
// of one table of one row: field 0 the client version, then the block's lists
// as the dialogs hold them. One table of kinds drives the writer and the
// checking reader, which gives either the whole block or a refusal, so that a
// caller changes nothing until a file is known to be usable.
#include <QString>
#include <QStringList>

#include <optional>

enum class SettingsFileKind { Marquee, Hot, IM };

struct SettingsFileMembers {
    SettingsFileKind kind;
    const char* table;
    int fields;           // including field 0, the version
    int slots;            // an empty slot field reads as this many "{,}"
    int minItems;         // items a slot field must split into
    const char* extension;
    const char* defaultName;
    const char* filter;
    // The size items: field (from 0) and its two items, or field 0 for none.
    int sizeField;
    int sizeItems[2];
    // The fields that hold one "{,}" entry per slot.
    QList<int> slotFields;
};

const SettingsFileMembers& SettingsFileOf(SettingsFileKind kind);

// The record text of a file: the version, then each of `fields` (fields 1 on),
// each followed by "</F>", then the row mark, the table name and "<///T>".
QString SettingsRecordText(SettingsFileKind kind, const QStringList& fields);

// The checking reader: fields 1 on of the file's row, an empty slot field read
// as one "{,}" per slot, or nothing when the file is refused: it cannot be
// read, does not hold the kind's table, its row is short, a size item is no
// number from -32768 to 32767, or a slot field gives too few entries.
std::optional<QStringList> ReadSettingsFile(SettingsFileKind kind, const QString& path);

// Why the block cannot be saved as the kind's file, or "" when it can: a
// field holding a record marker (named by its slot and list where it has
// one), or anything else the reader above would refuse, so that no save
// writes a file that cannot be opened again.
QString SettingsSaveRefusal(SettingsFileKind kind, const QStringList& fields);

// The message of a refused file.
inline const QString kCannotOpenFile = QStringLiteral("无法打开文件！");

// The chosen name with the kind's extension appended unless its lower-cased
// end is that extension already.
QString WithSettingsExtension(SettingsFileKind kind, const QString& name);

// The save box preset to the kind's default name, then the extension rule,
// a question before an existing file is replaced under an appended
// extension, then the write (scrambled, through ".tmp"). A block that
// SettingsSaveRefusal refuses is reported before the box opens, and nothing
// is written. False when the block was refused, the member cancelled or the
// write failed (all reported).
bool SaveSettingsWithBox(SettingsFileKind kind, const QStringList& fields);
// The open box with the kind's filter: the chosen path, or "" when cancelled.
QString ChooseSettingsFile(SettingsFileKind kind);
