// HttpClient.h in the browser: the page's fetch() does the transfer (web/pre.js, morrowfenFetch)
// and calls back into the game when it ends, on the page's one thread, so a request never blocks a
// frame and needs no worker. The rules are the desktop's (web/FetchRules.h): https only outside a
// loopback test, the size cap (Content-Length first, then the bytes as they arrive), the total
// time-out and a stall limit. The browser follows redirects itself and does not say how many it
// followed; the address it landed on is checked by the same rule. Certificates are the browser's.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/web/FetchRules.h"

namespace engine {

namespace {

std::optional<std::string>& CaOverride() {
    static std::optional<std::string> value;
    return value;
}

}  // namespace

// The transfers in flight, by the id the page's script knows them by.
struct BrowserFetch {
    static std::map<int, HttpRequest*>& InFlight() {
        static std::map<int, HttpRequest*> requests;
        return requests;
    }
    static void Finish(HttpRequest& r, HttpResult result) {
        r.result_ = std::move(result);
        r.done_.store(true, std::memory_order_release);
    }
    static void Progress(HttpRequest& r, float p) {
        if (p > r.progress_.load(std::memory_order_relaxed)) r.progress_.store(p, std::memory_order_relaxed);
    }
    static const HttpRequestOptions& Options(const HttpRequest& r) { return r.options_; }
    static bool Cancelled(const HttpRequest& r) { return r.cancel_.load(); }
};

}  // namespace engine

// clang-format off
EM_JS(void, morrowfen_fetch_start, (int id, const char* url, int post, const char* body, double maxBytes,
                                    double totalMs, double stallMs), {
    Module.morrowfenFetch(id, UTF8ToString(url), post !== 0, UTF8ToString(body), maxBytes, totalMs, stallMs);
});
EM_JS(void, morrowfen_fetch_abort, (int id), { Module.morrowfenFetchAbort(id); });
// clang-format on

extern "C" {

// The page's script: bytes received so far, and the expected total (0 while unknown).
EMSCRIPTEN_KEEPALIVE void morrowfen_fetch_progress(int id, double received, double total) {
    auto& inFlight = engine::BrowserFetch::InFlight();
    auto it = inFlight.find(id);
    if (it == inFlight.end() || total <= 0) return;
    engine::BrowserFetch::Progress(*it->second, static_cast<float>(std::min(1.0, received / total)));
}

// The page's script: the transfer ended. `body` is the script's malloc and is freed here.
// flags: 1 over the size cap, 2 timed out or stalled, 4 no answer, 8 aborted.
EMSCRIPTEN_KEEPALIVE void morrowfen_fetch_done(int id, int status, const char* finalUrl, char* body, int length,
                                               int flags, const char* message) {
    auto& inFlight = engine::BrowserFetch::InFlight();
    auto it = inFlight.find(id);
    if (it == inFlight.end()) {  // the request was dropped meanwhile
        std::free(body);
        return;
    }
    engine::HttpRequest& r = *it->second;
    inFlight.erase(it);
    engine::web::FetchEnd end;
    end.status = status;
    end.finalUrl = finalUrl ? finalUrl : "";
    if (body && length > 0) end.body.assign(body, static_cast<std::size_t>(length));
    std::free(body);
    end.tooLarge = (flags & 1) != 0;
    end.timedOut = (flags & 2) != 0;
    end.networkError = (flags & 4) != 0;
    end.cancelled = (flags & 8) != 0 || engine::BrowserFetch::Cancelled(r);
    end.message = message ? message : "";
    engine::BrowserFetch::Finish(r, engine::web::Judge(engine::BrowserFetch::Options(r), std::move(end)));
}

}  // extern "C"

namespace engine {

// The browser trusts its own certificate store; the setting is kept for the callers that read it.
std::string HttpSettings::CaFile() { return CaOverride() ? *CaOverride() : std::string(); }
void HttpSettings::SetCaFile(std::optional<std::string> path) { CaOverride() = std::move(path); }

bool IsLoopbackUrl(const std::string& url) {
    const web::UrlParts parts = web::ParseUrl(url);
    return parts.ok && IsLoopbackHost(parts.host);
}

std::string CheckUrl(const std::string& url) { return web::WhyRefused(url); }

// A page's one thread cannot wait for the network: every transfer goes through HttpRequest.
HttpResult HttpPerform(const HttpRequestOptions& options, const std::atomic<bool>*,
                       const std::function<void(std::size_t, std::size_t)>&) {
    HttpResult r;
    r.error = HttpError::Refused;
    r.finalUrl = options.url;
    r.message = "a waiting transfer is not possible in the browser (" + options.url + ")";
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::Start(HttpRequestOptions options) {
    static int nextId = 1;
    std::shared_ptr<HttpRequest> r(new HttpRequest(std::move(options)));
    const HttpRequestOptions& o = r->options_;
    if (std::string why = CheckUrl(o.url); !why.empty()) {
        HttpResult refused;
        refused.error = HttpError::Refused;
        refused.finalUrl = o.url;
        refused.message = why + ": " + o.url;
        BrowserFetch::Finish(*r, std::move(refused));
        return r;
    }
    const int id = nextId++;
    BrowserFetch::InFlight()[id] = r.get();
    const bool post = o.post || !o.form.empty();
    const std::string body = post ? web::FormEncode(o.form) : std::string();
    morrowfen_fetch_start(id, o.url.c_str(), post ? 1 : 0, body.c_str(), static_cast<double>(o.maxBytes),
                          o.totalTimeout * 1000.0, web::StallSeconds(o) * 1000.0);
    return r;
}

// A page cannot block: this only says whether the answer is there.
bool HttpRequest::Wait(double) const { return isDone(); }

HttpRequest::~HttpRequest() {
    auto& inFlight = BrowserFetch::InFlight();
    for (auto it = inFlight.begin(); it != inFlight.end(); ++it) {
        if (it->second != this) continue;
        const int id = it->first;
        inFlight.erase(it);
        morrowfen_fetch_abort(id);
        break;
    }
}

}  // namespace engine
