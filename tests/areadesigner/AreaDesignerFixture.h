#pragma once
// The area designer's opener in tests: the demo member logged in against the
// stand-in with a registered sub-domain and the site downloaded, a stand-in
// builder window with the boxes and labels the designer reaches by name, and
// the builder's edit steps (the area's page copied to setpic.html, DialogParams
// from version 0, PicEditorId 0) before the designer is shown. A test hands
// `open` what the member does while the designer is shown; the update run's
// window runs its tick at once.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

#include "AreaDesignerArgs.h"
#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/frm图片设置.h"
#include "areadesigner/frm更新网站.h"
#include "localservice/SiteStore.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/system/Desktop.h"
#include "platform/text/CodePage.h"
#include "platform/web/WebView.h"
#include "site/AreaPages.h"
#include "site/HomePage.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"
#include "store/MemberContext.h"
#include "store/RecordTable.h"
#include "store/Settings.h"

namespace areatest {

inline const QString kDesigner = QStringLiteral("frm图片设置");
inline const QString kBuilder = QStringLiteral("frm网店官网");

class BuilderFixture : public Form {
public:
    BuilderFixture() : Form(kBuilder)
    {
        auto* goods = new QComboBox(this);
        goods->setObjectName(QStringLiteral("cobGoodsType"));
        goods->setEditable(true);
        auto* domain = new QLineEdit(this);
        domain->setObjectName(QStringLiteral("txtDomainName"));
        domain->hide();
        HiddenLabel(this, "labWidth");
        HiddenLabel(this, "labHeight");
        HiddenLabel(this, "labAddWatermark");
    }
};

inline QString PageText(const QString& name) { return CodePage::decode(readFileBytes(SitePagePath(name))); }

}  // namespace areatest

class AreaDesignerTest : public DemoServiceTest {
protected:
    virtual WebView::Backend backend() const { return WebView::Backend::Headless; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ResetDialogExchange();
        WebView::setBackend(backend());
        AppVersion = QStringLiteral("2.0");
        Forms::resetForTests();
        RegisterAreaDesignerForms();
        Forms::registerForm(areatest::kBuilder, [] { return new areatest::BuilderFixture; });
        Forms::registerPlaceholder(QStringLiteral("frm注册域名"), QStringLiteral("注册网站域名"));
        Forms::load(areatest::kBuilder);
        Forms::setModalHook([this](Form& f) { return modal(f); });
        FileDialog::clear();
        ColorDialog::clear();
        Desktop::setOpenUrlHook([this](const QUrl& u) {
            opened << u.toString();
            return true;
        });
        ASSERT_TRUE(DownloadSite());
        service->requestLog().clear();
        MsgBox::clear();
    }
    void TearDown() override
    {
        Forms::resetForTests();
        WebView::setBackend(WebView::Backend::Headless);
        Desktop::setOpenUrlHook({});
        FileDialog::clear();
        ColorDialog::clear();
        ResetDialogExchange();
        DemoServiceTest::TearDown();
    }

    int modal(Form& f)
    {
        modalSeen << f.formName();
        if (auto* d = dynamic_cast<frm图片设置*>(&f)) {
            QPointer<frm图片设置> alive(d);
            d->show();
            if (act)
                act(d);
            if (alive) {
                // A test that left changes closes without applying them.
                if (alive->cmdOK->isEnabled())
                    MsgBox::queueAnswer(MsgBox::Result::No);
                alive->Unload();
            }
            return 0;
        }
        if (auto* run = dynamic_cast<frm更新网站*>(&f)) {
            run->Timer1_Timer();
            return 0;
        }
        return onModal ? onModal(f) : 0;
    }

    // The builder's edit command for `area`, then the designer with `what`.
    void open(int area, std::function<void(frm图片设置*)> what)
    {
        act = std::move(what);
        HandAreaToDesigner(area);
        Forms::showModal(areatest::kDesigner);
    }

    // Area fields of versions 0 to 2 at once (a stored area).
    static void storeArea(int area, int offset, const QString& value)
    {
        for (int v = 0; v <= 2; ++v)
            SetSiteField(v, GetAreaFieldBase(area) + offset, value);
    }

    Table storedSite()
    {
        const localservice::StoredSite s = localservice::ReadStoredSite(service->state(), localservice::kDemoMember);
        return s.exists ? ParseTable("SiteInfo", s.recordText) : Table{};
    }

    QStringList publishes() { return service->requestLog().subjects().filter("UploadWebsite"); }

    // A JPEG of one colour in the test folder.
    QString picture(const QString& name, int w, int h, QColor colour = Qt::blue)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dataPath(name);
        EXPECT_TRUE(img.save(path, "JPG", 95)) << name.toStdString();
        return path;
    }

    std::function<void(frm图片设置*)> act;
    std::function<int(Form&)> onModal;
    QStringList modalSeen;
    QStringList opened;
};
