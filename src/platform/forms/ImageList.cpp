#include "platform/forms/ImageList.h"

#include <QDir>

// Q_INIT_RESOURCE names a function of the global namespace, so this one
// cannot live in an unnamed namespace.
static void initIcons()
{
    // The pictures live in this static library; naming the resource here
    // keeps the linker from dropping them.
    static const bool done = [] {
        Q_INIT_RESOURCE(forms_icons);
        return true;
    }();
    (void)done;
}

ImageList::ImageList(QObject* parent, const char* name, QSize size) : QObject(parent), m_size(size)
{
    setObjectName(QString::fromUtf8(name));
}

bool ImageList::Add(const QString& key, const QPixmap& picture)
{
    if (picture.isNull())
        return false;
    QPixmap shown = picture;
    if (m_size.isValid() && picture.size() != m_size)
        shown = picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_pictures.contains(key))
        m_order << key;
    m_pictures.insert(key, shown);
    Q_EMIT changed(key);
    return true;
}

bool ImageList::AddBuiltIn(const QString& key, const QString& builtInName)
{
    return Add(key, BuiltIn(builtInName));
}

void ImageList::Clear()
{
    m_pictures.clear();
    m_order.clear();
}

QStringList ImageList::BuiltInNames()
{
    initIcons();
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/velmora/forms/icons")).entryList({QStringLiteral("*.png")}))
        names << file.chopped(4);
    return names;
}

QPixmap ImageList::BuiltIn(const QString& name)
{
    initIcons();
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return QPixmap(QStringLiteral(":/velmora/forms/icons/") + name + QStringLiteral(".png"));
}
