/*
 * Splits a string with inline tags into runs of equal style. The parser keeps a stack of colours
 * and counters for the other tags; each literal character takes the style in force and joins the
 * last run if the style matches. Tags it does not accept stay in the text as written, and tags
 * left open last to the end of the string.
 */
#include "platform/ui/RichText.h"

#include <cctype>

namespace platform {
namespace {

struct NamedColor {
    const char* name;
    unsigned rgba;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

Color FromRgba(unsigned v) {
    return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

// Does not check the length: empty input succeeds with 0 and long input wraps, so the caller must
// accept only the lengths it supports.
bool ParseHex(std::string_view digits, unsigned& out) {
    out = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        out = out * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    return true;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool IsNumber(std::string_view v) {
    if (v.empty()) return false;
    for (char c : v)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    return true;
}

struct Style {
    Color color;
    bool bold = false, italic = false;
    bool operator==(const Style& o) const { return color == o.color && bold == o.bold && italic == o.italic; }
};

class Parser {
public:
    explicit Parser(const Color& base) : base_(base) {}

    // Applies a tag's effect; false when it is not a tag we know (it is then literal text).
    bool Apply(std::string_view tag) {
        if (tag == "/color") return Pop(colors_);
        if (tag.substr(0, 6) == "color=") {
            Color c;
            if (!ParseRichTextColor(Unquote(tag.substr(6)), c)) return false;
            colors_.push_back(c);
            return true;
        }
        // A count rather than a flag, so after two opening tags and one closing tag the text is
        // still bold. A closing tag with nothing open returns false and so shows as literal text.
        if (tag == "b") return ++bold_, true;
        if (tag == "/b") return bold_ > 0 && (--bold_, true);
        if (tag == "i") return ++italic_, true;
        if (tag == "/i") return italic_ > 0 && (--italic_, true);
        // Size tags are matched and removed from the text, but the number is not passed on to the
        // runs.
        if (tag.substr(0, 5) == "size=" && IsNumber(Unquote(tag.substr(5)))) return ++size_, true;
        if (tag == "/size") return size_ > 0 && (--size_, true);
        return false;
    }

    void Append(char c) {
        Style s{colors_.empty() ? base_ : colors_.back(), bold_ > 0, italic_ > 0};
        // A tag pair with nothing inside does not split a run, since styles are compared only when
        // a character arrives. The empty check is needed because runStyle_ describes no run before
        // the first one.
        if (runs_.empty() || !(runStyle_ == s)) {
            runs_.push_back({std::string(), s.color, s.bold, s.italic});
            runStyle_ = s;
        }
        runs_.back().text += c;
    }

    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    static bool Pop(std::vector<Color>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    Color base_;
    std::vector<Color> colors_;
    int bold_ = 0, italic_ = 0, size_ = 0;
    std::vector<TextRun> runs_;
    Style runStyle_;
};

}  // namespace

bool ParseRichTextColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view digits = value.substr(1);
        unsigned v = 0;
        if (!ParseHex(digits, v)) return false;
        if (digits.size() == 3) {
            // Multiplying by 17 writes a hex digit twice: a becomes 10 * 17 = 170, which is aa.
            unsigned r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
            out = FromRgba((r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 255);
            return true;
        }
        if (digits.size() == 6) return out = FromRgba(v << 8 | 255), true;
        if (digits.size() == 8) return out = FromRgba(v), true;
        return false;
    }
    // Names must match exactly, in lower case; out is left unchanged when nothing matches.
    for (const NamedColor& n : kNamedColors)
        if (value == n.name) return out = FromRgba(n.rgba), true;
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor) {
    Parser p(baseColor);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            // When a tag is refused only its '<' is kept as text and the scan goes on with the
            // next character, so a stray '<' whose nearest '>' belongs to a later tag does not
            // swallow that tag.
            if (close != std::string_view::npos && p.Apply(text.substr(i + 1, close - i - 1))) {
                i = close;
                continue;
            }
        }
        p.Append(text[i]);
    }
    return p.Take();
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Going through the same parser removes exactly the tags that ParseRichText accepts; the base
    // colour does not affect the text.
    for (const TextRun& r : ParseRichText(text, Color::white())) out += r.text;
    return out;
}

}  // namespace platform
