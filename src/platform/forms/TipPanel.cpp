#include "platform/forms/TipPanel.h"

#include "platform/forms/LineBreaks.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>
#include <vector>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"

TipPanel::TipPanel(QWidget* parent, ReadSetting read, WriteSetting write)
    : TipPanel(parent, std::move(read), std::move(write), Look())
{
}

TipPanel::TipPanel(QWidget* parent, ReadSetting read, WriteSetting write, const Look& look)
    : QFrame(parent), m_read(std::move(read)), m_write(std::move(write))
{
    setObjectName(QStringLiteral("picOpeMsg"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#picOpeMsg { background: #FFFFE1; }"));
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("labOpeMsg"));
    m_msg->setWordWrap(true);
    m_know = new QCheckBox(look.boxCaption, this);
    m_know->setObjectName(QStringLiteral("chkIKnowOpe"));
    m_close = new QPushButton(look.closeCaption, this);
    m_close->setObjectName(QStringLiteral("cmdClosOpeMsg"));
    if (look.sharedMsgSN) {
        m_sn = look.sharedMsgSN;
    } else {
        m_sn = new QLabel(this);
        m_sn->setObjectName(QStringLiteral("labMsgSN"));
        m_sn->hide();
    }

    auto* row = new QHBoxLayout;
    row->addWidget(m_know);
    row->addStretch();
    row->addWidget(m_close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_msg);
    box->addLayout(row);

    if (!look.closePicture.isNull()) {
        // Outside the layout: it sits in the top right corner over the text.
        m_closePicture = new ClickLabel(this);
        m_closePicture->setObjectName(QStringLiteral("imgCloseOpe"));
        m_closePicture->setPixmap(look.closePicture);
        m_closePicture->resize(look.closePicture.size() / look.closePicture.devicePixelRatio());
        m_closePicture->setToolTip(look.closeTip);
        m_closePicture->setCursor(Qt::PointingHandCursor);
        connect(m_closePicture, &ClickLabel::clicked, this, &TipPanel::cmdClosOpeMsg_Click);
    }

    connect(m_close, &QPushButton::clicked, this, &TipPanel::cmdClosOpeMsg_Click);
    hide();
}

bool TipPanel::showTip(int settingNumber, const QString& message)
{
    if (m_read && m_read(settingNumber) == QLatin1String("1"))
        return false;
    m_sn->setText(QString::number(settingNumber));
    m_msg->setText(ShownLines(message));
    m_know->setChecked(false);
    placeCornerPicture();
    show();
    raise();
    return true;
}

void TipPanel::cmdClosOpeMsg_Click()
{
    bool ok = false;
    const int number = m_sn->text().toInt(&ok);
    if (m_know->isChecked() && ok && m_write)
        m_write(number, QStringLiteral("1"));
    hide();
}

void TipPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeCornerPicture();
}

// A hidden panel gets its resize events only when shown, so the corner is
// also placed whenever a tip is shown.
void TipPanel::placeCornerPicture()
{
    if (m_closePicture) {
        m_closePicture->move(width() - m_closePicture->width() - 2, 2);
        m_closePicture->raise();
    }
}

QPixmap TipPanel::CrossPicture()
{
    QPixmap cross(13, 13);
    cross.fill(Qt::transparent);
    QPainter p(&cross);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.drawLine(3, 3, 9, 9);
    p.drawLine(9, 3, 3, 9);
    return cross;
}

namespace {

// What the member acts on: the standard controls, and whatever shows the
// hand that marks a picture acting as a button. Views of pages and plain
// labels are what a tip lies over by nature.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const ClickLabel*>(w) ||
           (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

}  // namespace

QPoint TipPanel::nearestClear(const QRect& area, QSize size, QPoint preferred, const QList<QRect>& controls, int step)
{
    const auto clear = [&](QPoint at) {
        const QRect r(at, size);
        return std::none_of(controls.begin(), controls.end(), [&](const QRect& c) { return c.intersects(r); });
    };
    if (clear(preferred) || size.width() > area.width() || size.height() > area.height())
        return preferred;
    std::vector<QPoint> places;
    const int right = area.right() + 1 - size.width();
    const int bottom = area.bottom() + 1 - size.height();
    step = std::max(1, step);
    // On the grid through `preferred`, so that a small shift stays small.
    const int firstX = preferred.x() - ((preferred.x() - area.left()) / step) * step;
    const int firstY = preferred.y() - ((preferred.y() - area.top()) / step) * step;
    for (int y = firstY; y <= bottom; y += step)
        for (int x = firstX; x <= right; x += step)
            places.emplace_back(x, y);
    const auto distance = [&](const QPoint& p) {
        const qint64 dx = p.x() - preferred.x(), dy = p.y() - preferred.y();
        return dx * dx + dy * dy;
    };
    std::stable_sort(places.begin(), places.end(),
                     [&](const QPoint& a, const QPoint& b) { return distance(a) < distance(b); });
    for (const QPoint& p : places)
        if (clear(p))
            return p;
    return preferred;
}

void TipPanel::placeClear(QPoint preferred, const QList<QWidget*>& alsoClearOf)
{
    QWidget* host = parentWidget();
    if (!host) {
        move(preferred);
        return;
    }
    QList<QRect> controls;
    for (QWidget* w : host->findChildren<QWidget*>()) {
        if (!(isControl(w) || alsoClearOf.contains(w)) || w == this || isAncestorOf(w) || !w->isVisibleTo(host))
            continue;
        // What of it shows: clipped by every box it lies in.
        QRect shown(w->mapTo(host, QPoint(0, 0)), w->size());
        for (QWidget* box = w->parentWidget(); box && box != host; box = box->parentWidget())
            shown &= QRect(box->mapTo(host, QPoint(0, 0)), box->size());
        if (!shown.isEmpty())
            controls << shown;
    }
    move(nearestClear(host->rect(), size(), preferred, controls));
}
