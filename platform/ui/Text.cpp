/*
 * Produces the styled runs and the plain string of a label, leaving tag handling to the rich text
 * parser when richText is on.
 */
#include "platform/ui/Text.h"

namespace platform {

std::vector<TextRun> Text::runs() const {
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    std::vector<TextRun> out;
    if (richText)
        out = ParseRichText(text, color);
    else if (!text.empty())
        out.push_back({text, color});
    // The label's own style is added to whatever the tags set, so a bold label stays bold
    // throughout and no tag can turn that off.
    for (TextRun& r : out) {
        r.bold = r.bold || bold;
        r.italic = r.italic || italic;
    }
    return out;
}

std::string Text::displayedText() const { return richText ? StripRichText(text) : text; }

void Text::Reflect(TypeBuilder<Text>& r) {
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Field("alignment", &Text::alignment);
    r.Field("fontStyle", &Text::fontStyle);
    r.Field("richText", &Text::richText);
    r.Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace platform
