/*
 * Gives a fuzzing process one temporary directory: Folder makes it on first use, Write fills a
 * file in it, and Clear empties it between inputs.
 */
#pragma once
// A private folder for one fuzzing process, rewritten for every input.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

inline const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadhold-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

inline void Write(const std::string& path, const char* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

// Removes the contents but keeps the directory, whose path Folder has cached.
inline void Clear() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzzing
