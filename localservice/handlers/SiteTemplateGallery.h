#pragma once
// The site template gallery's test switch: while it is set, every design the
// gallery hands out is spoiled the same way, as an old or broken design of the
// service would be. Kept in the data folder (switches/site-template, holding
// "no-site-row", "short-site-row" or "no-goods-design"), so that it can be
// set by hand as well.
#include "localservice/State.h"

namespace localservice {

enum class SiteTemplateFault {
    None,
    NoSiteRow,      // the design has no SiteInfo table
    ShortSiteRow,   // its SiteInfo row has only 120 fields
    NoGoodsDesign,  // it has no GoodsAreaMode table
};

void SetSiteTemplateFault(ServiceState& state, SiteTemplateFault fault);
SiteTemplateFault SiteTemplateFaultOf(ServiceState& state);

}  // namespace localservice
