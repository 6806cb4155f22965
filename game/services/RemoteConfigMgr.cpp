/*
 * Resets the two platform records to their defaults and replaces them from downloaded files.
 * UpdateConfig starts the downloads and returns without waiting; each callback later parses its
 * text, and only an accepted file reaches the record and the stored preferences.
 */
#include "services/RemoteConfigMgr.h"

#include "core/GameMgr.h"
#include "core/ServerConfig.h"
#include "engine/core/Log.h"
#include "persistence/PrefsMgr.h"
#include "services/ServerMgr.h"

namespace TalvexFramework {

namespace {

std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

}  // namespace

void RemoteConfigMgr::LoadDefaultConfig() {
    Ios_config = ModelConfigGameServer::Defaults();
    Android_config = ModelConfigGameServer::Defaults();
}

std::vector<std::shared_ptr<engine::HttpRequest>> RemoteConfigMgr::UpdateConfig(ServerMgr* server) {
    std::vector<std::shared_ptr<engine::HttpRequest>> downloads;
    // A server passed in wins over the root's. With neither, the list comes back empty and nothing
    // is fetched.
    if (!server && gameMgr) server = gameMgr->serverMgr.get();
    if (!server) return downloads;
    if (ServerConfig::ConfigHost().empty()) {
        engine::LogInfo("config: no configuration host set, the defaults stay");
        return downloads;
    }
    struct File {
        std::string url;
        // A pointer to member names the record without an object, so one callback body serves both
        // platforms.
        ModelConfigGameServer RemoteConfigMgr::*record;
        PrefKeyDeclare key;
    };
    const File files[] = {
        {ServerConfig::URL_CONFIG_ANDROID(), &RemoteConfigMgr::Android_config, PrefKeyDeclare::AndroidConfig},
        {ServerConfig::URL_CONFIG_IOS(), &RemoteConfigMgr::Ios_config, PrefKeyDeclare::IOSConfig},
    };
    // Both run side by side; each replaces its own record when it arrives. A manager that is gone
    // by then takes nothing.
    std::weak_ptr<char> alive = alive_;
    for (const File& f : files) {
        // The callback copies `f`, since `files` is gone once this method has returned.
        downloads.push_back(server->DownloadFromURL(
            f.url,
            [this, alive, f](HttpRequestCallback outcome, const std::string& text) {
                // This test has to stay first: after the manager is destroyed `this` dangles, and
                // the lines below use it.
                if (alive.expired()) return;
                if (outcome != HttpRequestCallback::Success) {
                    engine::LogWarning("config: " + f.url + " could not be fetched; the current record stays");
                    return;
                }
                auto parsed = ModelConfigGameServer::Parse(text);
                if (!parsed.config) {
                    engine::LogWarning("config: " + f.url + " refused (" + parsed.error + "); the current record stays");
                    return;
                }
                // Absent keys do not refuse the file. They are read as 0 or empty and do not keep
                // the value of the record being replaced.
                if (!parsed.absentKeys.empty())
                    engine::LogWarning("config: " + f.url + " leaves out " + Joined(parsed.absentKeys) + " (read as 0 or empty)");
                this->*f.record = *parsed.config;
                // The raw text is stored, and only after parsing succeeded, so a refused file does
                // not overwrite the last good one.
                PrefsMgr::SetValue<std::string>(EnumKey::Of(f.key), text);
                engine::LogInfo("config: " + f.url + " applied");
            },
            ModelConfigGameServer::kMaxFileBytes));
    }
    return downloads;
}

}  // namespace TalvexFramework
