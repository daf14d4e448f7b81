/*
 * Writes and reads the settings files of three dialogs, driven by one constant description per
 * kind. Saving runs from SettingsSaveRefusal through SettingsRecordText and the save box to the
 * write. Opening takes a chosen path through ReadSettingsFile. Both directions meet in
 * usableFields, which decides what a usable row is, so a change to its rules changes what can be
 * saved as well as what can be opened.
 */
#include "widgets/WidgetSettingsFiles.h"

#include <QFileInfo>

#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"
#include "widgets/PicWidgetModel.h"

namespace {

// The marquee and hot files need an entry for every slot; the messenger file,
// read by its dialog with padding, ten items (nine entries and the empty last).
const SettingsFileMembers kMarqueeFile{SettingsFileKind::Marquee,
                                       "ZMDPicSet",
                                       6,
                                       10,
                                       11,
                                       ".zmd",
                                       "走马灯图片设置.zmd",
                                       "走马灯图片文件(*.zmd)|*.zmd",
                                       2,
                                       {3, 4},
                                       {3, 4, 5}};
// Fifteen entries, each ended by a separator, split into sixteen items with the last one empty,
// hence 15 and 16. The size is read from items 1 and 2 of field 1.
const SettingsFileMembers kHotFile{SettingsFileKind::Hot,
                                   "HOTPicSet",
                                   5,
                                   15,
                                   16,
                                   ".hot",
                                   "HOT图片设置.hot",
                                   "HOT图片文件(*.hot)|*.hot",
                                   1,
                                   {1, 2},
                                   {2, 3, 4}};
// Size field 0 switches the size check off, so the two size items here are not read.
const SettingsFileMembers kIMFile{SettingsFileKind::IM,
                                  "IMInfo",
                                  3,
                                  10,
                                  10,
                                  ".im",
                                  "在线聊天设置.im",
                                  "在线聊天文件(*.im)|*.im",
                                  0,
                                  {0, 0},
                                  {1, 2}};

// What a slot field's entries are, for the refusal's message.
QString listName(SettingsFileKind kind, int field)
{
    if (kind == SettingsFileKind::IM)
        return field == 1 ? QStringLiteral("描述") : QStringLiteral("代码");
    // The picture kinds keep address, link and tip in consecutive fields from their first slot
    // field on. Field 3 is thus the address in a marquee file (3 - 3 = 0) but the link in a hot
    // file (3 - 2 = 1).
    const int first = SettingsFileOf(kind).slotFields.value(0);
    switch (field - first) {
    case 0:
        return QStringLiteral("图片地址");
    case 1:
        return QStringLiteral("链接网址");
    default:
        return QStringLiteral("提示文字");
    }
}

QString slotName(SettingsFileKind kind, int slot)
{
    // Slots count from 0 in the code and from 1 in the messages.
    return kind == SettingsFileKind::IM
               ? QStringLiteral("第 ") + QString::number(slot + 1) + QStringLiteral(" 在线聊天工具")
               : QStringLiteral("第 ") + QString::number(slot + 1) + QStringLiteral(" 张图片");
}

// The fields 1 on of a file's row as the dialogs take them, or nothing when
// the reader refuses the table.
std::optional<QStringList> usableFields(SettingsFileKind kind, const Table& table)
{
    const SettingsFileMembers& m = SettingsFileOf(kind);
    // The null test has to come first, as the row is taken only from a table that has one. The
    // row's size is compared with a count that includes the version in field 0.
    if (IsNullTable(table) || table.first().size() < m.fields)
        return std::nullopt;
    // Drops the version, so from here on field f sits at index f - 1. Fields beyond the kind's
    // count are left out.
    QStringList fields = table.first().mid(1, m.fields - 1);
    if (m.sizeField > 0) {
        const QStringList size = SplitText(fields.at(m.sizeField - 1), kValueSeparator);
        // The index test comes before the item is read, so a size text with too few items is
        // refused instead of being read past its end.
        for (int item : m.sizeItems)
            if (item >= size.size() || !AreaNumber(size.at(item)))
                return std::nullopt;
    }
    for (int f : m.slotFields) {
        // A reference, so the separators put in for an empty field are part of the returned list.
        // Ten slots give ten separators, which split into eleven items and pass the test below.
        QString& text = fields[f - 1];
        if (text.isEmpty())
            text = kEntrySeparator.repeated(m.slots);
        // This is a minimum: a field with more entries than the kind has slots is accepted
        // unchanged.
        if (SplitText(text, kEntrySeparator).size() < m.minItems)
            return std::nullopt;
    }
    return fields;
}

}  // namespace

const SettingsFileMembers& SettingsFileOf(SettingsFileKind kind)
{
    switch (kind) {
    case SettingsFileKind::Marquee:
        return kMarqueeFile;
    case SettingsFileKind::Hot:
        return kHotFile;
    case SettingsFileKind::IM:
        break;
    }
    // The messenger kind leaves the switch by its break and ends here, so every path returns a
    // reference to a constant that lasts as long as the program.
    return kIMFile;
}

QString SettingsRecordText(SettingsFileKind kind, const QStringList& fields)
{
    // The fields are joined without any escaping. A field that held a record marker would be split
    // in the wrong place on reading, so SettingsSaveRefusal has to pass them before the text is
    // written.
    const QString field = QStringLiteral("</F>");
    QString text = AppVersion + field;
    for (const QString& f : fields)
        text += f + field;
    return text + QStringLiteral("<//R>") + QString::fromLatin1(SettingsFileOf(kind).table) + QStringLiteral("<///T>");
}

std::optional<QStringList> ReadSettingsFile(SettingsFileKind kind, const QString& path)
{
    // A file error and an unusable table give the same empty result, so the caller needs one
    // message for both.
    try {
        return usableFields(kind, ReadTable(path, QString::fromLatin1(SettingsFileOf(kind).table)));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

QString SettingsSaveRefusal(SettingsFileKind kind, const QStringList& fields)
{
    const SettingsFileMembers& m = SettingsFileOf(kind);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int field = int(i) + 1;
        const QString mark = RecordMarkerIn(fields.at(i));
        if (mark.isEmpty())
            continue;
        // Only slot fields can be traced to a slot; a marker elsewhere is reported for the area
        // settings as a whole.
        if (!m.slotFields.contains(field))
            return QStringLiteral("区域设置中含有不能保存的标记文字“") + mark +
                   QStringLiteral("”，文件没有保存。");
        const QStringList entries = SplitText(fields.at(i), kEntrySeparator);
        // The field is known to hold a marker; this finds the first entry that does, so that the
        // message can name the slot and the list to correct.
        for (qsizetype slot = 0; slot < entries.size(); ++slot)
            if (!RecordMarkerIn(entries.at(slot)).isEmpty())
                return slotName(kind, int(slot)) + QStringLiteral("的") + listName(kind, field) +
                       QStringLiteral("中含有不能保存的标记文字“") + mark +
                       QStringLiteral("”，文件没有保存。请您修改或重新选择后再保存。");
    }
    const QString table = QString::fromLatin1(m.table);
    // Builds the record in memory, parses it back and applies the reader's own test. A marquee
    // block with nine entries in a slot field, for example, is refused here before any file
    // exists.
    if (!usableFields(kind, ParseTable(table, SettingsRecordText(kind, fields))))
        return QStringLiteral("区域设置中的图片尺寸或图片数目不完整，文件没有保存。");
    return {};
}

QString WithSettingsExtension(SettingsFileKind kind, const QString& name)
{
    const QString ext = QString::fromLatin1(SettingsFileOf(kind).extension);
    // Only the comparison is lower-cased: "a.ZMD" is kept as it is, while "a.zmd.txt" becomes
    // "a.zmd.txt.zmd".
    return name.toLower().endsWith(ext) ? name : name + ext;
}

bool SaveSettingsWithBox(SettingsFileKind kind, const QStringList& fields)
{
    const SettingsFileMembers& m = SettingsFileOf(kind);
    if (const QString refusal = SettingsSaveRefusal(kind, fields); !refusal.isEmpty()) {
        MsgBox::info(refusal);
        return false;
    }
    const QString text = SettingsRecordText(kind, fields);
    FileDialog::Request request(QString(), QString::fromUtf8(m.filter), QString(), QString::fromUtf8(m.defaultName));
    const QString chosen = FileDialog::getSaveFileName(request);
    if (chosen.isEmpty())
        return false;
    const QString path = WithSettingsExtension(kind, chosen);
    // The extension rule can turn the chosen "a" into "a.zmd", a different file from the one
    // picked in the box, so replacing it is a question of its own.
    if (!FileDialog::mayReplaceMadeName(chosen, path, FileDialog::replaceQuestion(path)))
        return false;
    return SaveDataFile(text, path);
}

QString ChooseSettingsFile(SettingsFileKind kind)
{
    return FileDialog::getOpenFileName(FileDialog::Request(QString(), QString::fromUtf8(SettingsFileOf(kind).filter)));
}
