#pragma once
#include <memory>
#include <string>

namespace platform {

class Scene;
class ContentDatabase;
class SceneBuilder;

// A background scene load: progress runs to 0.9 while activation is held back.
struct AsyncOperation {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

// Loads scenes from the content's scene list. Scene 0 is the boot scene, scene 1 the game.
// The switch happens at the end of the frame: the old scene's objects, sequences and steps go,
// then the new scene is built and woken.
class SceneManager {
public:
    static void LoadScene(int buildIndex);
    // The same, leaving the next scene a word about why it was loaded ("restart"); the scene
    // takes it once at its start. A plain load leaves no word.
    static void LoadScene(int buildIndex, std::string note);
    static std::string TakeNote();
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene* GetActiveScene();
    static int activeSceneIndex();

    // ---- engine side ----
    // Installs the end-of-frame hook of the engine that carries out requested loads.
    static void Install(ContentDatabase& db);
    static void Uninstall();
    // Replaces the active scene at once (start-up, tests); false on content errors.
    static bool LoadNow(int buildIndex);
    // Set when a requested load failed on bad content; the front-end reports it and stops.
    static bool loadFailed();
};

}  // namespace platform
