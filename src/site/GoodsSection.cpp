#include "site/GoodsSection.h"

QString CreateGoodsTypeHtml(int version)
{
    return QString();
}
