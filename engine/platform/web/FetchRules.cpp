/*
 * Reduces browser transfers to a verdict in plain C++, keeping no state between calls. ParseUrl
 * splits an address, WhyRefused hands the parts to the shared rule, and Judge asks WhyRefused
 * again about the address where the transfer ended. StallSeconds and FormEncode stand apart: one
 * derives a time limit from the options, the other builds a request body.
 */
#include "engine/platform/web/FetchRules.h"

#include <algorithm>
#include <cctype>

namespace engine::web {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool ValidScheme(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

}  // namespace

UrlParts ParseUrl(std::string_view url) {
    UrlParts parts;
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || !ValidScheme(url.substr(0, colon))) return parts;
    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return parts;
        // An IPv6 address has colons of its own, so the port is looked for only after the bracket:
        // "[::1]:80" gives host "[::1]" and port ":80".
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':') return parts;
    } else if (const auto c = host.find(':'); c != std::string_view::npos) {
        port = host.substr(c);
        host = host.substr(0, c);
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        // Five digits at most keeps std::stoul from throwing on overflow. A bare colon, as in
        // "host:", leaves an empty port and passes.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return parts;
        if (!port.empty() && std::stoul(std::string(port)) > 65535) return parts;
    }
    if (host.empty()) return parts;
    // Characters no host name or address holds.
    if (host.find_first_of(" \t\r\n<>\"{}|\\^`%") != std::string_view::npos) return parts;
    parts.scheme = Lower(url.substr(0, colon));
    parts.host = std::string(host);  // as the desktop client reads it: "LOCALHOST" is no loopback name
    parts.ok = true;
    return parts;
}

std::string WhyRefused(std::string_view url) {
    const UrlParts parts = ParseUrl(url);
    return RefusalOf(parts.ok, parts.scheme, parts.host);
}

HttpResult Judge(const HttpRequestOptions& options, FetchEnd end) {
    HttpResult r;
    r.status = end.status;
    r.finalUrl = end.finalUrl.empty() ? options.url : end.finalUrl;
    auto fail = [&](HttpError e, std::string message) {
        r.error = e;
        r.message = std::move(message);
        return r;
    };
    const std::string where = " (" + r.finalUrl + ")";
    // The order decides which error is reported: a transfer cut short may already carry status
    // 200, so the ways it ended come before the status. The body is moved in only at the very end,
    // so a failed result has none.
    if (end.cancelled) return fail(HttpError::Cancelled, "cancelled" + where);
    if (end.tooLarge) return fail(HttpError::TooLarge, "answer over " + std::to_string(options.maxBytes) + " bytes" + where);
    if (end.timedOut) return fail(HttpError::Timeout, std::string(HttpErrorName(HttpError::Timeout)) + where);
    if (end.networkError)
        return fail(HttpError::Connect, std::string(HttpErrorName(HttpError::Connect)) + ": " +
                                            (end.message.empty() ? "no answer" : end.message) + where);
    // The browser followed the redirects; where it landed must obey the rule of the first address.
    if (std::string why = WhyRefused(r.finalUrl); !why.empty()) return fail(HttpError::Refused, why + ": " + r.finalUrl);
    // Measures the body itself, whatever the flag said; exactly maxBytes still passes.
    if (end.body.size() > options.maxBytes)
        return fail(HttpError::TooLarge, "answer over " + std::to_string(options.maxBytes) + " bytes" + where);
    if (end.status >= 400) return fail(HttpError::Status, "HTTP " + std::to_string(end.status) + where);
    // Statuses from 400 up are gone by now, so this catches 0, 1xx and 3xx, such as a 304.
    if (end.status < 200 || end.status >= 300)
        return fail(HttpError::Protocol, "unexpected HTTP " + std::to_string(end.status) + where);
    r.body = std::move(end.body);
    return r;
}

double StallSeconds(const HttpRequestOptions& options) {
    return options.lowSpeedSeconds > 0 && options.lowSpeedBytesPerSecond > 0 ? double(options.lowSpeedSeconds) : 0.0;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& form) {
    static const char* kHex = "0123456789ABCDEF";
    auto escape = [](std::string& out, std::string_view s) {
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += char(c);
            } else {
                out += '%';
                // The high four bits give the first digit and the low four the second: '/' is 0x2F
                // and becomes "%2F". A space becomes "%20", not '+'.
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    std::string body;
    for (const auto& [key, value] : form) {
        // Even a pair with empty key and value leaves "=" in the body, so the next pair still gets
        // its '&'.
        if (!body.empty()) body += '&';
        escape(body, key);
        body += '=';
        escape(body, value);
    }
    return body;
}

}  // namespace engine::web
