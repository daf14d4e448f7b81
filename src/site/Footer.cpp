#include "site/Footer.h"

QString CreateFootHtml(int area, int version)
{
    return QString();
}
