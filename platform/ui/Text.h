#pragma once
#include <string>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"UpperLeft", 0},   {"UpperCenter", 1}, {"UpperRight", 2},  {"MiddleLeft", 3}, {"MiddleCenter", 4},
                {"MiddleRight", 5}, {"LowerLeft", 6},   {"LowerCenter", 7}, {"LowerRight", 8}};
    }
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
template <>
struct EnumNames<FontStyle> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
    }
};

// A label in its rectangle. With richText on, colour tags in `text` colour parts of it.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // logical pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    float lineSpacing = 1.0f;

    // The runs to draw: the text split by its tags, or one run in `color` without rich text.
    std::vector<TextRun> runs() const;
    // What a reader sees, without tags.
    std::string displayedText() const;

    static void Reflect(TypeBuilder<Text>& r);
};

}  // namespace platform
