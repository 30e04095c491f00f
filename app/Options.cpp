/*
 * Turns the command line into one Options value, or into a single error sentence that
 * RunCommandLine prints before exiting with code 2. ParseOptions first walks the arguments from
 * left to right, checking each value against its own range, and then checks the combinations of
 * flags once the whole set is known. The helpers for numbers and window sizes only say yes or no;
 * the wording of an error is put together in ParseOptions, where the flag's name is at hand. No
 * file or folder named on the command line is opened at this stage, so a wrong path shows up
 * later.
 */
#include "app/Options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace roadhold {

// The defaults and ranges in this text are typed by hand: the "1-30" of --levels, for one, does
// not follow game::kMaxLevel, which the parser checks against. A changed limit has to be changed
// here too.
const char* HelpText() {
    return "usage: roadhold [flags]\n"
           "  (no flags)            start the desktop game\n"
           "  --headless            run without a window, sound or GPU, as fast as possible\n"
           "  --script FILE         run a scenario script (headless, or driving the window)\n"
           "  --record FILE         write the desktop session as a scenario script that replays it\n"
           "  --seconds S           stop after S simulated seconds\n"
           "  --frames N            stop after N frames\n"
           "  --frame-time T        seconds per frame in headless runs (default 1/60)\n"
           "  --max-seconds S       end a headless run or autoplay after S seconds of real time (exit 3)\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --content DIR         the content folder (default: the one built with the game)\n"
           "  --data-dir DIR        where the saved progress lives (default $XDG_DATA_HOME/roadhold)\n"
           "  --memory-store        keep the saved progress in memory only, for throwaway runs\n"
           "  --autoplay            play levels as a player would (with --headless), a line per level\n"
           "  --levels A-B          the levels autoplay plays (default 1-30)\n"
           "  --skill weak|good     how well autoplay plays (default good; idle never deploys)\n"
           "  --seeds N             autoplay plays the levels N times, seeds from --seed on\n"
           "  --level-time S        autoplay gives a level up after S seconds of game time (default 900)\n"
           "  --check-content       load every content file, list every error, exit 1 if any\n"
           "  --format-level FILE...  rewrite level files in the one layout the level editor writes\n"
           "  --screenshot FILE     render, save a PNG and quit (with --after S)\n"
           "  --sizes WxH,...       with --screenshot: the same moment at each window size, into FILE_WxH.png\n"
           "  --window WxH          the window's size (default 1280x720)\n"
           "  --frame-report S      play S seconds undrawn, then draw every frame unpaced and print the frame\n"
           "                        times' median and 95th percentile at the end (a benchmark; with --seconds)\n"
           "  --profile-passes      with --frame-report: the GPU finishes each render pass, timed apart\n"
           "  --capture FILE        play in the window, save its picture at --after S and quit\n"
           "  --after S             seconds of play before the screenshot or capture\n"
           "  --dev                 development mode (300 fps target, frame-time readout)\n"
           "  --quality low|high    low: the world at half the window's resolution and coarser shadows,\n"
           "                        for weak GPUs\n"
           "  --render-scale S      the world at this fraction of the window's resolution (0.25 to 1)\n"
           "  --help                this text\n";
}

namespace {

// Shared upper bound of --seconds, --after, --frame-report and --max-seconds. Their messages spell
// it as 1e7, so the two change together; on the command line it has to be typed 10000000, since
// exponents are refused.
constexpr double kMaxSeconds = 1e7;

// Plain decimal only ("12", "-3", "0.25"): strtod alone would also take hex, exponents, "inf"
// and leading spaces, none of which a person means on a command line.
bool IsPlainDecimal(std::string_view s) {
    // The empty test comes first so that s[0] is not read from an empty view. One leading minus is
    // stepped over here; a minus further on fails in the loop.
    size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    size_t digits = 0, dots = 0;
    for (; i < s.size(); ++i) {
        // The dot counter goes up as it is tested, so the first dot passes and a second one, as in
        // "1.2.3", falls through to the refusal.
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.' && dots++ == 0)
            continue;
        else
            return false;
    }
    // At least one digit is required: "", "-" and "." fail here, while ".5" and "5." pass. The 32
    // characters include the sign and the dot.
    return digits > 0 && s.size() <= 32;
}

bool ParseNumber(std::string_view text, double& out) {
    if (!IsPlainDecimal(text)) return false;
    // A string_view need not end in a zero byte, and strtod reads until something stops it, so it
    // gets a terminated copy.
    std::string s(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success; without this reset, an
    // error left by an earlier call would make a good number fail.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end check requires the whole text to be used. strtod takes its decimal point from the C
    // locale, so under one that uses a comma "0.25" would stop at the dot and be refused rather
    // than read as 0.
    return end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// "1280x720,720x1280": window sizes of 64 to 8192 pixels a side.
bool ParseSizes(std::string_view text, std::vector<std::pair<int, int>>& out) {
    // Sizes from an earlier use of the flag are dropped, so the last --sizes counts. On failure
    // the list may still hold the sizes read before the bad one; the callers give up then and do
    // not use it.
    out.clear();
    while (!text.empty()) {
        size_t comma = text.find(',');
        // Without a comma the position is npos, and substr takes all that is left, which is the
        // last size.
        std::string one(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        int w = 0, h = 0;
        char tail = 0;
        // The extra %c catches anything after the height: "1280x720" fills two fields,
        // "1280x720px" fills three and is refused, "1280" fills only one. An empty piece, as
        // between two commas, fills none and is refused as well.
        if (std::sscanf(one.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
            return false;
        out.emplace_back(w, h);
        // A comma with nothing behind it, as in "1280x720,", would otherwise end the loop as if
        // the list were complete.
        if (comma != std::string_view::npos && text.empty()) return false;
    }
    // Empty text never enters the loop and is refused here.
    return !out.empty();
}

}  // namespace

// Stops at the first problem, with `error` set and nothing returned. A flag given twice keeps its
// last value. --help does not cut the parse short: a bad flag or a forbidden combination beside it
// is still reported instead of the help.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advances the loop's own `i`, so the value is not read again as a flag. The next argument
        // is taken whatever it looks like: "--script --headless" names a script called
        // "--headless". The view points into argv, so nothing is copied.
        auto value = [&](const char* what) -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // Both ends of the range are allowed, and `what` serves as the description in either
        // error, for a missing value and for a bad one. With `integer`, "2.0" passes because it
        // equals its floor and "2.5" does not. The casts at the call sites rely on this range
        // check having been made.
        auto number = [&](const char* what, double min, double max, bool integer) -> std::optional<double> {
            auto v = value(what);
            if (!v) return std::nullopt;
            double d;
            if (!ParseNumber(*v, d) || d < min || d > max || (integer && d != std::floor(d))) {
                error = std::string(a) + " needs " + what + ", not \"" + std::string(*v) + "\"";
                return std::nullopt;
            }
            return d;
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--format-level") {
            // Every argument after it is a file, so that a shell's glob can name them all.
            while (i + 1 < argc) o.formatLevels.emplace_back(argv[++i]);
            // The loop above uses up the rest of the command line, so other flags have to stand
            // before --format-level.
            if (o.formatLevels.empty()) {
                error = "--format-level needs the level files to rewrite";
                return std::nullopt;
            }
        } else if (a == "--dev")
            o.development = true;
        else if (a == "--profile-passes")
            o.profilePasses = true;
        else if (a == "--memory-store")
            o.memoryStore = true;
        else if (a == "--quality") {
            auto v = value("low or high");
            if (!v) return std::nullopt;
            if (*v != "low" && *v != "high") {
                error = "--quality needs low or high, not \"" + std::string(*v) + "\"";
                return std::nullopt;
            }
            o.lowQuality = *v == "low";
            // Both this flag and --render-scale write renderScale, so their order matters:
            // "--quality low --render-scale 0.75" keeps 0.75 along with the low quality setting,
            // while the reverse order ends at kLowQualityRenderScale.
            o.renderScale = o.lowQuality ? kLowQualityRenderScale : 1.0f;
        } else if (a == "--render-scale") {
            auto v = number("a fraction from 0.25 to 1", 0.25, 1, false);
            if (!v) return std::nullopt;
            o.renderScale = static_cast<float>(*v);
        } else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--levels") {
            auto v = value("a range of levels like 1-30");
            if (!v) return std::nullopt;
            std::string text(*v);
            size_t dash = text.find('-');
            double from = 0, to = 0;
            // A single number is a range of one level: "7" gives 7 to 7, with the comma expression
            // copying `from` and yielding true. In "-3" the dash is found at position 0, the part
            // before it is empty, and the parse fails.
            bool ok = dash == std::string::npos
                          ? ParseNumber(text, from) && (to = from, true)
                          : ParseNumber(text.substr(0, dash), from) && ParseNumber(text.substr(dash + 1), to);
            // Testing from >= 1, to <= kMaxLevel and from <= to bounds both ends, so the casts
            // below fit an int. "1.5-3" fails the floor test.
            if (!ok || from != std::floor(from) || to != std::floor(to) || from < 1 || to > game::kMaxLevel ||
                from > to) {
                const std::string all = "1-" + std::to_string(game::kMaxLevel);
                error = "--levels needs a range of levels from 1 to " + std::to_string(game::kMaxLevel) + " like " +
                        all + ", not \"" + text + "\"";
                return std::nullopt;
            }
            o.firstLevel = static_cast<int>(from);
            o.lastLevel = static_cast<int>(to);
        } else if (a == "--skill") {
            auto v = value("weak, good or idle");
            if (!v) return std::nullopt;
            // RunCommandLine ignores the result of ParseSkill, so a misspelt skill has to be
            // reported here.
            if (*v != "weak" && *v != "good" && *v != "idle") {
                error = "--skill needs weak, good or idle, not \"" + std::string(*v) + "\"";
                return std::nullopt;
            }
            o.skill = *v;
        } else if (a == "--seeds") {
            auto v = number("a whole number of seeds >= 1", 1, 1000, true);
            if (!v) return std::nullopt;
            o.seeds = static_cast<int>(*v);
        } else if (a == "--level-time") {
            auto v = number("game seconds from 1 to 3600", 1, 3600, false);
            if (!v) return std::nullopt;
            o.levelTimeLimit = *v;
        } else if (a == "--content") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            // Later code reads an empty dataDir as "flag not given" and would quietly pick the
            // default folder, or memory for autoplay.
            if (v->empty()) {
                error = "--data-dir needs a folder, not an empty name";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--script") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--record") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.record = *v;
        } else if (a == "--screenshot") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--sizes") {
            auto v = value("window sizes like 1280x720,720x1280");
            if (!v) return std::nullopt;
            if (!ParseSizes(*v, o.sizes)) {
                error = "--sizes needs window sizes of 64 to 8192 pixels like 1280x720,720x1280, not \"" +
                        std::string(*v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--window") {
            auto v = value("a window size like 1280x720");
            if (!v) return std::nullopt;
            std::vector<std::pair<int, int>> one;
            // A list of two sizes parses well, so the count has to be tested too.
            if (!ParseSizes(*v, one) || one.size() != 1) {
                error = "--window needs one window size of 64 to 8192 pixels a side like 1280x720, not \"" +
                        std::string(*v) + "\"";
                return std::nullopt;
            }
            o.window = one.front();
        } else if (a == "--frame-report") {
            auto v = number("a number of seconds from 0 to 1e7", 0, kMaxSeconds, false);
            if (!v) return std::nullopt;
            o.frameReportFrom = *v;
        } else if (a == "--capture") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.capture = *v;
        } else if (a == "--seconds") {
            auto v = number("a number of seconds from 0 to 1e7", 0, kMaxSeconds, false);
            if (!v) return std::nullopt;
            o.seconds = *v;
        } else if (a == "--after") {
            auto v = number("a number of seconds from 0 to 1e7", 0, kMaxSeconds, false);
            if (!v) return std::nullopt;
            o.after = *v;
        } else if (a == "--frames") {
            // The limit is INT_MAX although the field is a long, because scripts are handed frame
            // numbers as ints.
            auto v = number("a whole number of frames from 0 to 2147483647", 0, INT_MAX, true);
            if (!v) return std::nullopt;
            o.frames = static_cast<long>(*v);
        } else if (a == "--seed") {
            // A double holds every whole number up to UINT_MAX exactly, so the seed survives the
            // trip through `number` unchanged.
            auto v = number("a whole number from 0 to 4294967295", 0, UINT_MAX, true);
            if (!v) return std::nullopt;
            o.seed = static_cast<unsigned>(*v);
        } else if (a == "--max-seconds") {
            auto v = number("a number of seconds from 0.1 to 1e7", 0.1, kMaxSeconds, false);
            if (!v) return std::nullopt;
            o.maxSeconds = *v;
        } else if (a == "--frame-time") {
            auto v = number(kFrameTimeRange, kMinFrameTime, kMaxFrameTime, false);
            if (!v) return std::nullopt;
            o.frameTime = *v;
        } else {
            error = "unknown flag \"" + std::string(a) + "\" (roadhold --help lists the flags)";
            return std::nullopt;
        }
    }
    // The combinations are tested only after the loop, so the order of the flags makes no
    // difference to them.
    if (o.seconds && o.frames) {
        error = "--seconds and --frames cannot be combined";
        return std::nullopt;
    }
    if (!o.capture.empty() && (o.headless || !o.screenshot.empty())) {
        error = "--capture is a picture of the window: it cannot be combined with --headless or --screenshot";
        return std::nullopt;
    }
    if (!o.record.empty() && (o.headless || !o.screenshot.empty())) {
        error = "--record records a desktop session; it cannot be combined with --headless or --screenshot";
        return std::nullopt;
    }
    if (o.window && (!o.sizes.empty() || o.headless)) {
        // With both conflicts present, the one with --headless is the one reported.
        error = o.headless ? "--window sizes the window: it cannot be combined with --headless"
                           : "--window and --sizes cannot be combined (--sizes names the screenshot's window sizes)";
        return std::nullopt;
    }
    if (o.frameReportFrom && (o.headless || !o.screenshot.empty() || !o.capture.empty() || !o.seconds)) {
        error =
            "--frame-report times the window's frames: it needs --seconds and cannot be combined with "
            "--headless, --screenshot or --capture";
        return std::nullopt;
    }
    if (o.profilePasses && !o.frameReportFrom) {
        error = "--profile-passes times the passes of a frame report: it needs --frame-report";
        return std::nullopt;
    }
    // A report without --seconds was refused above, so *o.seconds holds a value here. Equal times
    // are refused too: "--frame-report 5 --seconds 5" would leave no time to measure.
    if (o.frameReportFrom && *o.frameReportFrom >= *o.seconds) {
        error = "--frame-report needs fewer seconds than --seconds, or no frame is timed";
        return std::nullopt;
    }
    if (!o.sizes.empty() && o.screenshot.empty()) {
        error = "--sizes names the sizes of a screenshot: it needs --screenshot";
        return std::nullopt;
    }
    if (o.autoplay && !o.headless) {
        error = "--autoplay needs --headless";
        return std::nullopt;
    }
    if (o.autoplay && !o.script.empty()) {
        error = "--autoplay and --script cannot be combined";
        return std::nullopt;
    }
    if (o.autoplay && (o.seconds || o.frames)) {
        error = "--autoplay plays whole levels (--levels, --seeds); it cannot be combined with --seconds or --frames";
        return std::nullopt;
    }
    // Only autoplay refuses this pair. In other runs InstallStore looks at memoryStore first and
    // leaves the data folder unused.
    if (o.autoplay && o.memoryStore && !o.dataDir.empty()) {
        error = "--memory-store and --data-dir cannot be combined";
        return std::nullopt;
    }
    if (o.maxSeconds && !o.headless) {
        error = "--max-seconds bounds a headless run; it needs --headless";
        return std::nullopt;
    }
    // Without --frame-time the smallest allowed step is assumed, since a script may bring its own
    // and the smallest gives the most frames. For example, 10000000 seconds at 0.01 make 1e9
    // frames, which is below INT_MAX.
    if (o.seconds && *o.seconds / o.frameTime.value_or(kMinFrameTime) > INT_MAX) {
        error = "--seconds is more frames than a run can count at that frame time";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && !o.after) o.after = 0;
    return o;
}

}  // namespace roadhold
