/*
 * Opens the dialogs through the form registry on a freshly downloaded demo site and drives them by
 * mouse click. A test fills or edits the global tables, calls open(), clicks, and then compares
 * message boxes, the request log and those same tables. Windows shown modally during a click
 * arrive in modal(), which answers the cropping and size windows itself and leaves others to
 * formAction. Because tables, message boxes and the file-dialog queue are global, SetUp resets
 * them after the download and before the test body. BranchDialogTest adds branch rows on top of
 * that state.
 */
#pragma once
// The goods, recommended-goods and branch dialogs against the stand-in over
// loopback, opened as the builder opens them: the goods buffer filled from
// AllGoods for the category its selector shows, DialogParams set.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <functional>
#include <QMutexLocker>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "DemoMember.h"
#include "DemoServiceTest.h"
#include "TestSupport.h"
#include "imaging/ImagingForms.h"
#include "imaging/SizePrompt.h"
#include "imaging/frm图像剪裁.h"
#include "localservice/Faults.h"
#include "localservice/Members.h"
#include "localservice/SiteStore.h"
#include "localservice/PictureStore.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/http/Http.h"
#include "platform/web/WebView.h"
#include "site/SiteDownload.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "sitecontent/GoodsHtml.h"
#include "sitecontent/SiteContentForms.h"
#include "sitecontent/frm商品设置.h"
#include "sitecontent/frm推荐商品设置.h"
#include "sitecontent/frm分店设置.h"
#include "store/DialogExchange.h"
#include "store/ImCodeFilter.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

using localservice::Fault;

// The builder as the goods dialogs see it: its domain box (hidden once a
// sub-domain is registered) and its category selector.
class GoodsBuilderFixture : public Form {
public:
    // Both controls are children of the form and go with it. The form name equals the one SetUp
    // registers and loads, and the object names identify the controls by text as well as by
    // pointer.
    GoodsBuilderFixture() : Form(QStringLiteral("frm网店官网"))
    {
        txtDomainName = new QLineEdit(this);
        txtDomainName->setObjectName(QStringLiteral("txtDomainName"));
        txtDomainName->hide();
        cobGoodsType = new QComboBox(this);
        cobGoodsType->setObjectName(QStringLiteral("cobGoodsType"));
    }
    QLineEdit* txtDomainName;
    QComboBox* cobGoodsType;
};

// Builds one goods row of 11 fields. Field 7 is the category that fillBuffer() matches, and field
// 10 holds a marker, such as "黄酒.carried", by which a test sees that the field survives an apply.
QStringList goodsOf(const QString& name, const QString& category)
{
    QStringList r(11);
    r[0] = name;
    r[2] = QStringLiteral("3.00");
    r[7] = category;
    r[10] = name + QStringLiteral(".carried");
    return r;
}

class GoodsDialogsTest : public DemoServiceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoServiceTest::SetUp());
        ResetDialogExchange();
        WebView::setBackend(WebView::Backend::Headless);
        Forms::resetForTests();
        RegisterImagingForms();
        RegisterSiteContentForms();
        Forms::registerForm(QStringLiteral("frm网店官网"), [] { return new GoodsBuilderFixture; });
        // A modal window is handed to modal() inside the click that opened it, so the click
        // returns without anyone at the screen.
        Forms::setModalHook([this](Form& f) { return modal(f); });
        Http::setTimeouts({1000, 1000});
        // The download fills the site tables, so it has to precede the goods tables set below,
        // which would otherwise be overwritten.
        ASSERT_TRUE(DownloadSite());
        builder = dynamic_cast<GoodsBuilderFixture*>(Forms::load(QStringLiteral("frm网店官网")));
        ASSERT_NE(builder, nullptr);

        // Two categories; the second is edited, the first's goods stay in front.
        GoodsType = {{"茶", "", ""}, {"酒", "", ""}, QStringList(3)};
        // Three records for two categories: the last is a spare one. Field 66 of a record takes
        // the goods list text that the tests compare.
        GoodsArea = {QStringList(132), QStringList(132), QStringList(132)};
        GoodsArea[0][0] = QStringLiteral("茶");
        GoodsArea[1][0] = QStringLiteral("酒");
        // The wine row stands between two tea rows, so an apply that puts the other category in
        // front must move 碧螺春 from index 2 to 1. The empty last row is the spare.
        AllGoods = {goodsOf("龙井", "茶"), goodsOf("黄酒", "酒"), goodsOf("碧螺春", "茶"), QStringList(11)};
        // Has to agree with the selector index set below: fillBuffer() goes by the selector's
        // text, while the tests address the category record by this index.
        CurrentGoodsType = 1;
        builder->cobGoodsType->addItems({"茶", "酒"});
        builder->cobGoodsType->setCurrentIndex(1);
        // Cleared last, so that calls() counts what the test itself causes and not the download
        // above.
        service->requestLog().clear();
        MsgBox::clear();
        FileDialog::clear();
    }
    void TearDown() override
    {
        // Forms go before the base class takes its service down, so no dialog outlives what it
        // talks to.
        Forms::resetForTests();
        Http::setTimeouts({});
        ResetDialogExchange();
        FileDialog::clear();
        DemoServiceTest::TearDown();
    }

    // The builder's goods command: the category's goods into the buffer.
    void fillBuffer()
    {
        const QString category = builder->cobGoodsType->currentText();
        // Thirteen rows, of which at most twelve are filled. For 酒 only AllGoods[1] matches and
        // lands in row 0; rows 1 to 12 stay empty.
        GoodsEditBuffer = MakeTable(13, 11);
        int row = 0;
        // The condition k + 1 < size leaves out the spare last row and also copes with an empty
        // table; row < 12 keeps the thirteenth buffer row free.
        for (qsizetype k = 0; k + 1 < AllGoods.size() && row < 12; ++k)
            if (AllGoods[k].value(7) == category)
                GoodsEditBuffer[row++] = AllGoods[k];
    }
    template <class F>
    F* open(const char* name, const QStringList& params)
    {
        // Parameters and result are set before loading, so the dialog finds them from the start
        // and a result left by an earlier dialog can't pass for this one's. The return value is
        // null if the loaded form is not an F, hence the check in each test.
        DialogParams = params;
        DialogResult = 0;
        auto* f = dynamic_cast<F*>(Forms::load(QString::fromUtf8(name)));
        if (f)
            f->show();
        return f;
    }

    int modal(Form& f)
    {
        // Cropping and size windows are confirmed at once and return before modalsSeen is written,
        // so that list names other windows only.
        if (auto* crop = dynamic_cast<frm图像剪裁*>(&f)) {
            crop->show();
            QTest::mouseClick(crop->cmdOK, Qt::LeftButton);
            return 0;
        }
        if (auto* prompt = dynamic_cast<SizePrompt*>(&f)) {
            prompt->show();
            QTest::mouseClick(prompt->cmdSelect, Qt::LeftButton);
            return 0;
        }
        modalsSeen << f.formName();
        // Without an action the window is unloaded, so that it does not stay open behind the test.
        if (formAction)
            formAction(f);
        else
            f.Unload();
        return 0;
    }

    void choose(SlotWindow& w, int slot, const QString& path)
    {
        // The answer must be queued before the click, which asks for it. A picture too big for its
        // slot is also cropped within this click, through modal().
        FileDialog::queueAnswer(path);
        QTest::mouseClick(w.cmdSearchPic[slot], Qt::LeftButton);
    }
    int calls(const char* subject) { return int(service->requestLog().of(QString::fromUtf8(subject)).size()); }
    QStringList messages()
    {
        QStringList texts;
        for (const MsgBox::Shown& s : MsgBox::shown())
            texts << s.text;
        return texts;
    }

    GoodsBuilderFixture* builder = nullptr;
    QStringList modalsSeen;
    std::function<void(Form&)> formAction;  // plays any other window shown modally
};

class BranchDialogTest : public GoodsDialogsTest {
protected:
    void SetUp() override
    {
        GoodsDialogsTest::SetUp();
        // Five rows of seven fields, two of them filled. Field 1 is the banner address, field 3
        // the open tick, field 5 the messenger name and field 6 the messenger code.
        ShopInfo = MakeTable(5, 7);
        ShopInfo[0] = {"青禾分店", "http://img.example.test/old0.jpg", "http://shop1.example.test/", "1", "鹊语", "店主",
                       "<b>code</b>"};
        ShopInfo[1] = {"云杉分店", "http://img.example.test/old1.jpg", "", "0", "溪信", "", ""};
        // Gives the accepted and working versions the same branch panel, so an apply without edits
        // counts as unchanged.
        SiteInfo[AcceptedVersion][86] = SiteInfo[WorkingVersion][86];
    }
    frm分店设置* openBranches()
    {
        auto* f = open<frm分店设置>("frm分店设置", {"8", "180", "50"});
        // Set after open(), which zeroes it. A test can then tell an untouched result (2) from a
        // successful apply (99).
        DialogResult = 2;
        return f;
    }
};

}  // namespace
