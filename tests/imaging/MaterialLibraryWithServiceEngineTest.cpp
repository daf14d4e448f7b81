// The material library in the real web engine against the stand-in's material
// pages: the member clicks a material in the page and confirms, and the editor
// that opened the library finds the choice in its controls. The three editors
// are stood in for by windows holding the controls the library reads and fills.
// Set VELMORA_GRAB_DIR to keep a picture of the library there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <functional>
#include <memory>

#include "EngineScript.h"
#include "InProcessService.h"
#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "imaging/frm素材.h"
#include "localservice/Server.h"
#include "localservice/handlers/MaterialPages.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Paths.h"
#include "platform/web/EngineWebView.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"
#include "store/Settings.h"

namespace {

// An opener of the library with the controls it reads and fills.
class EditorFixture : public Form {
public:
    explicit EditorFixture(const QString& name) : Form(name)
    {
        for (const char* label : {"labSCURL", "labBJFlag", "labQJFlag", "labURLFlag", "labSCPicURL"})
            (new QLabel(this))->setObjectName(QString::fromLatin1(label));
        for (const char* box : {"txtQJW", "txtQJH"})
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(box));
        auto* sp = new QComboBox(this);
        sp->setObjectName(QStringLiteral("cobQJSP"));
        sp->addItems({QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
        auto* cz = new QComboBox(this);
        cz->setObjectName(QStringLiteral("cobQJCZ"));
        cz->addItems({QStringLiteral("居中"), QStringLiteral("顶端"), QStringLiteral("底端")});
    }
    QString text(const char* name) const
    {
        if (auto* l = control<QLabel>(QString::fromLatin1(name)))
            return l->text();
        if (auto* b = control<QLineEdit>(QString::fromLatin1(name)))
            return b->text();
        return control<QComboBox>(QString::fromLatin1(name))->currentText();
    }
    void setText(const char* name, const QString& t) { control<QLabel>(QString::fromLatin1(name))->setText(t); }
};

const QString kSign = QStringLiteral("frm店招图片设置");
const QString kArea = QStringLiteral("frm图片设置");
const QString kBranch = QStringLiteral("frm分店设置");

class MaterialLibraryEngineTest : public StandInTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        CurrentUser = QStringLiteral("demo");
        UserDataPath = Paths::data(QStringLiteral("\\UserData\\demo"));
        QDir().mkpath(UserDataPath);
        WebView::setBackend(WebView::Backend::Engine);
        Forms::resetForTests();
        RegisterImagingForms();
        for (const QString& name : {kSign, kArea, kBranch})
            Forms::registerForm(name, [name] { return new EditorFixture(name); });
    }
    void TearDown() override
    {
        Forms::resetForTests();
        for (const QString& name : {kSign, kArea, kBranch})
            Forms::unregisterForm(name);
        WebView::setBackend(WebView::Backend::Headless);
        server->stop();
        StandInTest::TearDown();
    }

    QString pageUrl(const QString& path) const { return QStringLiteral("http://") + ServiceHost(FixedHost::Pages) + path; }

    EditorFixture* editor(const QString& name, qint16 id, const QString& path)
    {
        auto* e = dynamic_cast<EditorFixture*>(Forms::load(name));
        e->setText("labSCURL", pageUrl(path));
        PicEditorId = id;
        return e;
    }

    int requests(const QString& path) const { return int(server->requestLog().of(path).size()); }

    static EngineWebView* web(frm素材& f) { return dynamic_cast<EngineWebView*>(f.webSC); }

    // Shows the library modally; `drive` acts as the member while it is open.
    int openLibrary(const std::function<void(frm素材&)>& drive)
    {
        Forms::setModalHook([&](Form& form) {
            auto& f = dynamic_cast<frm素材&>(form);
            f.show();
            web(f)->engineView();
            drive(f);
            const int code = f.result();
            if (Forms::isLoaded(QStringLiteral("frm素材"))) {
                EXPECT_FALSE(f.isVisible()) << "the library should have hidden itself";
            }
            return code;
        });
        return Forms::showModal(QStringLiteral("frm素材"));
    }

    // Waits until the page's text holds `text`.
    static bool waitForText(frm素材& f, const QString& text)
    {
        return QTest::qWaitFor([&] { return web(f)->pageText().value_or(QString()).contains(text); }, kEnginePageMs);
    }

    // A real mouse click on material `index` (from 0) where the engine lays it out.
    // The address material `index` hands back.
    static QString address(frm素材& f, int index)
    {
        return web(f)->evaluate(QStringLiteral("document.querySelectorAll('a.entry')[%1].getAttribute('data-id')").arg(index))
            .value_or(QVariant())
            .toString();
    }

    // `mark`: the text the click leaves on the page; this material's own
    // "{{{address}}}" when empty.
    static void clickMaterial(frm素材& f, int index, const QString& mark = {})
    {
        const QVariantList box =
            web(f)->evaluate(QStringLiteral("(function(){var r=document.querySelectorAll('a.entry')[%1]"
                                            ".getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()")
                                 .arg(index))
                .value_or(QVariant())
                .toList();
        ASSERT_EQ(box.size(), 2);
        QWidget* target = web(f)->engineView()->focusProxy();
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(qRound(box[0].toDouble()), qRound(box[1].toDouble())));
        // Wait for this material's own mark: after an earlier choice the page
        // already shows "}}}", and OK would read that choice.
        ASSERT_TRUE(waitForText(f, mark.isEmpty() ? QStringLiteral("{{{") + address(f, index) + QStringLiteral("}}}") : mark));
    }

};

TEST_F(MaterialLibraryEngineTest, TheSignGetsTheBackgroundAndTheLibraryKeepsItsPage)
{
    EditorFixture* sign = editor(kSign, 1, QStringLiteral("/shop/sc01/bj0.aspx"));
    ReDimArgs(DialogParams, 14);
    QString chosen;
    openLibrary([&](frm素材& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("素材库"));
        ASSERT_TRUE(waitForText(f, QStringLiteral("[[[]]]")));
        // Before a choice: the message, and the library stays.
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, frm素材::kNothingChosen);
        EXPECT_TRUE(f.isVisible());
        chosen = address(f, 1);
        clickMaterial(f, 1);
        const QString grabDir = qEnvironmentVariable("VELMORA_GRAB_DIR");
        if (!grabDir.isEmpty()) {
            // The pictures come from the static host; give them a moment to show.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return web(f)->evaluate(QStringLiteral("Array.prototype.every.call(document.images,function(i){return i.complete})"))
                    .value_or(false)
                    .toBool();
            }, kEnginePageMs));
            EXPECT_TRUE(FramePainted(*web(f), kEnginePageMs));
            EXPECT_TRUE(f.grab().save(grabDir + QStringLiteral("/material-library.png")));
        }
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    ASSERT_TRUE(chosen.contains(QStringLiteral("/material/bj0/2_950x150.jpg"))) << chosen.toStdString();
    EXPECT_EQ(DialogParams[3], chosen);
    EXPECT_EQ(GetUserSetting(12), chosen);
    EXPECT_EQ(sign->text("labBJFlag"), QStringLiteral("3"));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frm素材")));
    EXPECT_EQ(requests(QStringLiteral("/shop/sc01/bj0.aspx")), 1);

    // The second opening shows the same page, as the member left it, without a
    // new request; Refresh asks for it again.
    DialogParams[3].clear();
    openLibrary([&](frm素材& f) {
        EXPECT_TRUE(web(f)->pageText().value_or(QString()).contains(QStringLiteral("{{{") + chosen + QStringLiteral("}}}")));
        EXPECT_EQ(requests(QStringLiteral("/shop/sc01/bj0.aspx")), 1);
        QTest::mouseClick(f.cmdRefresh, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests(QStringLiteral("/shop/sc01/bj0.aspx")) == 2; }, kEnginePageMs));
        ASSERT_TRUE(waitForText(f, QStringLiteral("[[[]]]")));
        // Cancel hands nothing back.
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(DialogParams[3].isEmpty());
    EXPECT_EQ(GetUserSetting(12), chosen);
}

TEST_F(MaterialLibraryEngineTest, TheAreaGetsABackgroundOrAForegroundWithItsSize)
{
    EditorFixture* area = editor(kArea, 0, QStringLiteral("/shop/sc01/bj3.aspx"));
    ReDimArgs(DialogParams, 7);
    DialogParams[0] = QStringLiteral("3");
    DialogParams[1] = QStringLiteral("480");
    DialogParams[2] = QStringLiteral("260");
    area->setText("labURLFlag", QStringLiteral("0"));
    QString background;
    openLibrary([&](frm素材& f) {
        ASSERT_TRUE(waitForText(f, QStringLiteral("[[[]]]")));
        background = address(f, 0);
        clickMaterial(f, 0);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(DialogParams[3], background);
    EXPECT_EQ(area->text("labBJFlag"), QStringLiteral("3"));
    EXPECT_TRUE(DialogParams[4].isEmpty());

    // The foreground page: the area designer unloads the library to switch.
    Forms::unload(QStringLiteral("frm素材"));
    area->setText("labURLFlag", QStringLiteral("1"));
    area->setText("labSCURL", pageUrl(QStringLiteral("/shop/sc01/qj3.aspx")));
    QString sized;
    openLibrary([&](frm素材& f) {
        ASSERT_TRUE(waitForText(f, QStringLiteral("[[[]]]")));
        sized = address(f, 0);
        clickMaterial(f, 0);
        EXPECT_TRUE(web(f)->pageText().value_or(QString()).contains(QStringLiteral("[[[300,200,1,2,]]]")));
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(DialogParams[4], sized);
    EXPECT_EQ(DialogParams[3], background);
    EXPECT_EQ(DialogParams[5], QStringLiteral("300"));
    EXPECT_EQ(DialogParams[6], QStringLiteral("200"));
    EXPECT_EQ(area->text("txtQJW"), QStringLiteral("300"));
    EXPECT_EQ(area->text("txtQJH"), QStringLiteral("200"));
    EXPECT_EQ(area->text("cobQJSP"), QStringLiteral("左对齐"));
    EXPECT_EQ(area->text("cobQJCZ"), QStringLiteral("底端"));
    EXPECT_EQ(area->text("labQJFlag"), QStringLiteral("3"));

    // A foreground without a size block takes the area's size, centred.
    QString unsized;
    openLibrary([&](frm素材& f) {
        const int last = web(f)->evaluate(QStringLiteral("document.querySelectorAll('a.entry').length")).value_or(0).toInt() - 1;
        unsized = address(f, last);
        clickMaterial(f, last);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(DialogParams[4], unsized);
    EXPECT_NE(unsized, sized);
    EXPECT_EQ(DialogParams[5], QStringLiteral("480"));
    EXPECT_EQ(DialogParams[6], QStringLiteral("260"));
    EXPECT_EQ(area->text("txtQJW"), QStringLiteral("480"));
    EXPECT_EQ(area->text("txtQJH"), QStringLiteral("260"));
    EXPECT_EQ(area->text("cobQJSP"), QStringLiteral("居中"));
    EXPECT_EQ(area->text("cobQJCZ"), QStringLiteral("居中"));
}

TEST_F(MaterialLibraryEngineTest, TheBranchGetsItsBanner)
{
    EditorFixture* branch = editor(kBranch, 3, QStringLiteral("/shop/sc01/fd.aspx"));
    QString banner;
    openLibrary([&](frm素材& f) {
        ASSERT_TRUE(waitForText(f, QStringLiteral("[[[]]]")));
        banner = address(f, 2);
        clickMaterial(f, 2);
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    });
    EXPECT_TRUE(banner.contains(QStringLiteral("/material/fd/3_")));
    EXPECT_EQ(branch->text("labSCPicURL"), banner);
}

TEST_F(MaterialLibraryEngineTest, BrokenPagesHandNothingBack)
{
    EditorFixture* sign = editor(kSign, 1, QStringLiteral("/shop/sc01/bj0.aspx"));
    ReDimArgs(DialogParams, 14);
    // A page with "}}}" but no "{{{" before it counts as nothing chosen.
    SetMaterialPageMode(server->state(), localservice::MaterialPageMode::CloseWithoutOpen);
    openLibrary([&](frm素材& f) {
        ASSERT_TRUE(waitForText(f, QStringLiteral("[[[]]]")));
        clickMaterial(f, 0, QStringLiteral("}}}"));
        MsgBox::clear();
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, frm素材::kNothingChosen);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(DialogParams[3].isEmpty());
    EXPECT_TRUE(sign->text("labBJFlag").isEmpty());
    EXPECT_TRUE(GetUserSetting(12).isEmpty());

    // A page that is not a material page: the message, and the library unloads.
    Forms::unload(QStringLiteral("frm素材"));
    SetMaterialPageMode(server->state(), localservice::MaterialPageMode::WithoutMarks);
    openLibrary([&](frm素材& f) {
        ASSERT_TRUE(waitForText(f, QStringLiteral("服务器繁忙")));
        MsgBox::clear();
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        EXPECT_EQ(MsgBox::last().text, frm素材::kReadFailed);
        EXPECT_EQ(MsgBox::last().title, QStringLiteral("提示"));
    });
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frm素材")));
    EXPECT_TRUE(DialogParams[3].isEmpty());
    EXPECT_TRUE(sign->text("labBJFlag").isEmpty());
}

TEST_F(MaterialLibraryEngineTest, AnyOtherEditorOpensNothing)
{
    editor(kSign, 2, QStringLiteral("/shop/sc01/bj0.aspx"));
    openLibrary([&](frm素材& f) {
        // A round trip through the page: a navigation the opening had asked
        // for would have been handed to the engine before it.
        runScript(*web(f), QStringLiteral("0"));
        EXPECT_TRUE(f.webSC->location().isEmpty());
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(requests(QStringLiteral("/shop/sc01/bj0.aspx")), 0);
}

}  // namespace
