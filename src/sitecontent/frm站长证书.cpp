/*
 * Draws a certificate, lays the member's name, site addresses and issue date over it, and saves
 * the result as a JPEG. The constructor puts the labels and a web view on picPic with placeholder
 * texts; Form_Load then fills them from the login data and sends the view to the congratulation
 * page, which has to be written by then. cmdSave_Click captures that same area, so what the labels
 * and the view show is what is saved. Drawn captions and labels share one set of pixel positions,
 * so moving one means checking the others.
 */
#include "sitecontent/frm站长证书.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "imaging/CaptureWindow.h"
#include "imaging/Picture.h"
#include "imaging/SaveJPG.h"
#include "imaging/cDIBSection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/WebView.h"
#include "sitecontent/DomainRules.h"
#include "store/MemberContext.h"
#include "store/ServiceCall.h"

namespace {

constexpr int kWidth = 647;
constexpr int kHeight = 451;
const QColor kBrown(192, 64, 0);  // colour value 16576
const QString kFontFamily = QStringLiteral("宋体");
constexpr int kAddressLeft = 56;

// The label takes its size from its text, so x and y fix the top left corner and a longer text
// grows to the right.
QLabel* field(QWidget* parent, const char* name, const QString& text, int x, int y, qreal points,
              const QColor& color)
{
    auto* l = named(new QLabel(text, parent), name);
    // Plain text keeps a member name that contains markup characters from being rendered as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    QFont f(kFontFamily);
    f.setPointSizeF(points);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->adjustSize();
    l->move(x, y);
    return l;
}

// Without adjustSize the label would keep the width of its former text and cut off a longer one.
void setField(QLabel* l, const QString& text)
{
    l->setText(text);
    l->adjustSize();
}

// The member and the addresses stand left of the page frame. A long name makes
// a text wider than that, so it gives way until the whole text fits: first
// its size, down to what still reads well, then its width, then its size
// again.
void setFitted(QLabel* l, const QString& text, qreal designPoints, int maxWidth)
{
    constexpr qreal kReadablePoints = 9;
    constexpr int kNarrowest = 50;
    QFont f = l->font();
    // Fitting restarts from the design size on each call, so a second load does not shrink an
    // already shrunken text further.
    f.setPointSizeF(designPoints);
    // The stretch is set outright because a font that never had one reports 0, and the narrowing
    // branch below would then never be taken.
    f.setStretch(QFont::Unstretched);
    // From 12 points the text goes down to 9 in six steps, then from 100 to 50 percent width in
    // ten, then from 9 to 4 points in ten more. A text still too wide after that is left as it is,
    // which ends the loop.
    while (QFontMetrics(f).horizontalAdvance(text) > maxWidth) {
        if (f.pointSizeF() > kReadablePoints)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else if (f.stretch() > kNarrowest)
            f.setStretch(f.stretch() - 5);
        else if (f.pointSizeF() > 4)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else
            break;
    }
    l->setFont(f);
    setField(l, text);
}

}  // namespace

frm站长证书::frm站长证书() : Form(QStringLiteral("frm站长证书"))
{
    setWindowTitle(QStringLiteral("颁发站长证书"));
    // At 15 twips to the pixel the client area is 663 by 521 pixels: 8 around the picture's sides
    // and top, and 62 below it for the buttons.
    setClientSizeTwips((kWidth + 16) * 15, (kHeight + 70) * 15);

    picSave = named(new QFrame(this), "picSave");
    picSave->setFrameShape(QFrame::NoFrame);
    picSave->setGeometry(8, 8, kWidth, kHeight);
    // The labels and the page frame are children of picPic, so they paint over the background and
    // fall inside the captured area.
    picPic = named(new QLabel(picSave), "picPic");
    picPic->setGeometry(0, 0, kWidth, kHeight);
    picPic->setPixmap(QPixmap::fromImage(BackgroundPicture()));

    // The design's texts, kept where a value cannot be formed.
    labZZ = field(picPic, "labZZ", QStringLiteral("站长"), 100, 186, 10.5, Qt::black);
    labName1 = field(picPic, "labName1", QStringLiteral("www.") + ServiceDomainName(), kAddressLeft, 240, 12, Qt::black);
    labName2 = field(picPic, "labName2", QStringLiteral("(") + ServiceDomainName() + QStringLiteral(")"), kAddressLeft, 260, 12,
                     Qt::black);
    Label5 = field(picPic, "Label5", QStringLiteral("3G手机专用域名："), 56, 290, 9, kBrown);
    lab3GName = field(picPic, "lab3GName", QStringLiteral("m.") + ServiceDomainName(), kAddressLeft, 302, 12, Qt::black);
    labDate = field(picPic, "labDate", QStringLiteral("年月日"), 176, 377, 10.5, kBrown);

    Picture2 = named(new QFrame(picPic), "Picture2");
    Picture2->setFrameShape(QFrame::NoFrame);
    Picture2->setGeometry(350, 22, 267, 407);
    webQZ = WebView::create(Picture2, QStringLiteral("webQZ"));
    // The view is 40 pixels larger than its frame each way, so its edges are clipped once
    // Form_Load has shifted it slightly up and left.
    webQZ->resize(307, 447);
    webQZ->setPageBackgroundColor(PageBackdrop());

    cmdSave = named(new QPushButton(QStringLiteral("&S.保存证书"), this), "cmdSave");
    cmdSave->setGeometry(kWidth - 260, kHeight + 22, 120, 32);
    cmdOK = named(new QPushButton(QStringLiteral("&C.关 闭"), this), "cmdOK");
    cmdOK->setGeometry(kWidth - 124, kHeight + 22, 120, 32);

    connect(cmdSave, &QPushButton::clicked, this, &frm站长证书::cmdSave_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frm站长证书::cmdOK_Click);
}

QColor frm站长证书::PageBackdrop() { return QColor(128, 0, 0); }

QImage frm站长证书::BackgroundPicture()
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(255, 250, 232));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame(160, 32, 16);
    p.setPen(QPen(frame, 6));
    p.drawRect(6, 6, kWidth - 12, kHeight - 12);
    p.setPen(QPen(frame, 1.5));
    p.drawRect(14, 14, kWidth - 28, kHeight - 28);
    // The drawn captions use pixel sizes, so they keep their place on the fixed 647 by 451 picture
    // whatever the display's resolution.
    QFont title(kFontFamily);
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(frame);
    p.drawText(QRect(24, 60, 320, 60), Qt::AlignCenter, QStringLiteral("站长证书"));
    QFont caption(kFontFamily);
    caption.setPixelSize(14);
    p.setFont(caption);
    p.setPen(QColor(150, 90, 60));
    p.drawText(QRect(24, 132, 320, 24), Qt::AlignCenter, QStringLiteral("兹证明"));
    // A point given to drawText is the baseline, while a label's position is its top; hence 200
    // here against 186 for labZZ on the same row.
    p.drawText(QPoint(56, 200), QStringLiteral("站长："));
    p.drawText(QPoint(56, 232), QStringLiteral("网站域名："));
    p.drawText(QPoint(56, 352), QStringLiteral("特发此证。"));
    p.drawText(QPoint(100, 391), QStringLiteral("颁发日期："));
    // A seal beside the date, clear of every text.
    p.setPen(QPen(QColor(200, 40, 30, 160), 3));
    p.drawEllipse(SealRect());
    return picture;
}

// The right edge is 282 + 62 = 344, which leaves 6 pixels before the page frame at 350.
QRect frm站长证书::SealRect() { return QRect(282, 362, 62, 62); }

// This gives 350 - 56 - 6 = 288 pixels; 350 repeats the x of Picture2 and must change with it.
int frm站长证书::AddressRoom() { return 350 - kAddressLeft - 6; }

void frm站长证书::Form_Load()
{
    moveTwips(webQZ, -30, -30);
    // The name starts at x 100 instead of 56, so its room is 288 + 56 - 100 = 244 pixels and it
    // ends at the same right limit as the addresses.
    setFitted(labZZ, CurrentUser, 10.5, AddressRoom() + kAddressLeft - labZZ->x());
    const QString name = LoginField(12);
    const int room = AddressRoom();
    setFitted(labName1, QStringLiteral("www.") + name + ServiceDomain, 12, room);
    setFitted(labName2, QStringLiteral("(") + name + ServiceDomain + QStringLiteral(")"), 12, room);
    setFitted(lab3GName, QStringLiteral("m.") + name + ServiceDomain, 12, room);
    // Without a usable date the label keeps the placeholder from the constructor.
    if (const std::optional<QString> date = CertificateDate(LoginField(3)))
        setField(labDate, *date);
    webQZ->navigate(CongratulationPagePath());
}

void frm站长证书::cmdSave_Click()
{
    // Held in memory, not in a scratch file: nothing of the certificate is
    // left in a folder other programs share.
    const QImage captured =
        CaptureWindow(picSave, false, picPic->x(), picPic->y(), picPic->width(), picPic->height());
    // A failed capture ends here, before the member is asked for a file name.
    if (captured.isNull()) {
        MsgBox::info(kUnexpectedErrorMessage);
        return;
    }
    const QImage picture = CreateBitmapPicture(captured);

    FileDialog::Request request(QStringLiteral("保存站长证书"), QStringLiteral("JPEG (*.jpg)|*.jpg"), QString(),
                                CertificateSaveName(CurrentUser));
    request.kind = FileDialog::Request::Save;
    const QString chosen = FileDialog::getSaveFileName(request);
    // An empty name means the dialog was cancelled; nothing is written.
    if (chosen.isEmpty())
        return;
    const QString target = SaveTarget(chosen);
    // SaveTarget may turn the chosen name into a different one, so the replace check gets both and
    // its question names the file that will really be written.
    if (!FileDialog::mayReplaceMadeName(chosen, target, FileDialog::replaceQuestion(target)))
        return;
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    if (!SaveJPG(dib, target, 95))
        MsgBox::info(kUnexpectedErrorMessage);
}
