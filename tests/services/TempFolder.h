/*
 * Gives file tests a private folder and whole-file read and write helpers.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::testing {

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the X characters in place with a unique suffix, so it needs a
        // writable string, which then holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "roadhold-services-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken away write permission, which would block the removal. The error
        // codes keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, with no line ending conversion.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace platform::testing
