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
    return kIMFile;
}

QString SettingsRecordText(SettingsFileKind kind, const QStringList& fields)
{
    const QString field = QStringLiteral("</F>");
    QString text = AppVersion + field;
    for (const QString& f : fields)
        text += f + field;
    return text + QStringLiteral("<//R>") + QString::fromLatin1(SettingsFileOf(kind).table) + QStringLiteral("<///T>");
}

std::optional<QStringList> ReadSettingsFile(SettingsFileKind kind, const QString& path)
{
    const SettingsFileMembers& m = SettingsFileOf(kind);
    Table table;
    try {
        table = ReadTable(path, QString::fromLatin1(m.table));
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (IsNullTable(table) || table.first().size() < m.fields)
        return std::nullopt;
    QStringList fields = table.first().mid(1, m.fields - 1);
    if (m.sizeField > 0) {
        const QStringList size = SplitText(fields.at(m.sizeField - 1), kValueSeparator);
        for (int item : m.sizeItems)
            if (item >= size.size() || !AreaNumber(size.at(item)))
                return std::nullopt;
    }
    for (int f : m.slotFields) {
        QString& text = fields[f - 1];
        if (text.isEmpty())
            text = kEntrySeparator.repeated(m.slots);
        if (SplitText(text, kEntrySeparator).size() < m.minItems)
            return std::nullopt;
    }
    return fields;
}

QString WithSettingsExtension(SettingsFileKind kind, const QString& name)
{
    const QString ext = QString::fromLatin1(SettingsFileOf(kind).extension);
    return name.toLower().endsWith(ext) ? name : name + ext;
}

bool SaveSettingsWithBox(SettingsFileKind kind, const QStringList& fields)
{
    const SettingsFileMembers& m = SettingsFileOf(kind);
    const QString text = SettingsRecordText(kind, fields);
    FileDialog::Request request(QString(), QString::fromUtf8(m.filter), QString(), QString::fromUtf8(m.defaultName));
    const QString chosen = FileDialog::getSaveFileName(request);
    if (chosen.isEmpty())
        return false;
    const QString path = WithSettingsExtension(kind, chosen);
    if (!FileDialog::mayReplaceMadeName(chosen, path, FileDialog::replaceQuestion(path)))
        return false;
    return SaveDataFile(text, path);
}

QString ChooseSettingsFile(SettingsFileKind kind)
{
    return FileDialog::getOpenFileName(FileDialog::Request(QString(), QString::fromUtf8(SettingsFileOf(kind).filter)));
}
