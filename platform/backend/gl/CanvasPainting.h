#pragma once

namespace platform {

class Canvas;
class UiPainter;

// Adds a root canvas's widgets (images, panels, texts) to the painter in drawing order, in the
// canvas's plane: logical screen pixels for a screen overlay, the canvas's units in world space.
void PaintCanvas(const Canvas& canvas, UiPainter& painter);

// Adds this frame's immediate overlay texts, placed in logical screen pixels like the widgets.
void PaintOverlay(UiPainter& painter);

// The corner radius the renderer gives a named sprite in a rectangle of that size: rounded
// panels ("panel", "rounded", "UISprite", "Background"), circles ("circle", "Knob"), else square.
float SpriteCornerRadius(const char* sprite, float width, float height);

}  // namespace platform
