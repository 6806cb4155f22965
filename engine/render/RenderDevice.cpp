/*
 * Holds the current-device pointer and numbers devices from 1, which leaves generation 0 free to
 * mean no device.
 */
#include "engine/render/RenderDevice.h"

#include <atomic>

namespace engine {

namespace {
RenderDevice* g_current = nullptr;
std::atomic<uint64_t> g_nextGeneration{1};
}  // namespace

RenderDevice::RenderDevice() : generation_(g_nextGeneration++) {}

RenderDevice::~RenderDevice() {
    // Destroying a device that is not current leaves the current one in place.
    if (g_current == this) g_current = nullptr;
}

RenderDevice* RenderDevice::Current() { return g_current; }
void RenderDevice::SetCurrent(RenderDevice* device) { g_current = device; }

}  // namespace engine
