// The pieces of the download rules that the desktop client (libcurl) and the browser's fetch share
// word for word, so that both builds judge an address and name a failure alike.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// "localhost", "[::1]" / "::1" or a 127.x.y.z address: the only hosts plain http may reach (tests
// serve on them). Compared as written: "LOCALHOST" is no loopback name.
bool IsLoopbackHost(std::string_view host);

// Why an address read as `scheme` (lower case) and `host` may not be fetched; empty when it may:
// https anywhere, plain http to a loopback host only. `read` false: the address could not be read.
std::string RefusalOf(bool read, std::string_view scheme, std::string_view host);

}  // namespace engine
