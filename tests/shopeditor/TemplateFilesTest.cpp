/*
 * Tests how a shop template is named, checked, saved, opened, copied and previewed, mostly through
 * tables of inputs and expected results. Records come from templateOf with 41 fields unless a case
 * shortens or lengthens them to miss or exceed what their counts call for. Tests that touch files
 * run in a fixture with its own user folder. The command tests save a file first, then check what
 * opening or saving did to EditData and to settings 7 to 9. EditData, AppVersion and UserDataPath
 * are globals, so one test's values can reach the next unless they are set or reset.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "TemplateFixtures.h"
#include "TestSupport.h"
#include "platform/forms/MsgBox.h"
#include "shell/EditorTitles.h"
#include "shopeditor/TemplateFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/Pages.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace {

// A sound template record of the kind, with counts 2,0,0,1: 30 + 10 + 1 fields.
QStringList templateOf(const QString& kind, int fields = 41)
{
    // The kind is the fourth comma part of field 1 and the counts sit in field 8. Passing fewer
    // than 41 fields leaves both intact, so the length is the only thing wrong with such a record.
    return MakeRecord({{1, "0,0,0," + kind + ",0"}, {6, QStringLiteral("<p>页面</p>")}, {7, "750,600"}, {8, "2,0,0,1"}},
                      fields);
}

class TemplateFilesTest : public DataRootTest {
protected:
    // The base class sets up before dataPath is used. Tests write straight into the demo user's
    // folder, and one into temp below it, so the folders have to exist before a test body starts.
    void SetUp() override
    {
        DataRootTest::SetUp();
        CurrentUser = "demo";
        UserDataPath = dataPath("\\UserData\\demo");
        CreateAppFolders();
    }

    QString file(const QString& name) const { return dataPath("\\UserData\\demo\\" + name); }
};

TEST(TemplateFileNamesTest, ExtensionRule)
{
    // Only a final ".mb" counts as the extension, in any letter case, and its spelling is kept.
    // "shop.mbx" and "shopmb" do not end in it, so they get ".mb" added.
    const struct {
        const char *chosen, *stored;
    } cases[] = {{"/m/shop", "/m/shop.mb"},         {"/m/shop.mb", "/m/shop.mb"}, {"/m/shop.MB", "/m/shop.MB"},
                 {"/m/shop.Mb", "/m/shop.Mb"},      {"/m/shop.mbx", "/m/shop.mbx.mb"},
                 {"/m/店铺模板", "/m/店铺模板.mb"}, {"/m/shopmb", "/m/shopmb.mb"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithTemplateExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stored)) << c.chosen;
}

TEST(TemplateFileNamesTest, KindTables)
{
    // The expected titles end in the version, so the global is set here rather than taken from
    // whatever ran before.
    AppVersion = "2.0";
    // Kinds are compared as exact text: " 1" with a blank is as unknown as "4" or an empty kind.
    // An unknown kind gives empty texts and setting 0, which stands for no setting.
    const struct {
        const char *kind, *fileName, *prefix, *opened;
        int setting;
    } cases[] = {
        {"1", "旺铺首页自定义区模板.mb", "[网店自定义内容区制作] 版本：2.0", "提示：您打开的是网店自定义内容区模板。", 7},
        {"2", "宝贝模板.mb", "[宝贝描述模板制作] 版本：2.0", "提示：您打开的是宝贝描述模板。", 8},
        {"3", "旺铺首页左侧边栏模板.mb", "[网店左侧边栏容区制作] 版本：2.0", "提示：您打开的是网店左侧边栏容区模板。", 9},
        {"0", "", "", "", 0},
        {"4", "", "", "", 0},
        {"", "", "", "", 0},
        {" 1", "", "", "", 0},
    };
    for (const auto& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(DefaultTemplateFileName(kind), QString::fromUtf8(c.fileName));
        EXPECT_EQ(EditorTitlePrefix(kind), QString::fromUtf8(c.prefix));
        EXPECT_EQ(KindOpenedMessage(kind), QString::fromUtf8(c.opened));
        EXPECT_EQ(RememberedFileSetting(kind), c.setting);
    }
    EXPECT_EQ(EditorWindowTitle("[宝贝描述模板制作] 版本：2.0", "demo"), "[宝贝描述模板制作] 版本：2.0    欢迎 demo 使用！");
}

TEST_F(TemplateFilesTest, RememberedFilesLiveInSettingsSevenToNine)
{
    // Kind 2 maps to setting 8, so 7 must stay empty. Kind 1 has nothing remembered yet, and its
    // save dialog falls back to the default file name.
    RememberTemplateFile("2", "/m/宝贝.mb");
    EXPECT_EQ(GetUserSetting(8), "/m/宝贝.mb");
    EXPECT_EQ(RememberedTemplateFile("2"), "/m/宝贝.mb");
    EXPECT_EQ(GetUserSetting(7), "");
    EXPECT_EQ(SaveDialogName("2"), "/m/宝贝.mb");
    EXPECT_EQ(SaveDialogName("1"), "旺铺首页自定义区模板.mb");

    // Another kind remembers nothing and touches no setting.
    RememberTemplateFile("5", "/m/x.mb");
    EXPECT_EQ(RememberedTemplateFile("5"), "");
    for (int n : {5, 6, 10, 11, 12})
        EXPECT_EQ(GetUserSetting(n), "") << n;

    // Remembering an empty path clears the entry, after which the save dialog offers the default
    // name again.
    RememberTemplateFile("2", "");
    EXPECT_EQ(SaveDialogName("2"), "宝贝模板.mb");
}

TEST(TemplateRecordCheckTest, RecordsThatCannotBeOpened)
{
    // The kind comes from field 1 and the needed length from field 8, as 30 fixed fields plus
    // those the counts add. The count 99999999999 does not fit in 32 bits and must still end as
    // MissingFields; read as 0, it would ask for only 30 fields and the record would pass. Counts
    // that are not numbers do read as 0, so 30 fields are enough there.
    const struct {
        const char* name;
        Table table;
        RecordProblem problem;
    } cases[] = {
        {"null table", NullTable(), RecordProblem::NoTemplate},
        {"no rows", Table{}, RecordProblem::NoTemplate},
        {"kind 4", Table{templateOf("4")}, RecordProblem::UnknownKind},
        {"empty kind", Table{templateOf("")}, RecordProblem::UnknownKind},
        {"kind with a blank", Table{templateOf("1 ")}, RecordProblem::UnknownKind},
        {"no header", Table{MakeRecord({{8, "0,0,0,0"}})}, RecordProblem::UnknownKind},
        {"one field short of the counts", Table{templateOf("2", 40)}, RecordProblem::MissingFields},
        {"shorter than the fixed fields", Table{templateOf("2", 29)}, RecordProblem::MissingFields},
        {"counts far beyond the row", Table{MakeRecord({{1, "0,0,0,1"}, {8, "99999999999,0,0,0"}})},
         RecordProblem::MissingFields},
        {"exactly the fields the counts call for", Table{templateOf("3", 41)}, RecordProblem::None},
        {"counts that are no numbers count 0", Table{MakeRecord({{1, "0,0,0,1"}, {8, "a,b"}})}, RecordProblem::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTemplateTable(c.table), c.problem) << c.name;
}

TEST_F(TemplateFilesTest, SavedTemplateOpensFieldForField)
{
    // Field 21 mixes a character outside the 16-bit range, a line break, quotes and both list
    // separators, none of which may change on the way to disk and back. Field 40 is the last one,
    // so a lost tail would show as well.
    QStringList record = templateOf("2");
    record[21] = QStringLiteral("<p>纯棉 𠀀\r\n\"引号\" {,} , </p>");
    record[40] = Entries({"a.jpg", "http://x", "", "0", "1", "2"});
    const QString path = file("我的模板.mb");
    ASSERT_EQ(SaveTemplateFile(record, path), SaveOutcome::Saved);
    EXPECT_FALSE(QFile::exists(path + ".tmp"));
    EXPECT_FALSE(readFileBytes(path).contains("Template"));  // stored scrambled

    const TemplateFileRead read = ReadTemplateFile(path);
    ASSERT_EQ(read.status, TemplateFileRead::Ok);
    EXPECT_EQ(read.fields, record);
    // Each field is closed by its own mark, also an empty last one, so the number of fields can be
    // recovered from the text.
    EXPECT_EQ(TemplateRecordText({"a", ""}), "a</F></F><//R>Template<///T>");
}

TEST_F(TemplateFilesTest, SaveRefusesRecordMarkersAndKeepsTheOldFile)
{
    // A field that holds one of the three marks would be cut apart when the file is read back, so
    // saving is refused before anything is written. The old file must keep its bytes and a new
    // path must not come into being. FieldWithRecordMarker gives the index of the field at fault,
    // or -1 if there is none.
    const QString path = file("t.mb");
    ASSERT_EQ(SaveTemplateFile(templateOf("1"), path), SaveOutcome::Saved);
    const QByteArray before = readFileBytes(path);
    for (const char* marker : {"</F>", "<//R>", "<///T>"}) {
        QStringList record = templateOf("1");
        record[21] = QStringLiteral("text ") + marker + " more";
        EXPECT_EQ(FieldWithRecordMarker(record), 21) << marker;
        EXPECT_EQ(SaveTemplateFile(record, path), SaveOutcome::Refused) << marker;
        EXPECT_EQ(SaveTemplateFile(record, file("new.mb")), SaveOutcome::Refused) << marker;
    }
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(file("new.mb")));
    EXPECT_EQ(FieldWithRecordMarker(templateOf("1")), -1);
}

TEST_F(TemplateFilesTest, FilesThatAreNoTemplates)
{
    // A null path counts as Missing, the same as a file that is not there. Whatever exists but
    // cannot be used is Unusable, as the cases below show.
    EXPECT_EQ(ReadTemplateFile(file("none.mb")).status, TemplateFileRead::Missing);
    EXPECT_EQ(ReadTemplateFile(QString()).status, TemplateFileRead::Missing);

    // Each of these three files has one fault: the table name, the kind, or 35 fields where the
    // counts need 41.
    ASSERT_TRUE(WriteTable(Table{templateOf("1")}, file("other.mb"), "Site"));
    ASSERT_TRUE(WriteTable(Table{templateOf("9")}, file("kind9.mb"), "Template"));
    ASSERT_TRUE(WriteTable(Table{templateOf("1", 35)}, file("short.mb"), "Template"));
    // The length 17 takes in the literal's closing zero byte, so the noise also holds a zero.
    writeFileBytes(file("noise.mb"), QByteArray("\x01\x02\x03 not a record", 17));
    writeFileBytes(file("empty.mb"), QByteArray());
    QDir().mkpath(file("folder.mb"));
    {
        // The file is stretched to just over the size limit without writing its content. The inner
        // block closes it before it is read.
        QFile big(file("big.mb"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxTemplateFileBytes + 2));
    }
    for (const char* name : {"other.mb", "kind9.mb", "short.mb", "noise.mb", "empty.mb", "folder.mb", "big.mb"}) {
        const TemplateFileRead read = ReadTemplateFile(file(name));
        EXPECT_EQ(read.status, TemplateFileRead::Unusable) << name;
        EXPECT_TRUE(read.fields.isEmpty()) << name;
    }
}

TEST(TemplateLoadTest, LibraryRecordIsCheckedBeforeEditDataChanges)
{
    // EditData outlives a test, so it is reset here and again at the end.
    ResetDialogExchange();
    const QStringList open = templateOf("1");
    InstallTemplate(open);
    ASSERT_EQ(EditData.size(), 2);

    // A rejected table must leave both rows of EditData alone, so the check has to come before the
    // install.
    EXPECT_FALSE(LoadLibraryTemplate(NullTable()));
    EXPECT_FALSE(LoadLibraryTemplate(Table{templateOf("2", 40)}));
    EXPECT_EQ(EditData.size(), 2);
    EXPECT_EQ(EditData[0], open);

    // Four fields more than the counts need are accepted and kept. Only the first row of the table
    // is used; the second row of EditData is a blank record of the same length, here 45.
    const QStringList next = templateOf("1", 45);
    EXPECT_TRUE(LoadLibraryTemplate(Table{next, templateOf("1")}));
    ASSERT_EQ(EditData.size(), 2);
    EXPECT_EQ(EditData[0], next);
    EXPECT_EQ(EditData[1], QStringList(45));
    ResetDialogExchange();
}

TEST(TemplateLoadTest, KindSwitch)
{
    AppVersion = "2.0";
    // The first argument is the kind the window has now. A switch is planned only if the record's
    // kind differs from it.
    const KindSwitch other = PlanKindSwitch("1", templateOf("2"));
    EXPECT_TRUE(other.changes);
    EXPECT_EQ(other.kind, "2");
    EXPECT_EQ(other.titlePrefix, "[宝贝描述模板制作] 版本：2.0");
    EXPECT_EQ(other.message, "提示：您打开的是宝贝描述模板。");

    const KindSwitch same = PlanKindSwitch("3", templateOf("3"));
    EXPECT_FALSE(same.changes);
    EXPECT_TRUE(same.message.isEmpty());
}

TEST(TemplateLoadTest, CanvasSize)
{
    // A pixel is 15 twips, so 750 gives 11250. A fraction is dropped before the conversion: 950.5
    // counts as 950 and gives 14250. Width and height are judged apart, so a negative, unreadable
    // or far too large width has no value while the height keeps its own, and 0 is a valid height.
    const struct {
        const char* size;
        std::optional<qint32> width, height;
    } cases[] = {
        {"750,abc", 11250, std::nullopt},
        {"750,3000", 11250, 45000},  // taller than a 16-bit twip value
        {"950.5,600", 14250, 9000},
        {"-5,10", std::nullopt, 150},
        {"", std::nullopt, std::nullopt},
        {"2000000,0", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const CanvasTwips t = CanvasSizeFor(MakeRecord({{7, c.size}}));
        EXPECT_EQ(t.width, c.width) << c.size;
        EXPECT_EQ(t.height, c.height) << c.size;
    }
}

TEST(TemplateCopyTest, CopyPlans)
{
    const CopyPlan closed = PlanCopy(false, "<p>x</p>");
    EXPECT_FALSE(closed.setClipboard);
    EXPECT_TRUE(closed.warning);
    EXPECT_EQ(closed.message, "请您先从“模板库”或“打开模板”功能中调出模板后再进行复制代码的操作。");

    // An open template without code must leave the clipboard as it was, with a message of its own.
    const CopyPlan empty = PlanCopy(true, "");
    EXPECT_FALSE(empty.setClipboard);
    EXPECT_EQ(empty.message, TemplateTexts::NoCodeToCopy);

    const CopyPlan copied = PlanCopy(true, "<p>x</p>");
    EXPECT_TRUE(copied.setClipboard);
    EXPECT_FALSE(copied.warning);
    EXPECT_EQ(copied.message, "模板代码成功复制到剪贴板中，请在淘宝(拍拍、有啊)的相关代码编辑处\r\r"
                              "单击鼠标右键后选择“粘贴”或按“Ctrl+V”键引用。");
    EXPECT_EQ(TemplateTexts::FileMissing("/m/a.mb"), "遇到错误！模板文件：/m/a.mb 不存在，打开模反失败。");
}

TEST_F(TemplateFilesTest, PreviewPageByteForByte)
{
    // The old content is longer than the new page, so a write that did not cut the file would
    // leave a tail and fail the comparison.
    writeFileBytes(file("temp\\mbtemp.html"), "an older, longer preview page than the new one");
    const QString path = WritePreviewPage(QStringLiteral("<table><tr><td>欢迎光临本店</td></tr></table>"));
    EXPECT_EQ(path, file("temp\\mbtemp.html"));
    EXPECT_EQ(readFileBytes(path), readFileBytes(TEST_FILE("golden/mbtemp.html")));

    EXPECT_TRUE(PreviewPageText("").endsWith("<div align=\"center\">\r</div></body></html>"));
    // Without a user folder there is nowhere to write, and the empty path tells the caller so.
    UserDataPath.clear();
    EXPECT_TRUE(WritePreviewPage("x").isEmpty());
}

}  // namespace

namespace {

class TemplateCommandsTest : public TemplateFilesTest {};

TEST_F(TemplateCommandsTest, OpeningAFileOfAnotherKindSwitchesAndRemembersIt)
{
    AppVersion = "2.0";
    const QString path = file("item.mb");
    ASSERT_EQ(SaveTemplateFile(templateOf("2"), path), SaveOutcome::Saved);

    // The window is of kind 1 and the file of kind 2. The path is remembered under the file's
    // kind, in setting 8, and setting 7 stays empty.
    const OpenResult r = OpenTemplateFile("1", path);
    ASSERT_EQ(r.status, OpenResult::Opened);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(r.kindSwitch.changes);
    EXPECT_EQ(r.kindSwitch.message, "提示：您打开的是宝贝描述模板。");
    EXPECT_EQ(r.canvas.width, 11250);
    EXPECT_EQ(r.canvas.height, 9000);
    EXPECT_EQ(EditData[0], templateOf("2"));
    EXPECT_EQ(GetUserSetting(8), path);
    EXPECT_EQ(GetUserSetting(7), "");
}

TEST_F(TemplateCommandsTest, FailedOpensChangeOnlyWhatTheyShould)
{
    const QString good = file("good.mb");
    ASSERT_EQ(SaveTemplateFile(templateOf("1"), good), SaveOutcome::Saved);
    ASSERT_EQ(OpenTemplateFile("1", good).status, OpenResult::Opened);
    // This copy holds both rows, so the comparisons below also catch a change to the second one.
    const Table open = EditData;

    // Not a template: nothing changes, the remembered file stays.
    ASSERT_TRUE(WriteTable(Table{templateOf("1", 35)}, file("short.mb"), "Template"));
    const OpenResult bad = OpenTemplateFile("1", file("short.mb"));
    EXPECT_EQ(bad.status, OpenResult::Unusable);
    EXPECT_EQ(bad.message, "无法打开文件！");
    EXPECT_FALSE(bad.kindSwitch.changes);
    EXPECT_EQ(EditData, open);
    EXPECT_EQ(GetUserSetting(7), good);

    // A missing file clears the remembered file of the window's kind only.
    RememberTemplateFile("3", "/m/side.mb");
    const OpenResult missing = OpenTemplateFile("1", file("gone.mb"));
    EXPECT_EQ(missing.status, OpenResult::Missing);
    EXPECT_EQ(missing.message, TemplateTexts::FileMissing(file("gone.mb")));
    EXPECT_EQ(EditData, open);
    EXPECT_EQ(GetUserSetting(7), "");
    EXPECT_EQ(GetUserSetting(9), "/m/side.mb");
}

TEST_F(TemplateCommandsTest, UnusableSettingsDoNotFailTheCommands)
{
    // A folder where the member's settings file belongs.
    QFile::remove(file("u0.dat"));
    // With a folder in its place the settings file can be neither read nor written. Saving and
    // opening must still succeed; only the remembered path is lost, and the dialog name falls back
    // to the default.
    ASSERT_TRUE(QDir().mkpath(file("u0.dat")));
    const SaveResult saved = SaveOpenTemplate("1", templateOf("1"), file("t"));
    EXPECT_EQ(saved.outcome, SaveOutcome::Saved);
    EXPECT_EQ(OpenTemplateFile("1", saved.path).status, OpenResult::Opened);
    EXPECT_EQ(RememberedTemplateFile("1"), "");
    EXPECT_EQ(SaveDialogName("1"), "旺铺首页自定义区模板.mb");
}

TEST_F(TemplateCommandsTest, SaveAppendsTheExtensionAndRemembersOnlyWhatWasWritten)
{
    const SaveResult saved = SaveOpenTemplate("3", templateOf("3"), file("side"));
    EXPECT_EQ(saved.outcome, SaveOutcome::Saved);
    EXPECT_EQ(saved.path, file("side.mb"));
    EXPECT_EQ(saved.message, "模板保存成功！");
    EXPECT_TRUE(QFile::exists(file("side.mb")));
    EXPECT_EQ(GetUserSetting(9), file("side.mb"));

    QStringList marked = templateOf("3");
    marked[6] = "<p></F></p>";
    const SaveResult refused = SaveOpenTemplate("3", marked, file("other"));
    EXPECT_EQ(refused.outcome, SaveOutcome::Refused);
    EXPECT_EQ(refused.message, TemplateTexts::MarkerRefused);
    EXPECT_FALSE(QFile::exists(file("other.mb")));
    EXPECT_EQ(GetUserSetting(9), file("side.mb"));

    // A write that fails has reported itself and remembers nothing.
    const SaveResult failed = SaveOpenTemplate("3", templateOf("3"), file("side.mb/inside"));
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    EXPECT_TRUE(failed.message.isEmpty());
    ASSERT_FALSE(MsgBox::shown().isEmpty());
    EXPECT_EQ(MsgBox::shown().last().text, "遇到意外错误！请您退出软件后重新登录本软件再试。");
    EXPECT_EQ(GetUserSetting(9), file("side.mb"));
    EXPECT_EQ(TemplateTexts::ReplaceQuestion("/m/a.mb"), "/m/a.mb 已存在。\r要替换它吗？");
}

}  // namespace

namespace {

TEST(TemplateViewTest, PageViewAroundTheCanvas)
{
    // The browser is 5000 wider and 10000 taller than the canvas. The canvas is centred in the
    // view, (15000 - 11250) / 2 = 1875, and its left edge turns negative when the view is
    // narrower. The scroll range is height minus bar, 45000 - 6000 = 39000, and never drops below
    // 0.
    const struct {
        qint32 w, h, view, bar;
        PageViewGeometry g;
    } cases[] = {
        {11250, 45000, 15000, 6000, {16250, 55000, 1875, 39000}},
        {11250, 3000, 9000, 6000, {16250, 13000, -1125, 0}},
    };
    for (const auto& c : cases) {
        const PageViewGeometry g = PageViewFor(c.w, c.h, c.view, c.bar);
        EXPECT_EQ(g.browserWidth, c.g.browserWidth);
        EXPECT_EQ(g.browserHeight, c.g.browserHeight);
        EXPECT_EQ(g.canvasLeft, c.g.canvasLeft);
        EXPECT_EQ(g.scrollMax, c.g.scrollMax);
    }
}

TEST(TemplateViewTest, LibraryPageLosesItsMarks)
{
    // Both the body marks and the numbered picture marks go, while the markup between them stays.
    const QStringList r = MakeRecord(
        {{6, "<html><!--Body_Code_Star--><!--Pic_Code0_Star--><img><!--Pic_Code0_End--><!--Body_Code_End--></html>"},
         {8, "1,0,0,0"}});
    EXPECT_EQ(LibraryPageText(r), "<html><img></html>");
}

}  // namespace


namespace {

TEST(TemplateViewTest, PreviewPageParsesWithAStrictReader)
{
    // An unclosed or crossed tag makes the parse fail. The lookups below can be chained because
    // pugixml returns an empty node for a missing child, which then fails the comparison instead
    // of crashing.
    const QByteArray text = PreviewPageText(QStringLiteral("<table><tr><td>店</td></tr></table>")).toUtf8();
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(text.constData(), text.size());
    ASSERT_TRUE(r) << r.description();
    const pugi::xml_node html = doc.child("html");
    EXPECT_EQ(QString::fromUtf8(html.child("head").child_value("title")), "模板");
    const pugi::xml_node div = html.child("body").child("div");
    EXPECT_STREQ(div.attribute("align").value(), "center");
    EXPECT_EQ(QString::fromUtf8(div.child("table").child("tr").child_value("td")), "店");
}

}  // namespace
