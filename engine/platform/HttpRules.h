// The pieces of the download rules that the desktop client (libcurl) and the browser's fetch share
// word for word, so that both builds judge an address and name a failure alike.
#pragma once
#include <string_view>

namespace engine {

// "localhost", "[::1]" / "::1" or a 127.x.y.z address: the only hosts plain http may reach (tests
// serve on them). Compared as written: "LOCALHOST" is no loopback name.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine
