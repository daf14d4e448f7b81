// The builder's domain row with the stand-in's long service domain: the
// address label shows its whole text (bold, 12 points, once a sub-domain is
// registered), the service domain after the name box shows whole before one
// is, and no button of the row lies over the label or another button.
#include <QDir>
#include <QFontMetrics>

#include <array>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "BuilderServiceFixture.h"
#include "website/DomainRow.h"

namespace {

TEST(DomainRowRules, TheButtonsMakeRoomForALongAddress)
{
    const struct {
        int textWidth;
        int labelWidth;
        std::array<int, DomainRowButtons> lefts;  // RegDomain, SaveMirrorFile, OpenTeach, CloseTeach, Suggest, Quit
    } cases[] = {
        // The drawn row, and a text just short of the first button.
        {1000, 1030, {4830, 5985, 8025, 8010, 12165, 14160}},
        {3240, 3270, {4830, 5985, 8025, 8010, 12165, 14160}},
        // One pixel longer: the first button moves, the gap after it takes up the rest.
        {3255, 3285, {4845, 5985, 8025, 8010, 12165, 14160}},
        // The stand-in's address in bold 12 points: everything up to the
        // quit button moves, which keeps its place.
        {5610, 5640, {7200, 8295, 10290, 10290, 12300, 14160}},
    };
    for (const auto& c : cases) {
        const DomainRowPlaces p = DomainRowLayout(c.textWidth);
        EXPECT_EQ(p.labelWidth, c.labelWidth) << c.textWidth;
        for (int b = 0; b < DomainRowButtons; ++b)
            EXPECT_EQ(p.lefts[b], c.lefts[b]) << c.textWidth << " button " << b;
    }
}

TEST(DomainRowRules, TheLongestAddressGivesUpWidthAndNoButtonPassesTheRowsEnd)
{
    const int registered[DomainRowButtons] = {4590, 5745, 7800, 7800, 12165, 14160};
    const struct {
        int textWidth;
        bool shortened;
    } cases[] = {
        {5610, false},   // the stand-in's address with a short name
        {5805, false},   // just fits: the quit button ends at the row's end
        {5820, true},
        {8850, true},    // 30 wide letters: 590 pixels
        {40000, true},   // far too long
    };
    for (const auto& c : cases) {
        for (const auto* placed : {&kDomainRowLefts, &registered}) {
            const DomainRowPlaces p = DomainRowLayout(c.textWidth, *placed);
            EXPECT_EQ(p.shortened, c.shortened) << c.textWidth;
            EXPECT_LE(p.lefts[Quit] + kDomainRowWidths[Quit], kDomainRowRight) << c.textWidth;
            EXPECT_GE(p.labelWidth, kDomainLabelLeast) << c.textWidth;
            if (!c.shortened)
                EXPECT_EQ(p.labelWidth, c.textWidth + 30);
            // In order, each clear of the label and of the one before it.
            int free = kDomainLabelLeft + p.labelWidth;
            for (int b : {RegDomain, SaveMirrorFile, OpenTeach, Suggest, Quit}) {
                EXPECT_GE(p.lefts[b], free) << c.textWidth << " button " << b;
                free = p.lefts[b] + kDomainRowWidths[b];
            }
            // Stable: once more from its own places, nothing moves.
            const DomainRowPlaces again = DomainRowLayout(c.textWidth, p.lefts);
            EXPECT_EQ(again.labelWidth, p.labelWidth);
            for (int b = 0; b < DomainRowButtons; ++b)
                EXPECT_EQ(again.lefts[b], p.lefts[b]) << b;
        }
    }
}

TEST(DomainRowRules, FromTheRegistrationsPlacesAndAgainWithoutChange)
{
    // Where a registration puts the buttons: 4590, then +1155 and +3210.
    const int registered[DomainRowButtons] = {4590, 5745, 7800, 7800, 12165, 14160};
    const DomainRowPlaces shortText = DomainRowLayout(1000, registered);
    for (int b = 0; b < DomainRowButtons; ++b)
        EXPECT_EQ(shortText.lefts[b], registered[b]) << b;
    const DomainRowPlaces longText = DomainRowLayout(5610, registered);
    const int expected[DomainRowButtons] = {7200, 8295, 10290, 10290, 12300, 14160};
    for (int b = 0; b < DomainRowButtons; ++b)
        EXPECT_EQ(longText.lefts[b], expected[b]) << b;
    const DomainRowPlaces again = DomainRowLayout(5610, longText.lefts);
    for (int b = 0; b < DomainRowButtons; ++b)
        EXPECT_EQ(again.lefts[b], longText.lefts[b]) << b;
}

TEST(DomainRowRules, BlanksCarryTheDomainPastTheBox)
{
    // Past the box's right edge (3900) by the gap, measured from the label's left (1530).
    const int target = kDomainBoxLeft + kDomainBoxWidth - kDomainLabelLeft + kDomainRowGap;
    const struct {
        double prefix;
        double blank;  // blanks of a fraction of a pixel add up
        int blanks;
    } cases[] = {
        {450, 60, 33},  // 450 + 33 * 60 = 2430 >= 2400
        {450, 54.5, 36},
        {2400, 60, 0},
        {450, 0, 400},  // never more than that
    };
    for (const auto& c : cases) {
        const int n = DomainBlanks([&](int k) { return int(c.prefix + k * c.blank); });
        EXPECT_EQ(n, c.blanks) << c.prefix << " " << c.blank;
        if (c.blank > 0)
            EXPECT_GE(int(c.prefix + n * c.blank), target);
    }
}

class BuilderDomainRowTest : public BuilderServiceTest {
protected:
    void registerStandIns() override { registerPlainForms({"frm注册域名"}); }

    // Every visible button of row 1 clear of the label and of each other.
    static void expectRowClear(frm网店官网* w)
    {
        QList<QWidget*> row;
        for (QPushButton* b : w->picToolsFrame->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (!b->isHidden() && b->geometry().top() < 20)
                row << b;
        ASSERT_GE(row.size(), 4);
        const QRect label = w->labDomainName->geometry();
        for (QWidget* b : row) {
            EXPECT_FALSE(b->geometry().intersects(label)) << b->objectName().toStdString();
            for (QWidget* other : row)
                if (other != b)
                    EXPECT_FALSE(b->geometry().intersects(other->geometry()))
                        << b->objectName().toStdString() << " " << other->objectName().toStdString();
        }
    }
};

TEST_F(BuilderDomainRowTest, TheRegisteredAddressShowsWhole)
{
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    w->resize(1024, 768);
    const QLabel* label = w->labDomainName;
    ASSERT_EQ(label->text(), QStringLiteral("www.demoshop") + ServiceDomain);
    EXPECT_TRUE(label->font().bold());
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
    EXPECT_GE(label->height(), metrics.height());
    expectRowClear(w);
    // Inside the tool bar at the design's width.
    EXPECT_LE(w->findChild<QWidget*>("cmdQuit")->geometry().right(), w->picToolsFrame->width());
}

TEST_F(BuilderDomainRowTest, TheLongestSubDomainLeavesEveryButtonWholeOnTheToolBar)
{
    // 30 letters, the most a sub-domain may have, of the widest kind.
    const QString longest(30, QLatin1Char('w'));
    LoginInfo[12] = longest;
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    w->resize(1024, 768);
    QCoreApplication::processEvents();
    const QString whole = QStringLiteral("www.") + longest + ServiceDomain;
    QLabel* label = w->labDomainName;
    // Shortened, with the whole address in its tip.
    EXPECT_NE(label->text(), whole);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("www.www")));
    EXPECT_TRUE(label->text().endsWith(ServiceDomain.right(8)));
    EXPECT_EQ(label->toolTip(), whole);
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
    expectRowClear(w);
    // Every button of the tool bar whole inside it and inside the window.
    const QRect bar = QRect(w->picTools->mapTo(w, QPoint(0, 0)), w->picTools->size()) & w->rect();
    for (QPushButton* b : w->picToolsFrame->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->isHidden())
            continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(bar.contains(r)) << b->objectName().toStdString();
    }
    // Set VELMORA_SCREENSHOT_DIR to keep a picture of the tool bar there.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        EXPECT_TRUE(w->picTools->grab().save(QDir(shots).filePath("builder-longest-domain.png")));
}

TEST_F(BuilderDomainRowTest, BeforeRegisteringTheServiceDomainShowsAfterTheBox)
{
    LoginInfo[12] = "";
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    const QLabel* label = w->labDomainName;
    const QString text = label->text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("www.  ")));
    ASSERT_TRUE(text.endsWith(ServiceDomain));
    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->width(), metrics.horizontalAdvance(text));
    // Where the service domain begins in the label: right of the box.
    const int suffixLeft = label->x() + metrics.horizontalAdvance(text.left(text.size() - ServiceDomain.size()));
    EXPECT_GE(suffixLeft, w->txtDomainName->geometry().right());
    EXPECT_FALSE(w->txtDomainName->isHidden());
    expectRowClear(w);
    // Set VELMORA_SCREENSHOT_DIR to keep a picture of the tool bar there.
    const QString shots = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        w->txtDomainName->setText(QStringLiteral("myshop"));
        EXPECT_TRUE(w->picTools->grab().save(QDir(shots).filePath("builder-domain-entry.png")));
    }
}

TEST_F(BuilderDomainRowTest, AnAddressWrittenByTheRegistrationGetsRoomToo)
{
    LoginInfo[12] = "";
    frm网店官网* w = open();
    ASSERT_NE(w, nullptr);
    // What a registration does to the builder from its own window.
    w->txtDomainName->hide();
    QLabel* label = w->labDomainName;
    label->setText(QStringLiteral("www.abcd12") + ServiceDomain);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSizeF(12);
    label->setFont(bold);
    label->adjustSize();
    Form::moveTwips(w->cmdRegDomain, 4590, Form::topTwips(w->cmdRegDomain));
    Form::moveTwips(w->cmdSaveMirrorFile, 4590 + 1155, Form::topTwips(w->cmdSaveMirrorFile));
    for (QWidget* teach : {static_cast<QWidget*>(w->cmdOpenTeach), static_cast<QWidget*>(w->cmdCloseTeach)})
        Form::moveTwips(teach, 4590 + 3210, Form::topTwips(teach));
    QCoreApplication::processEvents();

    const QFontMetrics metrics(label->font());
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
    expectRowClear(w);
}

}  // namespace
