// One libFuzzer program per target: FUZZ_TARGET names the function of
// FuzzTargets.h that this program feeds.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FUZZ_TARGET(data, size);
    return 0;
}
