#include "platform/forms/TipPanel.h"

#include "platform/forms/LineBreaks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <limits>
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

void TipPanel::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    keepClear();
}

// A panel shown before its window gets its place when the window shows, once
// the controls have theirs.
void TipPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    keepClear();
}

void TipPanel::keepClear()
{
    if (m_placing || !isVisible())
        return;
    m_placing = true;
    placeClear(pos());
    m_placing = false;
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

const char* const kClickable = "tipKeepsClear";

// What the member acts on: the standard controls, whatever shows the hand
// that marks a picture acting as a button, and what a window marked
// clickable (the views of advert links). Other views of pages and plain
// labels are what a tip lies over by nature.
bool isControl(const QWidget* w)
{
    return w->property(kClickable).toBool() || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const ClickLabel*>(w) ||
           (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

}  // namespace

void TipPanel::markClickable(QWidget* w)
{
    if (w)
        w->setProperty(kClickable, true);
}

QPoint TipPanel::nearestClear(const QRect& area, QSize size, QPoint preferred, const QList<QRect>& controls, int step)
{
    // The area of the controls a box at `at` covers, counted only until it
    // reaches `enough`: past that the place is of no use anyway.
    const auto covered = [&](QPoint at, qint64 enough) {
        const int left = at.x(), top = at.y(), right = left + size.width(), bottom = top + size.height();
        qint64 sum = 0;
        for (const QRect& c : controls) {
            const int w = std::min(right, c.x() + c.width()) - std::max(left, c.x());
            const int h = std::min(bottom, c.y() + c.height()) - std::max(top, c.y());
            if (w > 0 && h > 0) {
                sum += qint64(w) * h;
                if (sum >= enough)
                    break;
            }
        }
        return sum;
    };
    constexpr qint64 kAll = std::numeric_limits<qint64>::max();
    if (covered(preferred, kAll) == 0 || size.width() > area.width() || size.height() > area.height())
        return preferred;
    const int right = area.right() + 1 - size.width();
    const int bottom = area.bottom() + 1 - size.height();
    step = std::max(1, step);
    // On the grid through `preferred`, so that a small shift stays small, and
    // hard against each side of the area and of every control, where the
    // only clear places of a crowded window are.
    std::vector<int> xs, ys;
    for (int x = preferred.x() - ((preferred.x() - area.left()) / step) * step; x <= right; x += step)
        xs.push_back(x);
    for (int y = preferred.y() - ((preferred.y() - area.top()) / step) * step; y <= bottom; y += step)
        ys.push_back(y);
    xs.push_back(area.left());
    xs.push_back(right);
    ys.push_back(area.top());
    ys.push_back(bottom);
    for (const QRect& c : controls) {
        xs.push_back(c.right() + 1);
        xs.push_back(c.left() - size.width());
        ys.push_back(c.bottom() + 1);
        ys.push_back(c.top() - size.height());
    }
    const auto keep = [](std::vector<int>& v, int low, int high) {
        std::erase_if(v, [&](int p) { return p < low || p > high; });
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    keep(xs, area.left(), right);
    keep(ys, area.top(), bottom);
    // Places nearest first, as a sort by distance would give them (ties in
    // the order of rows, then columns), without sorting them all: each row
    // offers its nearest column not yet tried, and the heap picks the nearest
    // row. Most windows have a clear place a step or two away, so only a few
    // of the places are ever looked at.
    struct Next {
        qint64 distance;
        size_t row;
        size_t left, right;  // the row's untried columns: xs[left - 1] down, xs[right] up
        size_t column;       // the one offered now
    };
    const auto later = [](const Next& a, const Next& b) {
        if (a.distance != b.distance)
            return a.distance > b.distance;
        if (a.row != b.row)
            return a.row > b.row;
        return a.column > b.column;
    };
    const size_t split = size_t(std::lower_bound(xs.begin(), xs.end(), preferred.x()) - xs.begin());
    const auto offer = [&](Next& n) {
        // The nearer of the two columns on either side; on a tie the left one,
        // which comes first in its row.
        const bool hasLeft = n.left > 0, hasRight = n.right < xs.size();
        if (!hasLeft && !hasRight)
            return false;
        const qint64 dl = hasLeft ? qint64(preferred.x()) - xs[n.left - 1] : 0;
        const qint64 dr = hasRight ? qint64(xs[n.right]) - preferred.x() : 0;
        if (hasLeft && (!hasRight || dl <= dr))
            n.column = --n.left;
        else
            n.column = n.right++;
        const qint64 dx = qint64(xs[n.column]) - preferred.x(), dy = qint64(ys[n.row]) - preferred.y();
        n.distance = dx * dx + dy * dy;
        return true;
    };
    std::vector<Next> heap;
    heap.reserve(ys.size());
    for (size_t row = 0; row < ys.size(); ++row) {
        Next n{0, row, split, split, 0};
        if (offer(n))
            heap.push_back(n);
    }
    std::make_heap(heap.begin(), heap.end(), later);
    // Where every place covers something, the one that covers least.
    QPoint best = preferred;
    qint64 least = covered(preferred, kAll);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Next& n = heap.back();
        const QPoint p(xs[n.column], ys[n.row]);
        const qint64 c = covered(p, least);
        if (c == 0)
            return p;
        if (c < least) {
            least = c;
            best = p;
        }
        if (offer(n))
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
    }
    return best;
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
