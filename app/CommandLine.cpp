#include "app/CommandLine.h"

#include <cstdio>

namespace roadhold {

int RunCommandLine(int, char**) {
    std::puts("roadhold");
    return 0;
}

}  // namespace roadhold
