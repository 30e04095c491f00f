/*
 * Runs spy components through simulated frames and compares the hooks they receive with exact
 * sequences. Each hook adds an entry such as "A.Awake" to a shared log; TakeCalls returns the
 * entries and empties the log, so a check covers only what happened since the last one. Frame time
 * left over from one Tick counts towards the next physics step, so the lengths of earlier ticks
 * decide when FixedUpdate appears. Waking and enabling happen inside the call that causes them,
 * whereas Destroy takes its full effect at the end of a Tick.
 */
#include <gtest/gtest.h>

#include "platform/content/Reflection.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

// Logs every lifecycle hook it receives.
class Spy : public Component {
public:
    void Awake() override { Note(*this, "Awake"); }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void Start() override { Note(*this, "Start"); }
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
    void Update() override { Note(*this, "Update"); }
    void LateUpdate() override { Note(*this, "LateUpdate"); }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// Runs before everything else, like the game's manager.
class EarlySpy : public Spy {
public:
    // Lower orders run first. A type that sets none falls between this one and LateSpy.
    static void Reflect(TypeBuilder<EarlySpy>& r) { r.Order(-100); }
};

class LateSpy : public Spy {
public:
    static void Reflect(TypeBuilder<LateSpy>& r) { r.Order(50); }
};

using Calls = std::vector<std::string>;
// Filter for TakeCalls in the destruction tests: Start and the per-frame hooks of surviving
// objects would only clutter the expected lists.
const std::vector<std::string_view> kActivation = {"Awake", "OnEnable", "OnDisable", "OnDestroy"};

class Lifecycle : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterType<Spy>("Spy");
        RegisterType<EarlySpy, Spy>("EarlySpy");
        RegisterType<LateSpy, Spy>("LateSpy");
    }
};

TEST_F(Lifecycle, HooksRunInExecutionOrderThenCreationOrder) {
    // Built the way a scene loads: everything exists before anything wakes.
    scene().SuspendLifecycle();
    // Created as L, A, E, B but expected as E, A, B, L: order -100 first, then the two default
    // ones as created, then order 50.
    Spawn<LateSpy>("L");
    Spawn<Spy>("A");
    Spawn<EarlySpy>("E");
    Spawn<Spy>("B");
    EXPECT_EQ(Calls{}, TakeCalls());
    scene().ResumeLifecycle();
    // Each component gets Awake and OnEnable together before the next one wakes; there is no
    // separate pass of Awake over all of them.
    EXPECT_EQ(
        (Calls{"E.Awake", "E.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "L.Awake", "L.OnEnable"}),
        TakeCalls());

    Tick(1, 0.05f);  // two physics steps, the first of which starts everyone
    // Each hook goes through all components before the next hook begins, and both physics steps
    // finish before the first Update.
    EXPECT_EQ((Calls{"E.Start",       "A.Start",       "B.Start",       "L.Start",        //
                     "E.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate", "L.FixedUpdate",  //
                     "E.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate", "L.FixedUpdate",  //
                     "E.Update",      "A.Update",      "B.Update",      "L.Update",       //
                     "E.LateUpdate",  "A.LateUpdate",  "B.LateUpdate",  "L.LateUpdate"}),
              TakeCalls());
}

TEST_F(Lifecycle, OneObjectFromCreationToDestruction) {
    Spy* spy = Spawn<Spy>("A");
    EXPECT_EQ((Calls{"A.Awake", "A.OnEnable"}), TakeCalls()) << "awake and enabled as soon as it is added";
    Tick();  // shorter than a physics step: Start comes before the first Update
    EXPECT_EQ((Calls{"A.Start", "A.Update", "A.LateUpdate"}), TakeCalls());
    // The time left over from the first frame plus this one reaches a physics step, so FixedUpdate
    // now appears.
    Tick();
    EXPECT_EQ((Calls{"A.FixedUpdate", "A.Update", "A.LateUpdate"}), TakeCalls());
    Destroy(spy->gameObject());
    EXPECT_EQ(Calls{}, TakeCalls()) << "destruction waits for the end of the frame";
    Tick();
    // The whole log is compared, so this also shows that an object waiting for destruction gets no
    // further FixedUpdate, Update or LateUpdate.
    EXPECT_EQ((Calls{"A.OnDisable", "A.OnDestroy"}), TakeCalls());
    Tick(3);
    EXPECT_EQ(Calls{}, TakeCalls());
}

// Debug builds stop at the use of a reference without a target; release builds read null.
TEST_F(Lifecycle, UsingAReferenceToADestroyedOrMissingComponentIsCaughtInDebugBuilds) {
    Ref<Spy> spy = Spawn<Spy>("A");
    Destroy(spy->gameObject());
    Tick();
    ASSERT_FALSE(spy);
    // The message tells the two cases apart: this reference had a target that died, the one below
    // never had any. In release builds the macro simply runs the statement, which must then
    // survive.
    EXPECT_DEBUG_DEATH((void)spy.operator->(), "destroyed");
    Ref<Spy> empty;
    EXPECT_DEBUG_DEATH((void)empty.operator->(), "empty Ref");
}

TEST_F(Lifecycle, StartOnceBeforeTheFirstFixedUpdate) {
    Spy* spy = Spawn<Spy>("A");
    TakeCalls();
    // Long enough for one physics step in the very first frame, so Start has to come before
    // FixedUpdate and not just before Update.
    Tick(1, 0.03f);
    EXPECT_EQ((Calls{"A.Start", "A.FixedUpdate", "A.Update"}), TakeCalls({"Start", "FixedUpdate", "Update"}));
    // Toggles the component's flag and then the object's, as either could wrongly restart the
    // component.
    spy->SetEnabled(false);
    spy->SetEnabled(true);
    spy->gameObject()->SetActive(false);
    spy->gameObject()->SetActive(true);
    Tick(2);
    EXPECT_EQ(Calls{}, TakeCalls({"Start", "Awake"})) << "neither Start nor Awake repeats";
}

TEST_F(Lifecycle, AwakeOnceAcrossReactivation) {
    GameObject* go = Spawn<Spy>("A")->gameObject();
    go->SetActive(false);
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    // Awake appears once, while OnEnable appears three times: once on creation and once for each
    // of the two reactivations.
    EXPECT_EQ((Calls{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnEnable"}), TakeCalls());
    go->SetActive(true);
    EXPECT_EQ(Calls{}, TakeCalls()) << "activating an active object changes nothing";
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilActivated) {
    // Two ways to be inactive: A through its own flag, C only through its parent.
    GameObject* go = Make("A");
    go->SetActive(false);
    go->AddComponent<Spy>();
    GameObject* parent = Make("P");
    parent->SetActive(false);
    Spawn<Spy>("C", parent);  // active itself, inactive through its parent
    Tick(5, 0.05f);
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_EQ(nullptr, scene().FindObjectOfType<Spy>());
    // The argument makes the search include inactive objects, which proves that the null above is
    // due to their state.
    EXPECT_NE(nullptr, scene().FindObjectOfType<Spy>(true));

    go->SetActive(true);
    parent->SetActive(true);
    // Both wake inside SetActive, with no Tick in between, so the order is that of the two calls.
    EXPECT_EQ((Calls{"A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}), TakeCalls());
    Tick();
    // FixedUpdate is left out of the filter, so the check does not depend on the physics time left
    // over from the earlier ticks.
    EXPECT_EQ((Calls{"A.Start", "C.Start", "A.Update", "C.Update"}), TakeCalls({"Start", "Update"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameCalls) {
    Spy* spy = Spawn<Spy>("A");
    // Disabled before any frame has run, so Start is still owed and must wait until the component
    // is enabled again.
    spy->SetEnabled(false);
    EXPECT_EQ((Calls{"A.Awake", "A.OnEnable", "A.OnDisable"}), TakeCalls());
    Tick(4, 0.05f);
    EXPECT_EQ(Calls{}, TakeCalls()) << "not even Start";
    spy->SetEnabled(true);
    Tick(1, 0.03f);
    EXPECT_EQ((Calls{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}), TakeCalls());
    spy->SetEnabled(false);
    Tick(3, 0.05f);
    EXPECT_EQ((Calls{"A.OnDisable"}), TakeCalls());
}

TEST_F(Lifecycle, EnabledFlagOnAnInactiveObjectNotifiesNothing) {
    GameObject* go = Make("A");
    go->SetActive(false);
    Spy* spy = go->AddComponent<Spy>();
    // While the object is inactive the flag is only stored. The last value, false, is what counts
    // on activation.
    spy->SetEnabled(false);
    spy->SetEnabled(true);
    spy->SetEnabled(false);
    EXPECT_EQ(Calls{}, TakeCalls());
    go->SetActive(true);
    EXPECT_EQ((Calls{"A.Awake"}), TakeCalls()) << "awoken, but a disabled component is not enabled";
    // OnEnable needs both an active object and an enabled component; this supplies the missing
    // half.
    spy->SetEnabled(true);
    EXPECT_EQ((Calls{"A.OnEnable"}), TakeCalls());
}

TEST_F(Lifecycle, ActivationCascadesToChildren) {
    GameObject* p = Spawn<Spy>("P")->gameObject();
    GameObject* c = Spawn<Spy>("C", p)->gameObject();
    GameObject* g = Make("G", c);
    // Switched off before it gets its Spy, so G has never woken when its ancestors are toggled.
    g->SetActive(false);
    g->AddComponent<Spy>();
    EXPECT_EQ((Calls{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}), TakeCalls());

    p->SetActive(false);
    // Parent before child. G is silent because it was not active to begin with.
    EXPECT_EQ((Calls{"P.OnDisable", "C.OnDisable"}), TakeCalls());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_FALSE(g->activeInHierarchy());

    p->SetActive(true);
    EXPECT_EQ((Calls{"P.OnEnable", "C.OnEnable"}), TakeCalls()) << "G stays inactive by its own flag";
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_FALSE(g->activeInHierarchy());

    // Its parent chain is active by now, so its own flag was the last obstacle and its first Awake
    // runs here.
    g->SetActive(true);
    EXPECT_EQ((Calls{"G.Awake", "G.OnEnable"}), TakeCalls());
    c->SetActive(false);
    EXPECT_EQ((Calls{"C.OnDisable", "G.OnDisable"}), TakeCalls());
    Tick(2, 0.05f);
    // This is the first Tick of the test, and by now only P is active. C and G woke earlier but
    // are not started while inactive.
    EXPECT_EQ((Calls{"P.Start"}), TakeCalls({"Start"}));
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject* shelf = Make("Shelf");
    shelf->SetActive(false);
    GameObject* a = Spawn<Spy>("A")->gameObject();
    TakeCalls();
    // Only the parent changes, not the object's own flag, yet the effect is the same as
    // deactivating it. Moving it back to the root undoes that.
    a->transform()->SetParent(shelf->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_EQ((Calls{"A.OnDisable"}), TakeCalls());
    a->transform()->SetParent(nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ((Calls{"A.OnEnable"}), TakeCalls());
}

// Destroys its victim in Update and records what the rest of the frame sees.
class Killer : public Component {
public:
    Ref<GameObject> victim;
    Ref<Spy> victimSpy;
    // Each starts at the opposite of what the test expects, so a hook that never ran fails the
    // test instead of passing it.
    bool foundAfterDestroy = true, refAliveInFrame = false, destroyedBeforeLateUpdate = true;
    void Update() override {
        // Once the victim is gone the reference reads false, so later frames neither destroy again
        // nor overwrite the results.
        if (!victim) return;
        Destroy(victim.get());
        // The victim's child carries a Spy too, so finding none means the whole subtree has left
        // the queries.
        foundAfterDestroy = scene()->FindObjectOfType<Spy>() != nullptr;
        refAliveInFrame = static_cast<bool>(victimSpy);
    }
    void LateUpdate() override {
        // If the victim had already died by now, this returns early and leaves the flag at true,
        // which the test reports as a failure.
        if (!victim) return;
        auto& log = CallLog();
        // Reads the log in place, since TakeCalls would empty it before the test's own check.
        destroyedBeforeLateUpdate = std::find(log.begin(), log.end(), "V.OnDestroy") != log.end();
    }
};

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    RegisterType<Killer>("Killer");
    Spy* victim = Spawn<Spy>("V");
    Spy* child = Spawn<Spy>("W", victim->gameObject());
    Killer* killer = Spawn<Killer>("K");
    killer->victim = victim->gameObject();
    killer->victimSpy = victim;
    Ref<Spy> childRef = child;
    Ref<GameObject> victimRef = victim->gameObject();
    TakeCalls();

    Tick();
    EXPECT_FALSE(killer->foundAfterDestroy) << "a destroyed object leaves queries at once";
    EXPECT_TRUE(killer->refAliveInFrame) << "but lives to the end of the frame";
    EXPECT_FALSE(killer->destroyedBeforeLateUpdate);
    Calls calls = TakeCalls(kActivation);
    // Within one destroyed tree all OnDisable calls come first, then all OnDestroy calls, parent
    // before child in both.
    EXPECT_EQ((Calls{"V.OnDisable", "W.OnDisable", "V.OnDestroy", "W.OnDestroy"}), calls);
    EXPECT_EQ(nullptr, victimRef.get());
    EXPECT_EQ(nullptr, childRef.get());
    EXPECT_FALSE(killer->victimSpy);
    EXPECT_TRUE(killer->victimSpy == nullptr);
    // Only the killer's object is left as a root.
    EXPECT_EQ(1u, scene().roots().size());
}

TEST_F(Lifecycle, DestroyFromOutsideTheFrame) {
    Spy* a = Spawn<Spy>("A");
    Spy* b = Spawn<Spy>("B", a->gameObject());
    Ref<Spy> aRef = a, bRef = b;
    TakeCalls();
    // Destroys just the child, so the parent shows what the rest of the tree sees.
    Destroy(b->gameObject());
    EXPECT_EQ((std::vector<Spy*>{a}), a->gameObject()->GetComponentsInChildren<Spy>())
        << "the child leaves queries at once";
    EXPECT_EQ((std::vector<Spy*>{a}), scene().FindObjectsOfType<Spy>());
    EXPECT_EQ(nullptr, a->transform()->Find("B"));
    EXPECT_TRUE(bRef) << "not gone before the frame ends";
    EXPECT_EQ(Calls{}, TakeCalls());
    Tick();
    EXPECT_EQ((Calls{"B.OnDisable", "B.OnDestroy"}), TakeCalls(kActivation));
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(aRef);
    EXPECT_EQ(0, a->transform()->childCount());
}

TEST_F(Lifecycle, ChildMovedOutOfADestroyedTreeStillGoesWithIt) {
    GameObject* parent = Make("P");
    Spy* child = Spawn<Spy>("C", parent);
    GameObject* elsewhere = Make("E");
    Ref<Spy> childRef = child;
    TakeCalls();
    Destroy(parent);
    // Moved after Destroy but before the end of the frame: being under a living parent no longer
    // saves it.
    child->transform()->SetParent(elsewhere->transform());
    Tick();
    EXPECT_FALSE(childRef);
    // It must also vanish from the child list of its new parent, not just from that of the
    // destroyed one.
    EXPECT_EQ(0, elsewhere->transform()->childCount());
    EXPECT_EQ((Calls{"C.OnDisable", "C.OnDestroy"}), TakeCalls(kActivation));
}

TEST_F(Lifecycle, DestroyAComponentKeepsItsObject) {
    Spy* spy = Spawn<Spy>("A");
    GameObject* go = spy->gameObject();
    Ref<Spy> ref = spy;
    Ref<GameObject> goRef = go;
    TakeCalls();
    Destroy(spy);
    EXPECT_EQ(nullptr, go->GetComponent<Spy>());
    EXPECT_EQ(nullptr, scene().FindObjectOfType<Spy>());
    Tick();
    EXPECT_EQ((Calls{"A.OnDisable", "A.OnDestroy"}), TakeCalls(kActivation));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(goRef);
    // The transform counts as a component, so an object without any others still has one.
    EXPECT_EQ(1u, go->components().size()) << "only the transform is left";
}

TEST_F(Lifecycle, NeverAwokenObjectIsDestroyedQuietly) {
    GameObject* go = Make("A");
    go->SetActive(false);
    Ref<Spy> ref = go->AddComponent<Spy>();
    Destroy(go);
    Tick();
    // Without an Awake there is no OnDisable or OnDestroy either, but the reference below is still
    // cleared.
    EXPECT_EQ(Calls{}, TakeCalls());
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SceneUnloadDisablesAndDestroysEverything) {
    Spy* a = Spawn<Spy>("A");
    Spy* b = Spawn<Spy>("B", a->gameObject());
    GameObject* sleeper = Make("Z");
    sleeper->SetActive(false);
    sleeper->AddComponent<Spy>();
    Ref<Spy> aRef = a, bRef = b;
    Tick();
    TakeCalls();
    scene().Clear();
    // Clear works at once, with no Tick needed. The sleeper Z is removed without a call, as it
    // never woke.
    EXPECT_EQ((Calls{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}), TakeCalls());
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_EQ(0u, scene().objectCount());
    Spawn<Spy>("C");
    Tick();
    EXPECT_EQ((Calls{"C.Awake", "C.OnEnable", "C.Start", "C.Update"}),
              TakeCalls({"Awake", "OnEnable", "Start", "Update"}))
        << "the emptied scene runs new objects as usual";
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    struct Adder : Component {
        void Update() override {
            // The check makes it add one Spy only. That Spy logs as A too, because entries carry
            // the object's name.
            if (!added) added = gameObject()->AddComponent<Spy>();
        }
        Spy* added = nullptr;
    };
    Spawn<Adder>("A");
    Tick();
    EXPECT_EQ((Calls{"A.Awake", "A.OnEnable"}), TakeCalls()) << "no LateUpdate before its Start";
    Tick();
    EXPECT_EQ((Calls{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}), TakeCalls());
}

// Wakes pooled objects during its FixedUpdate: one whose turn in the step is still to come runs in
// that step, one whose turn has passed from the next step on.
class Waker : public Component {
public:
    std::vector<GameObject*> wake;
    std::vector<Component*> enable;
    void FixedUpdate() override {
        Note(*this, "FixedUpdate");
        for (GameObject* go : wake) go->SetActive(true);
        for (Component* c : enable) c->SetEnabled(true);
        // Emptied after use so that each request acts in one step only.
        wake.clear();
        enable.clear();
    }
};

TEST_F(Lifecycle, SwitchedOnDuringAStepRunsInItWhenItsTurnIsStillToCome) {
    RegisterType<Waker>("Waker");
    EarlySpy* early = Spawn<EarlySpy>("E");
    LateSpy* late = Spawn<LateSpy>("L");
    LateSpy* later = Spawn<LateSpy>("M");
    Waker* waker = Spawn<Waker>("W");
    // Gets every Start out of the way, so the later steps contain nothing but FixedUpdate turns.
    Tick(1, 0.03f);
    early->SetEnabled(false);
    late->gameObject()->SetActive(false);
    later->gameObject()->SetActive(false);
    Tick(1, 0.03f);
    TakeCalls();
    // M is listed before L, yet L is expected first: a woken component returns to its place in
    // execution and creation order, however it was woken.
    waker->wake = {later->gameObject(), late->gameObject()};
    waker->enable = {early};
    Tick(1, 0.02f);
    // The turns go E, W, L, M. When W runs, E's turn has passed, so E waits for the next step,
    // while L and M are still to come.
    EXPECT_EQ((Calls{"W.FixedUpdate", "L.FixedUpdate", "M.FixedUpdate"}), TakeCalls({"FixedUpdate"}));
    Tick(1, 0.02f);
    EXPECT_EQ((Calls{"E.FixedUpdate", "W.FixedUpdate", "L.FixedUpdate", "M.FixedUpdate"}), TakeCalls({"FixedUpdate"}));
}

TEST_F(Lifecycle, DestroyingSomeOfManyKeepsTheOrderOfTheRest) {
    std::vector<Spy*> spies;
    for (char name = 'A'; name <= 'H'; ++name) spies.push_back(Spawn<Spy>(std::string(1, name)));
    Tick();
    TakeCalls();
    // Indices 6, 1 and 3 are G, B and D, deliberately neither sorted nor adjacent.
    for (int i : {6, 1, 3}) Destroy(spies[static_cast<size_t>(i)]->gameObject());
    Tick();
    // Separate Destroy calls are finished one object at a time, unlike a single tree, where all
    // OnDisable calls come first.
    EXPECT_EQ((Calls{"G.OnDisable", "G.OnDestroy", "B.OnDisable", "B.OnDestroy", "D.OnDisable", "D.OnDestroy"}),
              TakeCalls(kActivation))
        << "in the order they were destroyed";
    Spawn<Spy>("I");
    Tick();
    // Survivors also updated in the previous Tick. Those entries are absent here because a
    // filtered TakeCalls empties the whole log.
    EXPECT_EQ((Calls{"A.Update", "C.Update", "E.Update", "F.Update", "H.Update", "I.Update"}), TakeCalls({"Update"}));
    std::string roots;
    for (Transform* t : scene().roots()) roots += t->gameObject()->name();
    EXPECT_EQ(roots, "ACEFHI");
    // The leading slash starts the path at the scene's roots. The vector of spies was not shrunk,
    // so index 4 is still E.
    EXPECT_EQ(scene().Find("/E"), spies[4]->gameObject());
}

}  // namespace
}  // namespace platform
