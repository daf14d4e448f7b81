#pragma once
// The colour dialog's opener in tests: a stand-in builder window with the
// views and boxes the dialog reaches by name (headless views that log every
// refresh with the page they would show), and the opener's steps.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "areadesigner/AreaDesignerForms.h"
#include "areadesigner/frm颜色设置.h"
#include "platform/forms/Form.h"
#include "platform/web/HeadlessWebView.h"
#include "site/AreaPages.h"
#include "site/SiteModel.h"
#include "site/SitePageFiles.h"
#include "store/DialogExchange.h"

namespace colourtest {

inline const QString kDialog = QStringLiteral("frm颜色设置");
inline const QString kBuilder = QStringLiteral("frm网店官网");

// Every refresh of a builder view, in order: "«view»".
inline QStringList& RefreshLog()
{
    static QStringList log;
    return log;
}

class LoggingView : public HeadlessWebView {
public:
    using HeadlessWebView::HeadlessWebView;
    void refresh() override
    {
        RefreshLog() << objectName();
        HeadlessWebView::refresh();
    }
};

class BuilderFixture : public Form {
public:
    BuilderFixture() : Form(kBuilder)
    {
        for (const char* name : {"webShopBorder", "webMidBack", "webGoodsBack", "webBack"})
            view(QString::fromUtf8(name));
        for (int i = 28; i <= 33; ++i)
            view(QStringLiteral("webPage(%1)").arg(i));
        for (const char* name : {"picWeb", "picFrame"})
            (new QLabel(this))->setObjectName(QString::fromUtf8(name));
        auto* domain = new QLineEdit(this);
        domain->setObjectName(QStringLiteral("txtDomainName"));
        domain->hide();
    }

private:
    void view(const QString& name) { (new LoggingView(this))->setObjectName(name); }
};

inline void RegisterBuilderFixture()
{
    Forms::registerForm(kBuilder, [] { return new BuilderFixture; });
    Forms::load(kBuilder);
    RefreshLog().clear();
}

// The colour page each field shows in the builder.
inline QString BackPageOf(int field)
{
    switch (field) {
    case 333: return QStringLiteral("b1");
    case 334: return QStringLiteral("b2");
    case 335: return QStringLiteral("b3");
    default: return QStringLiteral("b");
    }
}

// What the colour command does before the dialog: the colour layout and the
// field's colour page as both previews; then the dialog, left open.
inline frm颜色设置* OpenColourDialog(int field, const QString& title = QStringLiteral("设置网页背景颜色"))
{
    DialogParams = {QString::number(field), SiteField(WorkingVersion, field), SiteField(PublishVersion, field), title};
    CreateBackHtml(BackPageOf(field), WorkingVersion);
    for (const char* preview : {"setpic", "viewcolor"}) {
        QFile::remove(SitePagePath(QString::fromUtf8(preview)));
        QFile::copy(SitePagePath(BackPageOf(field)), SitePagePath(QString::fromUtf8(preview)));
    }
    Forms::setModalHook([](Form&) { return 0; });
    Forms::showModal(kDialog);
    Forms::setModalHook({});
    auto* dialog = dynamic_cast<frm颜色设置*>(Forms::load(kDialog));
    if (dialog)
        dialog->show();
    return dialog;
}

template <class T>
T* Control(const char* name)
{
    return Forms::find<T>(kDialog, QString::fromUtf8(name));
}

inline void Click(const char* name) { QTest::mouseClick(Control<QAbstractButton>(name), Qt::LeftButton); }

inline void Type(const QString& text)
{
    QLineEdit* box = Control<QLineEdit>("txtNewColor");
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// Pasted over the box's text: one change.
inline void Paste(const QString& text)
{
    QLineEdit* box = Control<QLineEdit>("txtNewColor");
    box->selectAll();
    box->insert(text);
}

}  // namespace colourtest
