/*
 * Tells whether the device has a network connection, through a source that can be swapped for the
 * whole process. Default() picks the source anew on each call, so a reference kept from earlier
 * does not follow a later SetDefault().
 */
#include "engine/platform/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace engine {

namespace {
// Borrowed, never deleted here: an installed source must stay alive until it is replaced.
IReachability* g_source = nullptr;
}

IReachability& IReachability::Default() {
    static DesktopReachability desktop;
    return g_source ? *g_source : desktop;
}

void IReachability::SetDefault(IReachability* source) { g_source = source; }

#ifdef __EMSCRIPTEN__
// In a page the browser knows whether it is online; it has no interfaces to list.
NetworkReachability DesktopReachability::Reachability() const {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalArea
                                                          : NetworkReachability::NotReachable;
}
#else
NetworkReachability DesktopReachability::Reachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        // Loopback is up even on an offline machine, so counting it would always report a
        // connection.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
}
#endif

}  // namespace engine
