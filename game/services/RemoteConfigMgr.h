// The operator-tunable configuration: one record per platform (every reader uses the Android one),
// built-in defaults at start-up, replaceable by the JSON files on the configuration host.
//
//   remoteConfigMgr->LoadDefaultConfig();            // both records: every advert on, 60 s spacing
//   remoteConfigMgr->UpdateConfig();                 // fetches both files when a host is set
//   remoteConfigMgr->GetConfigPlatform().inter_delay
#pragma once
#include <memory>
#include <vector>

#include "services/ModelConfigGameServer.h"

namespace engine {
class HttpRequest;
}

namespace TalvexFramework {

class GameMgr;
class ServerMgr;

class RemoteConfigMgr {
public:
    explicit RemoteConfigMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    ModelConfigGameServer Ios_config = ModelConfigGameServer::Defaults();
    ModelConfigGameServer Android_config = ModelConfigGameServer::Defaults();

    void LoadDefaultConfig();
    // Fetches both remote files side by side through `server` (the root's when null). Each one that
    // arrives and parses replaces its record and is stored under its key ("AndroidConfig",
    // "IOSConfig"); a failed, refused or malformed file changes nothing and is logged. Does nothing
    // when no configuration host is set. Returns the downloads in flight (none without a host).
    std::vector<std::shared_ptr<engine::HttpRequest>> UpdateConfig(ServerMgr* server = nullptr);
    const ModelConfigGameServer& GetConfigPlatform() const { return Android_config; }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // downloads in flight check it
};

}  // namespace TalvexFramework
