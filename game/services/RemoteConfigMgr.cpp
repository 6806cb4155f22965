#include "services/RemoteConfigMgr.h"

namespace TalvexFramework {

void RemoteConfigMgr::LoadDefaultConfig() {
    Ios_config = ModelConfigGameServer::Defaults();
    Android_config = ModelConfigGameServer::Defaults();
}

void RemoteConfigMgr::UpdateConfig(ServerMgr* /*server*/) {}

}  // namespace TalvexFramework
