#include "shopeditor/frm网店网页模板.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/WebView.h"
#include "shopeditor/TemplateLibrary.h"
#include "store/DialogExchange.h"
#include "store/Downloads.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/TextHelpers.h"

namespace {

const QString kNothingChosen = QStringLiteral("您尚未选择要调用的模板或模板尚未加载完成，请您稍后再试...");
const QString kPageNotLoaded = QStringLiteral("模板数据尚未加载完成！请您稍后再试...");
const QString kLoadFailed = QStringLiteral("模板数据加载失败！请您稍后再试...");

// The kind of the editor that opened the library; empty without one.
QString editorKind()
{
    const QLabel* label = Forms::find<QLabel>(QStringLiteral("frm网店网页装修"), QStringLiteral("labAboutMe"));
    return label ? label->text() : QString();
}

// Downloads the record into the scratch file and reads its "Template" table;
// the null table when anything on the way fails.
Table downloadTemplate(const QString& id)
{
    // Without a member there is no folder of theirs to download into.
    if (UserDataPath.isEmpty())
        return NullTable();
    const QString path = Paths::resolve(UserDataPath, QStringLiteral("\\shopmb.dat"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Table table = NullTable();
    try {
        if (DownloadUrlToFile(TemplateRecordUrl(id), path))
            table = ReadTable(path, QStringLiteral("Template"));
    } catch (const FileError&) {
        // The member's folder cannot be written or read: the template did not
        // arrive, which is what the member is told.
    }
    QApplication::restoreOverrideCursor();
    return table;
}

}  // namespace

frm网店网页模板::frm网店网页模板() : GalleryDialog(QStringLiteral("frm网店网页模板")) {}

QString frm网店网页模板::galleryUrl() const { return TemplateGalleryUrl(editorKind()); }

void frm网店网页模板::cmdOK_Click()
{
    const std::optional<QString> text = webMB->pageText();
    const GalleryChoice choice = text ? ReadGalleryChoice(*text) : GalleryChoice::NotLoaded;
    if (choice == GalleryChoice::NothingYet) {
        MsgBox::info(kNothingChosen);
        return;
    }
    if (choice == GalleryChoice::NotLoaded) {
        MsgBox::info(kPageNotLoaded);
        return;
    }

    const QString id = GetTextBetweenMarks(*text, QStringLiteral("{{{"), QStringLiteral("}}}"));
    const Table table = id.isEmpty() ? NullTable() : downloadTemplate(id);
    // A record the editor could not open would leave it with a broken
    // template; the open one stays instead.
    if (!IsUsableTemplateTable(table)) {
        MsgBox::info(kLoadFailed);
        return;
    }

    const QStringList& record = table.first();
    EditData = MakeTable(2, record.size());
    EditData[0] = record;
    DialogResult = 1;
    Hide();
}

