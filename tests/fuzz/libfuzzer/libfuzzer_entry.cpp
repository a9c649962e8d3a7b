// The libFuzzer entry of one target; scripts/fuzz builds one program per target, naming it in
// GLYPHFIELD_FUZZ_TARGET.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return gf::fuzz::GLYPHFIELD_FUZZ_TARGET(data, size);
}
