// Scenario scripts on hostile text: a script loads, or it is refused with one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzzing::Folder() + "/script.json";
    fuzzing::Write(file, reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = roadhold::Scenario::Load(file, error);
    if (!script && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
    return 0;
}
