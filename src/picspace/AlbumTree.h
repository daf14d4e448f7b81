#pragma once
// The album tree of the picture-space manager as data: which group each album
// of the album list falls into, the nodes in the order they are added, and the
// thumbnail folders to make. The window only replays the nodes into its tree.
#include <QString>
#include <QStringList>

#include "store/Table.h"

struct AlbumTreeNode {
    QString parentKey;  // empty for a group root
    QString key;
    QString text;
    bool root = false;  // roots are red, carry "Rool" and are expanded
};

struct AlbumTreePlan {
    QList<AlbumTreeNode> nodes;  // in the order they are added
    // Album names (as the service spells them) that get a folder below
    // "UpLoadPicture"; names that cannot be a folder name are left out.
    QStringList folders;
};

inline const QString kPlaceholderText = QStringLiteral("(无)");

// The group roots, in the order the tree shows them.
inline const QStringList kAlbumRootKeys = {QStringLiteral("wwwGoodsBoot"), QStringLiteral("dadIvIrBoot"),
                                           QStringLiteral("wwwShopBoot"), QStringLiteral("wwwMyBoot"),
                                           QStringLiteral("wwwSiteBoot")};

// The tree for an album list (table DirInfo; the "null" table or no table at
// all for a member without albums). A key that an earlier album already took
// gives no second node, so one odd name never stops the rest of the tree.
AlbumTreePlan BuildAlbumTree(const Table& albums);

// The album a clicked node opens, as the service knows it: the key for system
// albums (keys beginning "www" or "dadivir", lower case), else the node text.
// Empty for roots and placeholders, which open nothing.
QString AlbumOfNode(const QString& key, const QString& text);
