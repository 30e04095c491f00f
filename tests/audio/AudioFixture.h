/*
 * Gives the audio tests a throwaway content folder, clips with predictable samples and a scene
 * whose sound can be pulled by hand. In a scene test, MakeSource puts a source in the scene,
 * Frames steps the engine, and Mix then asks the output for samples as a sound device would. Time,
 * the log, the mixer, the output and the active scene are shared by the whole process, so SetUp
 * puts them in a known state before each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform::audiotest {

// A content folder of its own for one test, removed afterwards.
class TempContent {
public:
    TempContent() {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the result is
        // read back from it.
        std::string pattern = (std::filesystem::temp_directory_path() / "roadhold-audio-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        dir_ = pattern;
    }
    ~TempContent() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    void Write(const std::string& relative, const std::string& bytes) const {
        // Makes the folders on the way first, since opening a stream does not create them. Binary
        // mode keeps WAV bytes unchanged.
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + relative).parent_path());
        std::ofstream(dir_ + "/" + relative, std::ios::binary) << bytes;
    }

private:
    std::string dir_;
};

// A clip holding one value in every sample: its mix is easy to predict.
inline std::shared_ptr<AudioClip> ConstantClip(float value, float seconds, int frequency = 44100) {
    return std::make_shared<AudioClip>(
        std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(frequency) + 0.5f), value), frequency);
}

// An active scene with an open sound output, stepped through whole engine frames.
class AudioSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreModule();
        RegisterAudioModule();
        Time::Reset();
        Debug::Clear();
        AudioMixer::Main()->Configure(AudioMixer::DefaultGroups());
        AudioOutput::Main().Open();
        scene = std::make_unique<Scene>("AudioTest");
        Scene::SetActive(scene.get());
    }
    void TearDown() override {
        // The scene and its sources go first, while the output is still open. The active scene is
        // a plain pointer and must be cleared as well, and the mixer goes back to its default
        // groups so that one test's changes do not reach the next.
        scene.reset();
        Scene::SetActive(nullptr);
        AudioOutput::Main().Close();
        AudioMixer::Main()->Configure(AudioMixer::DefaultGroups());
        Time::Reset();
    }

    // The scene owns the source, so the pointer is good only while its object lives, at most until
    // TearDown. Objects are numbered Speaker1, Speaker2 and so on.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const std::string& group = "SFX", float volume = 1.0f) {
        GameObject* go = scene->CreateGameObject("Speaker" + std::to_string(++made_));
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->mixerGroup = group;
        s->volume = volume;
        return s;
    }
    void Frames(int n, float frameTime = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Frame(frameTime);
    }
    // Frames of interleaved stereo from the device side.
    std::vector<float> Mix(int frames, int sampleRate = 44100) {
        // Filled with -9, far outside the range of sound, so a sample that Mix leaves unwritten
        // shows up and cannot pass for silence.
        std::vector<float> out(2 * static_cast<size_t>(frames), -9.0f);
        AudioOutput::Main().Mix(out.data(), frames, sampleRate);
        return out;
    }

    std::unique_ptr<Scene> scene;

private:
    int made_ = 0;
};

}  // namespace platform::audiotest
