#pragma once
#include <string>
#include <vector>

namespace platform {

// One problem in the content: the file (relative to the content folder), the JSON path and what is wrong.
struct ContentError {
    std::string file;
    std::string jsonPath;
    std::string message;
    std::string ToString() const { return file + (jsonPath.empty() ? "" : ": " + jsonPath) + ": " + message; }
};

using ContentErrors = std::vector<ContentError>;

}  // namespace platform
