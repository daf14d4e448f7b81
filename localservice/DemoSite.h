#pragma once
// The website a member gets before a first publish: a small complete site, so
// that the builder opens with something to show and every table has its shape.
#include <QString>

namespace localservice {

// Fields of the site's one SiteInfo record.
inline constexpr int kSiteInfoFields = 372;

// The demo site's tables as one local record text, in the order the service
// sends them: SiteInfo, ShopInfo, GoodsInfo, GoodsAreaMode, GoodsArea, AllGoods,
// GoodsType (no HotInfo: the builder's default panel shows). Its pictures are
// addresses below the demo folder of `staticHost` ("static.velmora.localhost:8710").
QString DemoSiteRecordText(const QString& staticHost);

}  // namespace localservice
