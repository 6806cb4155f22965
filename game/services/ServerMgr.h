// Downloads and uploads of the game's services over HTTP (engine::HttpRequest: https only, verified,
// time-limited, size-capped). Each routine runs on the root, polls its request once per frame and
// reports through its callback on the main thread; it returns the request, which the caller may
// follow or cancel. Nothing is ever written to a file, so no name or path comes from the network.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/platform/HttpClient.h"
#include "engine/time/Routine.h"

namespace TalvexFramework {

class GameMgr;

class ServerMgr {
public:
    using Request = std::shared_ptr<engine::HttpRequest>;
    using Form = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t kMaxTextBytes = 64 * 1024;          // a configuration file
    static constexpr std::size_t kMaxImageBytes = 8 * 1024 * 1024;   // an image
    static constexpr std::size_t kMaxBundleBytes = 32 * 1024 * 1024; // a content bundle

    explicit ServerMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;

    // Limits every request starts from (time-outs, CA bundle); tests shorten the time-outs.
    engine::HttpRequestOptions requestDefaults;

    // GET of a text: callback(Success, text), or callback(Error, "") on a connection, protocol or
    // HTTP (400 and up) error, a time-out or an answer over maxBytes.
    Request DownloadFromURL(const std::string& url, std::function<void(HttpRequestCallback, const std::string&)> callback,
                            std::size_t maxBytes = kMaxTextBytes);
    // POST of a form: Success when the server took it (below 400), else Error.
    Request IeUpload(const std::string& url, const Form& form, std::function<void(HttpRequestCallback)> callback);
    // GET of a bundle (kept in memory): progress 0..1 once per frame while it runs, never going
    // down and ending at 1; then the finished request, whose result is the caller's to test.
    Request DownloadAssetbundle(const std::string& url, std::function<void(const engine::HttpRequest&)> callback,
                                std::function<void(float)> progressCallbackDownload);
    // GET of an image: the finished request with Success, or with Error on any failure.
    Request DownloadImageServer(const std::string& url,
                                std::function<void(const engine::HttpRequest&, HttpRequestCallback)> callback);

private:
    Request Begin(const std::string& url, std::size_t maxBytes, const Form* form);
    void Run(engine::Routine routine);
};

}  // namespace TalvexFramework
