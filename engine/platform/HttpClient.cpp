/*
 * Performs HTTP requests with libcurl, either blocking in HttpPerform or on a worker thread owned
 * by an HttpRequest. HttpPerform follows redirects itself: each hop gets its URL checked, a new
 * handle and what is left of one shared deadline. The libcurl callbacks collect the body, enforce
 * the size limit and poll for cancellation through a Transfer, and Classify turns the outcome into
 * an HttpError. The worker publishes its result by setting the done flag last.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "engine/platform/HttpRules.h"

namespace engine {

namespace {

// No value means the environment decides; a value that is set wins, even an empty one.
std::optional<std::string>& CaOverride() {
    static std::optional<std::string> value;
    return value;
}

// Global setup has to be finished before transfers run in parallel, so the first caller does it
// and others wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlParts {
    std::string scheme, host;
    bool ok = false;
};

// Uses libcurl's own parser, so the checks see the same scheme and host as the transfer will. A
// URL without a scheme is not given a default one and leaves ok false.
UrlParts Parse(const std::string& url) {
    UrlParts parts;
    CURLU* u = curl_url();
    if (!u) return parts;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            parts.scheme = scheme;
            parts.host = host;
            parts.ok = true;
        }
        // Both pointers start as null, so freeing them is fine even if a lookup failed.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return parts;
}

// State of one hop, shared with the callbacks. The cancel and progress pointers are borrowed and
// must outlive the transfer.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
    const std::function<void(std::size_t, std::size_t)>* progress = nullptr;
};

// Checks before appending, so the body never exceeds maxBytes: with a limit of 100 and 90 held, 10
// more bytes fit but 20 stop the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // stops the transfer
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return makes libcurl abort, which Classify reports as Cancelled. The total is 0 while
// the length is unknown.
int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel && t->cancel->load()) return 1;
    if (t->progress && *t->progress)
        (*t->progress)(static_cast<std::size_t>(dlnow), static_cast<std::size_t>(std::max<curl_off_t>(0, dltotal)));
    return 0;
}

HttpError Classify(CURLcode code, const Transfer& t) {
    // Must come first: stopping in OnData reaches libcurl as a write error, which the switch would
    // call Protocol.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return HttpError::TooLarge;
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_ABORTED_BY_CALLBACK: return HttpError::Cancelled;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING: return HttpError::Connect;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::Refused;
        default: return HttpError::Protocol;
    }
}

// Escapes keys and values so that separators inside them survive: the pair "a b", "1&2" becomes
// a%20b=1%262.
std::string FormBody(CURL* c, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string body;
    for (const auto& [key, value] : form) {
        char* k = curl_easy_escape(c, key.c_str(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(c, value.c_str(), static_cast<int>(value.size()));
        if (!body.empty()) body += '&';
        body += k ? k : "";
        body += '=';
        body += v ? v : "";
        curl_free(k);
        curl_free(v);
    }
    return body;
}

struct EasyHandle {
    CURL* c = curl_easy_init();
    ~EasyHandle() {
        if (c) curl_easy_cleanup(c);
    }
};

}  // namespace

std::string HttpSettings::CaFile() {
    if (CaOverride()) return *CaOverride();
    const char* env = std::getenv("MORROWFEN_CA_FILE");
    return env ? std::string(env) : std::string();
}

void HttpSettings::SetCaFile(std::optional<std::string> path) { CaOverride() = std::move(path); }

bool IsLoopbackUrl(const std::string& url) {
    const UrlParts parts = Parse(url);
    return parts.ok && IsLoopbackHost(parts.host);
}

// HttpPerform takes an empty answer as leave to go on and any other text as the reason for
// refusal.
std::string CheckUrl(const std::string& url) {
    const UrlParts parts = Parse(url);
    return RefusalOf(parts.ok, parts.scheme, parts.host);
}

HttpResult HttpPerform(const HttpRequestOptions& options, const std::atomic<bool>* cancel,
                       const std::function<void(std::size_t, std::size_t)>& progress) {
    GlobalInit();
    using Clock = std::chrono::steady_clock;
    // One deadline covers all hops: with a total of 10 s, a first hop that takes 4 s leaves 6 s
    // for the next.
    const auto deadline = Clock::now() + std::chrono::duration<double>(options.totalTimeout);
    const std::string caFile = options.caFile.empty() ? HttpSettings::CaFile() : options.caFile;
    HttpResult result;
    std::string url = options.url;
    bool post = options.post || !options.form.empty();
    for (int hop = 0;; ++hop) {
        result = {};
        result.finalUrl = url;
        if (std::string why = CheckUrl(url); !why.empty()) {
            result.error = HttpError::Refused;
            result.message = why + ": " + url;
            return result;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Less than a millisecond also rounds down to 0 here. It must not reach
        // CURLOPT_TIMEOUT_MS, where 0 means no limit.
        if (left <= 0) {
            result.error = HttpError::Timeout;
            result.message = "out of time before " + url;
            return result;
        }
        // A new handle per hop, so POST options from one hop cannot linger when the next is a GET.
        EasyHandle easy;
        CURL* c = easy.c;
        if (!c) {
            result.error = HttpError::Protocol;
            result.message = "could not make a transfer";
            return result;
        }
        Transfer t;
        t.maxBytes = options.maxBytes;
        t.cancel = cancel;
        t.progress = &progress;
        char errorText[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // every hop is checked here instead
        // Keeps libcurl from using signals for its timeouts, since transfers run on worker
        // threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // A proxy from the environment never stands between the game and its own machine.
        curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout * 1000.0));
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        // A transfer that stays below this rate for the given time ends as Timeout, before the
        // full deadline.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
        // Turns down an answer whose announced length is too big; OnData catches those that
        // announce none.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
        // Progress calls are off by default, and without them cancel would not be noticed.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Morrowfen");
        // libcurl does not copy POSTFIELDS, so the string is declared out here to live through the
        // transfer.
        std::string form;
        if (post) {
            form = FormBody(c, options.form);
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, form.c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        }
        const CURLcode code = curl_easy_perform(c);
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
        result.error = Classify(code, t);
        if (!result.ok()) {
            result.message = std::string(HttpErrorName(result.error)) + ": " +
                             (errorText[0] ? errorText : curl_easy_strerror(code)) + " (" + url + ")";
            if (result.error == HttpError::TooLarge)
                result.message = "answer over " + std::to_string(options.maxBytes) + " bytes (" + url + ")";
            return result;
        }
        if (result.status >= 300 && result.status < 400) {
            char* next = nullptr;
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
            // A 3xx without a target, such as a 304, is not followed and returns as an ordinary
            // answer.
            if (next) {
                // Hops count from 0, so a limit of 3 allows four requests, and a redirect from the
                // fourth is refused.
                if (hop >= options.maxRedirects) {
                    result.error = HttpError::Refused;
                    result.message = "more than " + std::to_string(options.maxRedirects) + " redirects (" + url + ")";
                    return result;
                }
                // Browsers' rule: a 303, or a 301/302 after a POST, continues as a GET.
                if (result.status == 303 || ((result.status == 301 || result.status == 302) && post)) post = false;
                // Copied before the handle that owns the text goes. After a 307 or 308 a POST
                // stays a POST and sends the form again.
                url = next;
                continue;
            }
        }
        // The body of an error answer is dropped; the caller gets the status and message.
        if (result.status >= 400) {
            result.error = HttpError::Status;
            result.message = "HTTP " + std::to_string(result.status) + " (" + url + ")";
            return result;
        }
        result.body = std::move(t.body);
        return result;
    }
}

std::shared_ptr<HttpRequest> HttpRequest::Start(HttpRequestOptions options) {
    GlobalInit();
    std::shared_ptr<HttpRequest> r(new HttpRequest(std::move(options)));
    HttpRequest* self = r.get();
    // The thread holds a plain pointer, as the destructor joins it before the members go. A shared
    // pointer here would keep the request alive, so dropping it could not cancel the transfer.
    self->worker_ = std::thread([self] {
        self->result_ = HttpPerform(self->options_, &self->cancel_, [self](std::size_t now, std::size_t total) {
            if (total == 0) return;
            const float p = std::min(1.f, static_cast<float>(now) / static_cast<float>(total));
            float seen = self->progress_.load(std::memory_order_relaxed);
            // Progress only rises: after 50 of 200 bytes it is 0.25, and a lower report leaves it
            // there. A failed exchange reloads seen and tries again.
            while (p > seen && !self->progress_.compare_exchange_weak(seen, p)) {
            }
        });
        {
            // Taking the mutex keeps the change from falling between a waiter's check and its
            // sleep, where the wake-up would be lost.
            std::lock_guard lock(self->doneMutex_);
            self->done_.store(true, std::memory_order_release);
        }
        self->doneSignal_.notify_all();
    });
    return r;
}

// Returns true as soon as the request is done and false when the time runs out; the transfer goes
// on in that case.
bool HttpRequest::Wait(double seconds) const {
    std::unique_lock lock(doneMutex_);
    return doneSignal_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return isDone(); });
}

HttpRequest::~HttpRequest() {
    // Cancelling first keeps the join short, though it still blocks until the worker notices the
    // flag.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

}  // namespace engine
