#include "site/ModuleAreas.h"

QString CreateModuleAreaHtml(int area, int version)
{
    return QString();
}
