// The download rules of the game (HttpClient.h) in a form that needs no network library, for the
// browser build, where the browser's fetch does the transfer and follows redirects itself:
//   - https to any host, plain http only to a loopback address (tests serve on 127.0.0.1);
//   - the address the browser finally landed on after its redirects obeys the same rule;
//   - an answer over the size cap fails with TooLarge, a status of 400 or more with Status;
//   - the total time-out and the low-speed limit of the options end the transfer with Timeout.
// Everything here is plain C++, so the desktop test suite checks it against the libcurl client.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRules.h"

namespace engine::web {

struct UrlParts {
    std::string scheme, host;  // the scheme in lower case; an IPv6 host keeps its brackets
    bool ok = false;
};

UrlParts ParseUrl(std::string_view url);
using engine::IsLoopbackHost;  // the desktop client's own rule (HttpRules.h)
// Why `url` may not be fetched; empty when it may. The sentences of the desktop client.
std::string WhyRefused(std::string_view url);

// How a browser transfer ended, as the page's script saw it.
struct FetchEnd {
    long status = 0;          // 0 without an answer
    std::string finalUrl;     // the browser's response.url (empty: the request's own)
    std::string body;
    bool tooLarge = false;    // stopped at the cap (by Content-Length or by the bytes received)
    bool timedOut = false;    // the total time-out or the low-speed limit fired
    bool cancelled = false;
    bool networkError = false;  // the browser gave no answer: no connection, refused by CORS, TLS
    std::string message;      // the browser's own words, if any
};

// The verdict of the game's rules on a finished transfer.
HttpResult Judge(const HttpRequestOptions& options, FetchEnd end);

// The seconds without a single byte after which a transfer counts as stalled: the desktop aborts
// below lowSpeedBytesPerSecond for lowSpeedSeconds; the browser's stream is watched for silence.
double StallSeconds(const HttpRequestOptions& options);

// A form body as application/x-www-form-urlencoded (RFC 3986 unreserved characters kept).
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& form);

}  // namespace engine::web
