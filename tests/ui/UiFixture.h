/*
 * Gives UI tests a scene with the UI module registered, helpers that build canvases, widgets and
 * buttons, and a simulated mouse. Buttons made here are bound to a UiReceiver on the "Manager"
 * object, which writes down what was called so that a test can compare it. Mouse helpers set the
 * input and then run a frame, as the scene reacts to input only while it ticks. Screen and input
 * are global, so they are reset around the tests.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/SceneFixture.h"

namespace platform {

// The game side of the bindings: records what the controls call.
class UiReceiver : public Component {
public:
    std::vector<std::string> calls;
    // Kept apart from calls so that numbers are compared as floats and not as text.
    std::vector<float> values;
    void Clicked() { calls.push_back("Clicked"); }
    void Value(float v) { values.push_back(v); }
    void SetCard(int i) { calls.push_back("SetCard " + std::to_string(i)); }
    void Released() { calls.push_back("Released"); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // Bindings find methods by these strings. A new method has to be listed here before a control
    // can call it.
    static void Reflect(TypeBuilder<UiReceiver>& r) {
        r.Method("Clicked", &UiReceiver::Clicked);
        r.Method("Value", &UiReceiver::Value);
        r.Method("SetCard", &UiReceiver::SetCard);
        r.Method("Released", &UiReceiver::Released);
        r.Method("Say", &UiReceiver::Say);
    }
};

class UiFixture : public SceneFixture {
protected:
    // A derived fixture that overrides this must call it first: the scene and the registered types
    // have to exist before the receiver is spawned, and Bind needs the receiver.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterUiModule();
        RegisterType<UiReceiver>("UiReceiver");
        Screen::Reset();
        receiver = Spawn<UiReceiver>("Manager");
    }
    void TearDown() override {
        // The scene goes first; the resets then keep a changed screen size or a held button from
        // reaching the next test.
        SceneFixture::TearDown();
        Screen::Reset();
        Input::Reset();
    }

    GameObject* MakeCanvas(const char* name, int sortOrder = 0) {
        GameObject* go = Make(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortOrder = sortOrder;
        return go;
    }
    // A widget whose screen rectangle is (x, y, w, h) when its parent fills the screen.
    GameObject* MakeWidget(const char* name, GameObject* parent, Rect r) {
        GameObject* go = Make(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot all at the bottom-left corner, anchoredPosition is that corner
        // itself and sizeDelta is the plain size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }
    Button* MakeButton(const char* name, GameObject* parent, Rect r, const char* method = "Clicked") {
        GameObject* go = MakeWidget(name, parent, r);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.push_back(Bind(method));
        return b;
    }
    Binding Bind(const char* method, ScriptValue argument = ScriptValue()) const {
        Binding b;
        // The target is the object, not the component; the method is looked up by name.
        b.target = receiver->gameObject();
        b.method = method;
        b.argument = BindingArgument::From(argument);
        return b;
    }

    // The mouse, one frame per step.
    void MoveTo(float x, float y) {
        Input::MouseMove({x, y});
        Tick();
    }
    void Press(float x, float y) {
        Input::MouseMove({x, y});
        Input::MouseButton(0, true);
        Tick();
    }
    void Release(float x, float y) {
        Input::MouseMove({x, y});
        Input::MouseButton(0, false);
        Tick();
    }
    // Takes two frames, so the press is handled before the release arrives.
    void ClickAt(float x, float y) {
        Press(x, y);
        Release(x, y);
    }
    // Hands over the calls so far and leaves the list empty, so the next check sees only new ones.
    // The recorded values are not cleared.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> out;
        out.swap(receiver->calls);
        return out;
    }
    EventSystem& events() { return scene().GetSystem<EventSystem>(); }

    UiReceiver* receiver = nullptr;
};

}  // namespace platform
