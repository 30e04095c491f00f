/*
 * Builds a small object tree in a separate store scene, instantiates it and checks that the copy
 * is wired to itself. SetUp registers the component types, then fills one Wiring on the root with
 * references that point partly into the tree and partly out of it. The tests compare the copied
 * fields with the objects at the same place in the clone, found by path. Reflect names the fields
 * that take part, and the notes from Awake and OnEnable show when a clone wakes and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/Reflection.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

using Calls = std::vector<std::string>;

class Marker : public Component {
public:
    int value = 0;
    static void Reflect(TypeBuilder<Marker>& r) { r.Field("value", &Marker::value); }
};

// Adds no field of its own, so its value can reach a clone only through what Marker describes. It
// is also referred to through Ref<Marker>, which tests that the copy keeps the derived type.
class SpecialMarker : public Marker {};

// A reference inside a plain struct. Remapping has to go into struct fields, and through
// Wiring::slots into a vector of structs as well.
struct Slot {
    Ref<GameObject> target;
    int weight = 0;
    static void Reflect(StructBuilder<Slot>& b) { b.Field("target", &Slot::target).Field("weight", &Slot::weight); }
};

// Holds every kind of reference a clone has to remap, and notes what it sees when it wakes.
class Wiring : public Component {
public:
    Ref<GameObject> object;
    Ref<Marker> marker;
    Ref<Transform> pivot;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Marker>> markers;
    Slot inside, outside;
    std::vector<Slot> slots;
    float speed = 0;
    std::string label;

    void Awake() override {
        Note(*this, "Awake");
        // Keeps the target as it was at this moment. Reading object after Instantiate returns
        // could not tell a reference remapped before waking from one remapped later.
        awakeSawObject = object.get();
    }
    void OnEnable() override { Note(*this, "OnEnable"); }
    // Not listed in Reflect, since it is an observation made by this instance and not data to
    // copy.
    GameObject* awakeSawObject = nullptr;

    static void Reflect(TypeBuilder<Wiring>& r) {
        r.Field("object", &Wiring::object)
            .Field("marker", &Wiring::marker)
            .Field("pivot", &Wiring::pivot)
            .Field("objects", &Wiring::objects)
            .Field("markers", &Wiring::markers)
            .Field("inside", &Wiring::inside)
            .Field("outside", &Wiring::outside)
            .Field("slots", &Wiring::slots)
            .Field("speed", &Wiring::speed)
            .Field("label", &Wiring::label);
    }
};

// Has the lower order value, so on the deep Hand object it should wake before the plain Wiring on
// Root, against the order of the hierarchy.
class EarlyWiring : public Wiring {
public:
    static void Reflect(TypeBuilder<EarlyWiring>& r) { r.Order(-100); }
};

// A template kept in a prefab store (Root > Arm > Hand) wired to itself and to a scene object.
class Cloning : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterType<Marker>("Marker");
        RegisterType<SpecialMarker, Marker>("SpecialMarker");
        RegisterType<Wiring>("Wiring");
        RegisterType<EarlyWiring, Wiring>("EarlyWiring");

        // Lives in the fixture's scene and not in the store, so references to it cross from one
        // scene to the other and must come through a clone unchanged.
        outsider = Make("Outsider");
        outsiderMarker = outsider->AddComponent<Marker>();

        root = store.CreateGameObject("Root");
        arm = store.CreateGameObject("Arm", root->transform());
        hand = store.CreateGameObject("Hand", arm->transform());
        root->SetTag("Enemy");
        arm->SetLayer(7);
        arm->transform()->SetLocalPosition({0, 2, 0});
        // Adds up with the arm's offset: the hand stands at (0, 2, 1) as seen from the root.
        hand->transform()->SetLocalPosition({0, 0, 1});
        armMarker = arm->AddComponent<Marker>();
        armMarker->value = 5;
        handMarker = hand->AddComponent<SpecialMarker>();
        handMarker->value = 9;

        wiring = root->AddComponent<Wiring>();
        wiring->object = arm;
        wiring->marker = handMarker;
        wiring->pivot = hand->transform();
        // Mixes the root itself, a descendant, an object outside and a null. The clone's list must
        // keep the length and order, with the null still in the last place.
        wiring->objects = {root, hand, outsider, nullptr};
        wiring->markers = {armMarker, outsiderMarker, handMarker};
        wiring->inside = {arm, 1};
        wiring->outside = {outsider, 2};
        wiring->slots = {{hand, 3}, {outsider, 4}};
        wiring->speed = 6.5f;
        wiring->label = "tank";
        // Adding components may have logged notes; the tests compare only what cloning causes.
        CallLog().clear();
    }

    Scene store{"templates", true};
    GameObject *outsider = nullptr, *root = nullptr, *arm = nullptr, *hand = nullptr;
    Marker *outsiderMarker = nullptr, *armMarker = nullptr, *handMarker = nullptr;
    Wiring* wiring = nullptr;
};

TEST_F(Cloning, ReferencesIntoTheSubtreeFollowTheClone) {
    GameObject* clone = scene().Instantiate(*root, {10, 0, 0}, Quaternion::identity());
    ASSERT_NE(nullptr, clone);
    Transform* cloneArmT = clone->transform()->Find("Arm");
    Transform* cloneHandT = clone->transform()->Find("Arm/Hand");
    ASSERT_NE(nullptr, cloneArmT);
    ASSERT_NE(nullptr, cloneHandT);
    GameObject *cloneArm = cloneArmT->gameObject(), *cloneHand = cloneHandT->gameObject();
    Marker* cloneArmMarker = cloneArm->GetComponent<Marker>();
    Marker* cloneHandMarker = cloneHand->GetComponent<Marker>();
    auto* w = clone->GetComponent<Wiring>();
    ASSERT_NE(nullptr, w);
    // Guards the checks below: they mean something only if the clone has a Wiring of its own.
    ASSERT_NE(wiring, w);

    EXPECT_EQ(cloneArm, w->object.get());
    EXPECT_EQ(cloneHandMarker, w->marker.get());
    EXPECT_NE(nullptr, dynamic_cast<SpecialMarker*>(cloneHandMarker)) << "the subtype is copied";
    EXPECT_EQ(cloneHandT, w->pivot.get());
    // The first entry shows that a reference to the cloned root counts as inside the subtree, just
    // like one to a descendant.
    EXPECT_EQ((std::vector<Ref<GameObject>>{clone, cloneHand, outsider, nullptr}), w->objects);
    EXPECT_EQ((std::vector<Ref<Marker>>{cloneArmMarker, outsiderMarker, cloneHandMarker}), w->markers);
    EXPECT_EQ(cloneArm, w->inside.target.get());
    EXPECT_EQ(outsider, w->outside.target.get()) << "a reference outside keeps its target";
    ASSERT_EQ(2u, w->slots.size());
    EXPECT_EQ(cloneHand, w->slots[0].target.get());
    EXPECT_EQ(outsider, w->slots[1].target.get());
    EXPECT_EQ(1, w->inside.weight);
    EXPECT_EQ(4, w->slots[1].weight);
    EXPECT_EQ(6.5f, w->speed);
    EXPECT_EQ("tank", w->label);
    EXPECT_EQ(5, cloneArmMarker->value);
    EXPECT_EQ(9, cloneHandMarker->value);

    // The template is untouched.
    EXPECT_EQ(arm, wiring->object.get());
    EXPECT_EQ(handMarker, wiring->marker.get());
}

TEST_F(Cloning, CopiesNamesTagsLayersAndPoses) {
    GameObject* clone = scene().Instantiate(*root, {10, 0, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ("Root", clone->name());
    EXPECT_EQ("Enemy", clone->tag());
    Transform* cloneArm = clone->transform()->Find("Arm");
    EXPECT_EQ(7, cloneArm->gameObject()->layer());
    EXPECT_EQ(Vector3(0, 2, 0), cloneArm->localPosition());
    // From the root the hand is at (0, 2, 1). A turn of 90 degrees about y carries forward z onto
    // x, giving (1, 2, 0), and the root's position (10, 0, 0) makes it (11, 2, 0). The rotation
    // rounds, hence the tolerance.
    Vector3 handWorld = clone->transform()->Find("Arm/Hand")->position();
    EXPECT_NEAR(11.0f, handWorld.x, 1e-5f) << "the hand's forward offset turned right with the root";
    EXPECT_NEAR(2.0f, handWorld.y, 1e-5f);
    EXPECT_NEAR(0.0f, handWorld.z, 1e-5f);
    EXPECT_EQ(clone->scene(), &scene());
    EXPECT_EQ(clone, scene().FindObjectOfType<Wiring>()->gameObject());
    EXPECT_EQ(nullptr, store.FindObjectOfType<Wiring>()) << "templates are never found";
}

TEST_F(Cloning, ActiveCloneWakesDuringInstantiateWithReferencesAlreadyRemapped) {
    hand->AddComponent<EarlyWiring>();
    GameObject* clone = scene().Instantiate(*root, Vector3::zero(), Quaternion::identity());
    // Awake and OnEnable run as a pair for one component before the next component wakes; it is
    // not all Awakes first and then all OnEnables.
    EXPECT_EQ((Calls{"Hand.Awake", "Hand.OnEnable", "Root.Awake", "Root.OnEnable"}), TakeCalls())
        << "in execution order, before Instantiate returns";
    EXPECT_EQ(clone->transform()->Find("Arm")->gameObject(), clone->GetComponent<Wiring>()->awakeSawObject);
}

TEST_F(Cloning, CloneHasTheTemplatesActiveState) {
    arm->SetActive(false);
    GameObject* clone = scene().Instantiate(*root, Vector3::zero(), Quaternion::identity());
    GameObject* cloneArm = clone->transform()->Find("Arm")->gameObject();
    EXPECT_TRUE(clone->activeInHierarchy());
    EXPECT_FALSE(cloneArm->activeSelf());
    EXPECT_FALSE(cloneArm->activeInHierarchy());

    // Second half: now the root is inactive and the arm active, so the clone sleeps because of its
    // root alone. The hand gets a Wiring to have a sleeping descendant too.
    root->SetActive(false);
    arm->SetActive(true);
    hand->AddComponent<Wiring>();
    GameObject* sleeping = scene().Instantiate(*root, Vector3::zero(), Quaternion::identity());
    EXPECT_FALSE(sleeping->activeSelf());
    // The first clone woke when it was made and left notes. Without this they would fail the check
    // for silence.
    TakeCalls();
    Tick(2);
    EXPECT_EQ(Calls{}, TakeCalls()) << "an inactive clone does not wake";
    sleeping->SetActive(true);
    // Both components have the same order here, so the parent wakes before the child. All of it
    // happens inside SetActive, with no Tick needed.
    EXPECT_EQ((Calls{"Root.Awake", "Root.OnEnable", "Hand.Awake", "Hand.OnEnable"}), TakeCalls());
}

TEST_F(Cloning, DisabledComponentStaysDisabled) {
    wiring->SetEnabled(false);
    GameObject* clone = scene().Instantiate(*root, Vector3::zero(), Quaternion::identity());
    EXPECT_FALSE(clone->GetComponent<Wiring>()->enabled());
    // Awake runs on a disabled component whose object is active; only OnEnable is held back.
    EXPECT_EQ((Calls{"Root.Awake"}), TakeCalls());
}

TEST_F(Cloning, CloneOfALiveCloneRemapsToItsOwnCopy) {
    GameObject* first = scene().Instantiate(*root, Vector3::zero(), Quaternion::identity());
    // The source is now a live object whose references were themselves remapped. The second clone
    // must point at its own arm, not at the first clone's and not at the template's.
    GameObject* second = scene().Instantiate(*first, {5, 0, 0}, Quaternion::identity());
    auto* w = second->GetComponent<Wiring>();
    EXPECT_EQ(second->transform()->Find("Arm")->gameObject(), w->object.get());
    EXPECT_EQ(outsider, w->outside.target.get());
    EXPECT_EQ(first->transform()->Find("Arm")->gameObject(), first->GetComponent<Wiring>()->object.get());
}

TEST_F(Cloning, CloningAChildReferringToItsParentKeepsTheParent) {
    auto* up = hand->AddComponent<Wiring>();
    up->object = root;  // outside the cloned subtree (Hand)
    up->marker = handMarker;
    // Without a pose argument the clone takes the original's world position, (0, 2, 0) + (0, 0, 1)
    // = (0, 2, 1). It gets no parent, although the original hangs under Arm.
    GameObject* clone = scene().Instantiate(*hand);
    EXPECT_EQ(Vector3(0, 2, 1), clone->transform()->position()) << "where the original stands";
    auto* w = clone->GetComponent<Wiring>();
    EXPECT_EQ(root, w->object.get());
    // Sits on the same object as the Wiring, so it is inside the subtree even though only the hand
    // is cloned.
    EXPECT_EQ(clone->GetComponent<Marker>(), w->marker.get());
    EXPECT_EQ(nullptr, clone->transform()->parent());
}

TEST_F(Cloning, UnderAParentTheCloneKeepsTheTemplatesLocalPose) {
    root->transform()->SetLocalPosition({1, 0, 0});
    GameObject* base = Make("Base");
    base->transform()->SetPosition({10, 0, 0});
    base->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // This overload reads the template's pose as local to the new parent, not as a place in the
    // world.
    GameObject* clone = scene().Instantiate(*root, base->transform());
    EXPECT_EQ(base->transform(), clone->transform()->parent());
    Vector3 local = clone->transform()->localPosition();
    EXPECT_NEAR(1.0f, local.x, 1e-5f);
    EXPECT_NEAR(0.0f, local.y, 1e-5f);
    EXPECT_NEAR(0.0f, local.z, 1e-5f);
    EXPECT_NEAR(0.0f, Quaternion::Angle(Quaternion::identity(), clone->transform()->localRotation()), 1e-3f);
    Vector3 world = clone->transform()->position();
    // The base's turn of 90 degrees about y carries the local offset (1, 0, 0) to (0, 0, -1), and
    // its position makes that (10, 0, -1).
    EXPECT_NEAR(10.0f, world.x, 1e-5f);
    EXPECT_NEAR(-1.0f, world.z, 1e-5f);
}

TEST_F(Cloning, DestroyedTemplateObjectsAreNotCloned) {
    store.Destroy(hand);
    // No frame passes after Destroy, so the hand has to be left out at once, even though the
    // root's Wiring was set up with references to it.
    GameObject* clone = scene().Instantiate(*root, Vector3::zero(), Quaternion::identity());
    EXPECT_EQ(nullptr, clone->transform()->Find("Arm/Hand"));
    // Counts the children as well, so a nameless leftover in the hand's place would be noticed.
    EXPECT_EQ(0, clone->transform()->Find("Arm")->childCount());
}

}  // namespace
}  // namespace platform
