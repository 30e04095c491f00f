#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace platform {

// A piece of text drawn in one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs: <color=name>, <color=#rrggbb>, <color=#rrggbbaa>, <b>, <i> and
// <size=n> (sizes are not kept), each with its closing tag. A tag that is never closed runs to
// the end of the text; a closing tag with nothing open, or anything else in angle brackets,
// stays as literal text. Runs with the same style are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor);

// The text without its tags.
std::string StripRichText(std::string_view text);

// The colour names rich text knows (black, blue, green, red, white, yellow, ...), or #rgb,
// #rrggbb, #rrggbbaa. False when the value is neither.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace platform
