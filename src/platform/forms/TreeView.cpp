/*
 * Builds a single-column tree whose nodes are looked up by text key through a hash from key to
 * item. Each item also carries its own key and picture key as data, so the way back from a clicked
 * or selected item needs no search. Accessors go through the hash, and pictures are drawn again
 * from the stored keys when the image list changes. Mouse and key handlers let Qt act first, then
 * signal the resulting node.
 */
#include "platform/forms/TreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/forms/ImageList.h"

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
}  // namespace

TreeView::TreeView(QWidget* parent, const char* name) : QTreeWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize({16, 16});
}

void TreeView::setImageList(ImageList* list)
{
    // Without this, the old list's changes would still redraw this tree, and setting the same list
    // twice would connect it twice.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = list;
    if (list) {
        setIconSize(list->ImageSize());
        connect(list, &ImageList::changed, this, &TreeView::refreshPictures);
    }
    // The empty key means every picture. With a null list the icons go blank, but the nodes keep
    // their picture keys, so a later list fills them again.
    refreshPictures({});
}

QTreeWidgetItem* TreeView::Add(const QString& parentKey, const QString& key, const QString& text,
                               const QString& imageKey)
{
    // An empty key is refused because it stands for the root level in Add and ChildKeys.
    if (key.isEmpty() || m_nodes.contains(key))
        return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = m_nodes.value(parentKey);
        if (!parent)
            return nullptr;
    }
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    // Must come before setImage, which finds the node through this hash.
    m_nodes.insert(key, item);
    if (!imageKey.isEmpty())
        setImage(key, imageKey);
    return item;
}

void TreeView::Clear()
{
    // clear() deletes the items, so the hash is emptied first and a lookup made meanwhile finds no
    // dangling pointer.
    m_nodes.clear();
    clear();
}

QString TreeView::Text(const QString& key) const
{
    const QTreeWidgetItem* n = Node(key);
    return n ? n->text(0) : QString();
}

void TreeView::setText(const QString& key, const QString& text)
{
    if (QTreeWidgetItem* n = Node(key))
        n->setText(0, text);
}

QString TreeView::Image(const QString& key) const
{
    const QTreeWidgetItem* n = Node(key);
    return n ? n->data(0, kImageRole).toString() : QString();
}

void TreeView::setImage(const QString& key, const QString& imageKey)
{
    QTreeWidgetItem* n = Node(key);
    if (!n)
        return;
    // Stored even when no picture is found, so that refreshPictures can supply it later.
    n->setData(0, kImageRole, imageKey);
    const QPixmap picture = m_images ? m_images->ListImages(imageKey) : QPixmap();
    n->setIcon(0, picture.isNull() ? QIcon() : QIcon(picture));
}

QColor TreeView::ForeColor(const QString& key) const
{
    const QTreeWidgetItem* n = Node(key);
    if (!n)
        return {};
    const QBrush b = n->foreground(0);
    // A node never given a colour has no brush and shows the palette's text colour.
    return b.style() == Qt::NoBrush ? palette().color(QPalette::Text) : b.color();
}

void TreeView::setForeColor(const QString& key, const QColor& color)
{
    if (QTreeWidgetItem* n = Node(key))
        n->setForeground(0, color);
}

bool TreeView::Expanded(const QString& key) const
{
    const QTreeWidgetItem* n = Node(key);
    return n && n->isExpanded();
}

void TreeView::setExpanded(const QString& key, bool expanded)
{
    if (QTreeWidgetItem* n = Node(key))
        n->setExpanded(expanded);
}

QString TreeView::ParentKey(const QString& key) const
{
    const QTreeWidgetItem* n = Node(key);
    // A top-level node and an unknown key both give an empty string.
    return n && n->parent() ? KeyOf(n->parent()) : QString();
}

QStringList TreeView::ChildKeys(const QString& key) const
{
    QStringList out;
    if (key.isEmpty()) {
        for (int i = 0; i < topLevelItemCount(); ++i)
            out << KeyOf(topLevelItem(i));
    } else if (const QTreeWidgetItem* n = Node(key)) {
        for (int i = 0; i < n->childCount(); ++i)
            out << KeyOf(n->child(i));
    }
    return out;
}

QString TreeView::KeyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kKeyRole).toString() : QString();
}

QString TreeView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? QString() : KeyOf(chosen.first());
}

void TreeView::setSelectedItem(const QString& key)
{
    QTreeWidgetItem* n = Node(key);
    if (!n) {
        // This leaves Qt's current item where it was; only the selection goes.
        clearSelection();
        return;
    }
    setCurrentItem(n);
    n->setSelected(true);
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    // Runs first so that NodeClick handlers already read the new selection.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A click on the expand sign opens or closes the node without choosing it.
    if (!item || !visualItemRect(item).contains(event->position().toPoint()))
        return;
    // The rectangle starts after the indentation: if it begins at x = 20, a press at x = 8 signals
    // nothing.
    const QRect textRect = visualItemRect(item);
    if (event->position().x() < textRect.left())
        return;
    Q_EMIT NodeClick(KeyOf(item), item->text(0));
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

void TreeView::keyPressEvent(QKeyEvent* event)
{
    // Moving the selection with the keys chooses the node, as a click does.
    const QString before = SelectedItem();
    QTreeWidget::keyPressEvent(event);
    // Comparing keys keeps silent any key press that leaves the selection alone, such as one that
    // only expands a node.
    const QString after = SelectedItem();
    if (!after.isEmpty() && after != before)
        Q_EMIT NodeClick(after, Text(after));
}

void TreeView::refreshPictures(const QString& imageKey)
{
    // setImage changes the item but not the hash, so the iterator stays valid.
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it) {
        const QString k = it.value()->data(0, kImageRole).toString();
        if (!k.isEmpty() && (imageKey.isEmpty() || k == imageKey))
            setImage(it.key(), k);
    }
}
