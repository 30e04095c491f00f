/*
 * Registers the UI component types under the names content refers to them by. The render module is
 * registered first, and Graphic and Selectable come before the types that name them as their base;
 * keep a new derived type below its base here.
 */
#include "platform/ui/UiModule.h"

#include "platform/content/Reflection.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerBindings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

void RegisterUiModule() {
    RegisterRenderModule();
    RegisterType<Canvas>("Canvas");
    RegisterType<RectTransform>("RectTransform");
    RegisterType<Graphic>("Graphic");
    RegisterType<Image, Graphic>("Image");
    RegisterType<Text, Graphic>("Text");
    RegisterType<Selectable>("Selectable");
    RegisterType<Button, Selectable>("Button");
    RegisterType<Slider, Selectable>("Slider");
    RegisterType<PointerBindings>("PointerBindings");
}

}  // namespace platform
