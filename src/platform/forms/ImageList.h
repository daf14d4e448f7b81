#pragma once
// The runtime's image list: pictures of one size addressed by a text key,
// from which tree views and picture buttons take theirs. The program's own
// small pictures are compiled in; BuiltIn names them.
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QStringList>

class ImageList : public QObject {
    Q_OBJECT
public:
    // `size` is the size every picture is shown at (16 x 16 by default).
    ImageList(QObject* parent, const char* name, QSize size = {16, 16});

    QSize ImageSize() const { return m_size; }
    // Adds or replaces the picture under `key`, scaled to the list's size
    // when it differs. A null picture is refused (returns false).
    bool Add(const QString& key, const QPixmap& picture);
    // Adds one of the compiled-in pictures (BuiltInNames) under `key`.
    bool AddBuiltIn(const QString& key, const QString& builtInName);
    bool contains(const QString& key) const { return m_pictures.contains(key); }
    // The picture under `key`; a null pixmap for an unknown key.
    QPixmap ListImages(const QString& key) const { return m_pictures.value(key); }
    QStringList keys() const { return m_order; }
    int Count() const { return int(m_order.size()); }
    void Clear();

    // The compiled-in pictures: "album", "folder", "file", "picture",
    // "flash", "png", "edit", "local", "web".
    static QStringList BuiltInNames();
    static QPixmap BuiltIn(const QString& name);

Q_SIGNALS:
    void changed(const QString& key);

private:
    QSize m_size;
    QHash<QString, QPixmap> m_pictures;
    QStringList m_order;
};
