// What `--scene ui:UIShop`, `ui:PopupConfirmBuy` and `ui:PopupPackOffer` show, for looking at the
// shop's states. Settings of a preview run (environment):
//   MORROWFEN_PREVIEW_GEMS=40          the sample profile's gems
//   MORROWFEN_PREVIEW_CLAIMED=1        the free packs were claimed just now (the shop counts down)
//   MORROWFEN_PREVIEW_PACK=packGold2   the pack the confirmation opens with (default packChest2)
//   MORROWFEN_PREVIEW_BUY=1            the confirmation's buy button is pressed once
#pragma once
#include "core/Enums.h"

namespace Morrowfen {

bool IsShopPreview(UIName name);
// Shows the screen as the game does (the confirmation from the shop, the offer over the home
// screen); false when it cannot be shown.
bool PreviewShopScreen(UIName name);

}  // namespace Morrowfen
