// One libFuzzer target: FUZZ_ENTRY names the entry of FuzzTargets.h it drives.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_targets::FUZZ_ENTRY(data, size);
    return 0;
}
