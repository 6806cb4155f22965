// The adapter class of a second advert network. It adds nothing to the base (which loads and shows
// nothing); AdsMgr holds no entry for it.
#pragma once
#include "services/BaseAds.h"

namespace TalvexFramework {

class Applovin : public BaseAds {};

}  // namespace TalvexFramework
