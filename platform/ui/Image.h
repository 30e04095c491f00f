#pragma once
#include <string>

#include "platform/content/Reflection.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
template <>
struct EnumNames<ImageType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}}; }
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
    }
};

// A picture (a shape of the painter's, a PNG sprite, or a plain rectangle without one) tinted by
// its colour. A filled
// image shows only `fillAmount` of itself: a bar from its fill origin (horizontal: 0 left,
// 1 right; vertical: 0 bottom, 1 top) or a pie from its origin (radial).
class Image : public Graphic {
public:
    SpriteName sprite;                        // empty: a plain rectangle
    ImageType imageType = ImageType::Simple;  // ("type" names the component in the content)
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_ < 0 ? 0 : (fillAmount_ > 1 ? 1 : fillAmount_); }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // For a horizontal or vertical fill, the part of the screen rectangle that shows; the whole
    // rectangle for the other types and methods.
    Rect filledScreenRect() const;

    static void Reflect(TypeBuilder<Image>& r);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
