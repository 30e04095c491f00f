/*
 * Gives content tests a throwaway folder to write JSON into and three components that the JSON can
 * name. A test registers the types, writes its files and hands the folder's path to a
 * ContentDatabase; the errors of a load become text for the assertion messages.
 */
#pragma once
// Content folders written per test case, and the component types the content refers to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Reflection.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"

namespace platform {

class Mover : public Component {
public:
    float speed = 0;
    int laps = 0;
    // Starts at -1 so that an Awake that never ran shows. It is left out of Reflect, so content
    // cannot set it.
    float speedAtAwake = -1;
    void Awake() override { speedAtAwake = speed; }
    static void Reflect(TypeBuilder<Mover>& r) { r.Field("speed", &Mover::speed).Field("laps", &Mover::laps); }
};

class Label : public Component {
public:
    std::string text;
    static void Reflect(TypeBuilder<Label>& r) { r.Field("text", &Label::text); }
};

class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Mover> mover;
    Ref<Label> label;
    static void Reflect(TypeBuilder<Linker>& r) {
        r.Field("target", &Linker::target).Field("mover", &Linker::mover).Field("label", &Linker::label);
    }
};

inline void RegisterContentTestTypes() {
    RegisterType<Mover>("Mover");
    RegisterType<Label>("Label");
    RegisterType<Linker>("Linker");
}

// A content folder of its own under the temp directory, removed afterwards.
class TempContent {
public:
    TempContent() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel test runs apart, the counter keeps folders apart within
        // one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("roadhold-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempContent() {
        std::error_code ec;
        // The error_code overload reports a filesystem error instead of throwing, since a
        // destructor must not throw.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns.
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string dir() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

inline std::string Describe(const ContentErrors& errors) {
    std::string out;
    for (const ContentError& e : errors) out += "  " + e.ToString() + "\n";
    // An empty list still gives a line of text, so a failed assertion shows that nothing was
    // reported.
    return out.empty() ? "  (no errors)\n" : out;
}

}  // namespace platform
