// A window's boxes read as rows by their control-array index and written back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/forms/BoxRows.h"
#include "platform/forms/ControlArray.h"

namespace {

// Two rows of a name box, a list and a hidden label that keeps a choice,
// with a title box, a check box and a caption of the window's own.
struct TwoRowWindow {
    QWidget window;
    ControlArray<QLineEdit> name{QStringLiteral("txtName"), &window};
    ControlArray<QComboBox> choice{QStringLiteral("cobChoice"), &window};
    ControlArray<QLabel> pending{QStringLiteral("labPending"), &window};
    QLineEdit* title = new QLineEdit(&window);
    QCheckBox* open = new QCheckBox(&window);
    QLabel* caption = new QLabel(QStringLiteral("标题"), &window);
    QPushButton* apply = new QPushButton(&window);

    TwoRowWindow()
    {
        title->setObjectName(QStringLiteral("txtTitle"));
        open->setObjectName(QStringLiteral("chkOpen"));
        caption->setObjectName(QStringLiteral("labCaption"));
        apply->setObjectName(QStringLiteral("cmdOK"));
        for (int i = 0; i < 2; ++i) {
            name.load(i);
            choice.load(i)->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
            pending.load(i)->hide();
        }
    }
};

TEST(BoxRowsTest, BoxesAreReadAsRowsByTheirIndexAndTheWindowsOwnRowFirst)
{
    TwoRowWindow w;
    w.name[1]->setText(QStringLiteral("二"));
    w.choice[1]->setCurrentIndex(1);
    w.pending[0]->setText(QStringLiteral("/tmp/a.jpg"));
    w.title->setText(QStringLiteral("题"));
    w.open->setChecked(true);

    const BoxRows rows = ReadBoxRows(&w.window, [](int i) { return i == 0 ? QString() : QStringLiteral("k") + QString::number(i); });
    ASSERT_EQ(rows.index, (QList<int>{-1, 0, 1}));
    // A shown caption and a button hold nothing the member chose.
    EXPECT_EQ(rows.rows[0], (ShownRow{kWindowRowKey, {{"txtTitle", "题"}, {"chkOpen", "1"}}}));
    EXPECT_EQ(rows.rows[1], (ShownRow{"", {{"txtName", ""}, {"cobChoice", "甲"}, {"labPending", "/tmp/a.jpg"}}}));
    EXPECT_EQ(rows.rows[2], (ShownRow{"k1", {{"txtName", "二"}, {"cobChoice", "乙"}, {"labPending", ""}}}));
    // Without keys a row is known by its place.
    EXPECT_EQ(ReadBoxRows(&w.window).rows[2].key, QStringLiteral("#1"));
}

TEST(BoxRowsTest, RowsAreWrittenBackIntoTheBoxesTheyWereReadFrom)
{
    TwoRowWindow w;
    const BoxRows at = ReadBoxRows(&w.window);
    ShownRows rows = at.rows;
    rows[0].fields["chkOpen"] = "1";
    rows[1].fields["txtName"] = QStringLiteral("一");
    rows[2].fields["cobChoice"] = QStringLiteral("乙");
    rows[2].fields["labPending"] = QStringLiteral("/tmp/b.jpg");
    int nameChanges = 0;
    QObject::connect(w.name[1], &QLineEdit::textChanged, [&] { ++nameChanges; });
    ShowBoxRows(&w.window, at, rows);
    EXPECT_TRUE(w.open->isChecked());
    EXPECT_EQ(w.name[0]->text(), QStringLiteral("一"));
    EXPECT_EQ(w.choice[1]->currentText(), QStringLiteral("乙"));
    EXPECT_EQ(w.pending[1]->text(), QStringLiteral("/tmp/b.jpg"));
    EXPECT_EQ(nameChanges, 0) << "a box that already shows its value is set again";
    EXPECT_EQ(ReadBoxRows(&w.window).rows, rows);
}

}  // namespace
