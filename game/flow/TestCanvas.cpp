/*
 * Switches listed objects by button index and colours the image at the same index. Both lookups go
 * through EntryOrNull, so an index out of range or an empty entry is passed over.
 */
#include "game/flow/TestCanvas.h"

#include "game/flow/ContentChecks.h"
#include "game/flow/OptionalRefs.h"
#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/services/Application.h"

namespace game {

using namespace platform;

void TestCanvas::Awake() {
    // The lengths are compared before the panel may hide itself, so this check runs in release
    // builds too.
    ReportListLength(*this, "btnImages", btnImages.size(), objects.size());
    if (!Application::isDevelopmentBuild()) gameObject()->SetActive(false);
}

void TestCanvas::ObjectState(int n) {
    Ref<GameObject> target = EntryOrNull(objects, n);
    if (!target) return;
    bool on = !target->activeSelf();
    target->SetActive(on);
    if (Ref<Image> image = EntryOrNull(btnImages, n)) image->color = on ? Color::white() : Color{1, 0, 0, 1};
}

void TestCanvas::Reflect(TypeBuilder<TestCanvas>& r) {
    r.Field("objects", &TestCanvas::objects)
        .Field("btnImages", &TestCanvas::btnImages)
        .Method("ObjectState", &TestCanvas::ObjectState);
}

}  // namespace game
