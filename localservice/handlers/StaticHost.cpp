// The static host: the demo pictures that the demo templates and the galleries
// show, made by the service itself.
#include "localservice/DemoPictures.h"
#include "localservice/Handlers.h"

namespace localservice {

namespace {

std::optional<PageReply> demoPicture(ServiceState&, const PageRequest& r)
{
    std::optional<DemoPicture> picture = MakeDemoPicture(r.path);
    if (!picture)
        return std::nullopt;
    return PageReply{200, picture->contentType, picture->bytes};
}

}  // namespace

void RegisterStaticHostHandlers(HandlerTable& table)
{
    table.addPages({HostKind::Static}, kDemoPictureFolder, demoPicture);
}

}  // namespace localservice
