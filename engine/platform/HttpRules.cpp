/*
 * Decides whether an address may be fetched and puts failures into words. RefusalOf lets https
 * through without looking at the host and consults IsLoopbackHost only for http; its empty string
 * means permission, so a caller tests for emptiness.
 */
#include "engine/platform/HttpRules.h"

#include "engine/platform/HttpClient.h"

namespace engine {

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::string RefusalOf(bool read, std::string_view scheme, std::string_view host) {
    if (!read) return "not a valid URL";
    if (scheme == "https") return {};
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return {};
        return "plain http is only allowed to a loopback address";
    }
    return "the scheme \"" + std::string(scheme) + "\" is not allowed";
}

const char* HttpErrorName(HttpError e) {
    switch (e) {
        case HttpError::None: return "none";
        case HttpError::Refused: return "refused";
        case HttpError::Connect: return "connection failed";
        case HttpError::Tls: return "TLS failure";
        case HttpError::Timeout: return "timed out";
        case HttpError::TooLarge: return "answer too large";
        case HttpError::Status: return "HTTP error status";
        case HttpError::Protocol: return "protocol error";
        case HttpError::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

}  // namespace engine
