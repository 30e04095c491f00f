/*
 * Works out which part of an image's screen rectangle a straight fill leaves visible, and
 * registers the image's fields by name.
 */
#include "platform/ui/Image.h"

#include "platform/math/Mathf.h"

namespace platform {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

Rect Image::filledScreenRect() const {
    Rect r = screenRect();
    if (imageType != ImageType::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        // Origin 1 pins the bar to its right edge. With x 100, width 200 and fill 0.25 the bar is
        // 50 wide and starts at 300 - 50 = 250.
        float w = r.width * fillAmount();
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * fillAmount();
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

void Image::Reflect(TypeBuilder<Image>& r) {
    r.Field("sprite", &Image::sprite);
    r.Field("imageType", &Image::imageType);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.Field("preserveAspect", &Image::preserveAspect);
    r.Field("fillAmount", &Image::fillAmount_, &Image::SetFillAmount);
}

}  // namespace platform
