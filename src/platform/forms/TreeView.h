#pragma once
// The runtime's tree view: nodes addressed by a unique text key, added under a
// parent's key, with a text, a text colour, a picture from the tree's image
// list (by key) and an expanded state. NodeClick reports the node the member
// clicked, by key and text; selecting a node by code fires nothing.
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTreeWidget>

class ImageList;

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    TreeView(QWidget* parent, const char* name = nullptr);

    // The image list the node pictures come from (the runtime's ImageList).
    void setImageList(ImageList* list);
    ImageList* imageList() const { return m_images; }

    // Adds a node under `parentKey` (empty: a top-level node, after the others)
    // and returns its item. A key already in the tree, or a parent key that is
    // not, adds nothing and returns nullptr, so one bad name never stops the
    // rest of a tree from being built.
    QTreeWidgetItem* Add(const QString& parentKey, const QString& key, const QString& text,
                         const QString& imageKey = {});
    bool contains(const QString& key) const { return m_nodes.contains(key); }
    QTreeWidgetItem* Node(const QString& key) const { return m_nodes.value(key); }
    int Count() const { return int(m_nodes.size()); }
    // Removes every node.
    void Clear();

    // Members of a node by key; unknown keys read as empty and ignore writes.
    QString Text(const QString& key) const;
    void setText(const QString& key, const QString& text);
    QString Image(const QString& key) const;
    void setImage(const QString& key, const QString& imageKey);
    QColor ForeColor(const QString& key) const;
    void setForeColor(const QString& key, const QColor& color);
    bool Expanded(const QString& key) const;
    void setExpanded(const QString& key, bool expanded);
    QString ParentKey(const QString& key) const;
    QStringList ChildKeys(const QString& key) const;  // empty key: the roots
    static QString KeyOf(const QTreeWidgetItem* item);

    // The selected node's key, or "" when none is selected.
    QString SelectedItem() const;
    void setSelectedItem(const QString& key);

Q_SIGNALS:
    void NodeClick(const QString& key, const QString& text);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshPictures(const QString& imageKey);

    QPointer<ImageList> m_images;
    QHash<QString, QTreeWidgetItem*> m_nodes;
};

// A colour as the runtime wrote it: a number 0x00BBGGRR (255 is pure red).
inline QColor FromWindowsColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
