// The real game through `roadhold --screenshot` on the project's content: the menu and a battle
// with four units deployed are drawn, with the sky, the ground, the panels and the fire where
// they belong; the window as played (`--capture`) shows the same picture.
#include <gtest/gtest.h>
#include <stb/stb_image.h>  // its implementation is the game's, in the texture loader
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/desktop/VirtualDisplay.h"

namespace platform {
namespace {

// One display serves every test of the process: the static is built on the first call and
// destroyed at exit. SetUp calls Ensure on it before each test.
VirtualDisplay& Display() {
    static VirtualDisplay display;
    return display;
}

// Channels are 0 to 255 but held as int, so that differences can go negative and sums can pass
// 255.
struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Both edges are inclusive: columns 10 to 12 give a width of 3. A new box is inside out, with its
// minimum beyond any picture and its maximum at -1, so the first Add sets all four edges. Width
// and height mean nothing until something was added, so callers test empty() first.
struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    void Add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

// A decoded PNG; pixels are addressed from the top-left corner as the picture is seen.
struct Picture {
    int width = 0, height = 0;
    // stb allocates the pixels, so they go back through stb's own free function. The deleter is a
    // function pointer and has to be given here, as a default one would be null.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // Three bytes per pixel, rows from the top, as Shoot asks the decoder for. In a picture 1280
    // wide, (2, 1) starts at byte (1280 + 2) * 3 = 3846. Coordinates are not checked and must lie
    // inside the picture.
    Rgb At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // How many pixels inside the box pass `test`.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        // x1 and y1 are exclusive here, as in Find and Mean, while the edges of a Box are
        // inclusive.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    // The box around every pixel inside the area that passes `test`.
    template <class Test>
    Box Find(int x0, int y0, int x1, int y1, Test test) const {
        // The result is in coordinates of the whole picture, not of the searched area, and stays
        // empty if no pixel passes.
        Box b;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(At(x, y))) b.Add(x, y);
        return b;
    }
    // The mean colour inside the box.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        // n is counted in the inner loop's step and divides at the end, so the area must hold at
        // least one pixel. The division drops the fraction.
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                Rgb c = At(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
            }
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    // Looks at every fourth pixel of every fourth row, one in sixteen: 320 * 180 = 57600 samples
    // at 1280 x 720. The three channels are packed into one number, so different colours never
    // count as the same.
    int DistinctColours() const {
        std::set<int> seen;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4) {
                Rgb c = At(x, y);
                seen.insert((c.r << 16) | (c.g << 8) | c.b);
            }
        return static_cast<int>(seen.size());
    }
};

// Each channel is held to the tolerance by itself: with 12, a wanted red of 127 accepts 115 to
// 139, however well the other channels match.
bool Near(const Rgb& c, const Rgb& want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}
// Summed over the channels, so it runs from 0 to 765, as Brightness does. A threshold of 60 is an
// average of 20 per channel.
int Difference(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
int Brightness(const Rgb& c) { return c.r + c.g + c.b; }
// Sky and Grass compare channels with each other instead of with a fixed colour, so they hold
// across shading and haze as long as the leading channel stays ahead.
bool Sky(const Rgb& c) { return c.b > c.r + 20 && c.b > c.g + 5; }
bool Grass(const Rgb& c) { return c.g > c.r + 15 && c.g > c.b + 30; }
bool FriendlyBar(const Rgb& c) { return Near(c, {0x7f, 0xd1, 0x3b}, 12); }
// This red also meets the channel tests of EnemyHull, which excludes it by name so that a health
// bar does not enlarge the box around the hull.
bool EnemyBar(const Rgb& c) { return Near(c, {0xe8, 0x41, 0x2c}, 12); }
// The grey-red of enemy hulls, lit or in their own shade, but not the road's brown.
bool EnemyHull(const Rgb& c) { return c.r > c.g + 22 && c.r > c.b + 18 && !EnemyBar(c); }

class GamePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip in SetUp leaves out the test body but still runs TearDown, with dir_ empty; hence
        // the check there.
        if (!Display().Ensure(why)) GTEST_SKIP() << "no display: " << why;
        const char* keep = std::getenv("ROADHOLD_VISUAL_OUT");
        // With the variable set, the pictures stay in the named folder to be looked at. Otherwise
        // they go to a folder named after the process, which TearDown removes.
        dir_ = keep ? std::filesystem::path(keep)
                    : std::filesystem::temp_directory_path() / ("rh_game_pictures_" + std::to_string(getpid()));
        keep_ = keep != nullptr;
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!keep_ && !dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Runs the game with a script from tests/data/screenshots and reads back its picture: the
    // off-screen screenshot, or with `live` the visible window drawn every frame.
    void Shoot(const std::string& name, float seconds, Picture& picture, bool live = false,
               const std::string& flags = "") {
        std::string file = name + (live ? "_live" : "") + (flags.empty() ? "" : "_flags");
        std::filesystem::path png = dir_ / (file + ".png");
        std::filesystem::path err = dir_ / (file + ".err");
        std::string script = std::string(ROADHOLD_TEST_DATA_DIR) + "/screenshots/" + name + ".json";
        std::string command = std::string(ROADHOLD_BINARY) + " --memory-store " +
                              (live ? "--capture " : "--screenshot ") + png.string() + " --after " +
                              std::to_string(seconds) + " --script " + script + " " + flags + " >/dev/null 2>" +
                              err.string();
        int status = std::system(command.c_str());
        std::ifstream in(err);
        std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << errors;
        int channels = 0;
        picture.pixels.reset(stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 3));
        ASSERT_NE(picture.pixels, nullptr) << "cannot read " << png;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }

    // One run of the game drawing the same moment at each window size: name_WxH.png.
    void ShootShapes(const std::string& name, float seconds, const std::vector<std::pair<int, int>>& sizes,
                     std::vector<Picture>& pictures) {
        std::filesystem::path png = dir_ / (name + ".png");
        std::filesystem::path err = dir_ / (name + ".err");
        std::string list;
        for (const auto& [w, h] : sizes)
            list += (list.empty() ? "" : ",") + std::to_string(w) + "x" + std::to_string(h);
        std::string script = std::string(ROADHOLD_TEST_DATA_DIR) + "/screenshots/" + name + ".json";
        std::string command = std::string(ROADHOLD_BINARY) + " --memory-store --screenshot " + png.string() +
                              " --sizes " + list + " --after " + std::to_string(seconds) + " --script " + script +
                              " >/dev/null 2>" + err.string();
        int status = std::system(command.c_str());
        std::ifstream in(err);
        std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << errors;
        pictures.clear();
        pictures.resize(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            auto [w, h] = sizes[i];
            std::filesystem::path file = dir_ / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
            int channels = 0;
            pictures[i].pixels.reset(
                stbi_load(file.string().c_str(), &pictures[i].width, &pictures[i].height, &channels, 3));
            ASSERT_NE(pictures[i].pixels, nullptr) << "cannot read " << file;
            ASSERT_EQ(pictures[i].width, w);
            ASSERT_EQ(pictures[i].height, h);
        }
    }

    std::filesystem::path dir_;
    bool keep_ = false;
};

// Where the UI's units land in a picture of a window: the overlays are laid out on a screen
// 1080 units high and at least 1920 wide, shrunk to fit a narrower one.
struct UiFrame {
    float unit;           // pixels per unit
    float width, height;  // the canvas in units
    explicit UiFrame(const Picture& p) {
        float logicalWidth = 1080.0f * p.width / p.height;
        float s = std::min(1.0f, logicalWidth / 1920.0f);
        unit = p.height / 1080.0f * s;
        width = std::max(1920.0f, logicalWidth);
        height = 1080.0f / s;
    }
    // A point in units from the canvas's top-left corner, in picture pixels.
    int X(float u) const { return static_cast<int>(u * unit); }
    int Y(float u) const { return static_cast<int>(u * unit); }
};

float Luminance(const Rgb& c) {
    auto channel = [](int v) {
        float f = v / 255.0f;
        return f <= 0.03928f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
// The contrast of the brightest pixel in the box against its darkest, as the accessibility
// guidelines measure it: a label's ink against the backing around its letters.
float InkContrast(const Picture& p, int x0, int y0, int x1, int y1) {
    float lo = 1, hi = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float l = Luminance(p.At(x, y));
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
    return (hi + 0.05f) / (lo + 0.05f);
}
bool Olive(const Rgb& c) { return c.g > c.r + 10 && c.g > c.b + 40 && c.g < 170; }

TEST_F(GamePictureTest, TheMenuShowsSkyFieldTitleAndPlayButton) {
    Picture menu;
    ASSERT_NO_FATAL_FAILURE(Shoot("menu", 1.0f, menu));
    EXPECT_GT(menu.DistinctColours(), 200) << "a lit, shaded scene has many colours";
    EXPECT_TRUE(Sky(menu.At(60, 20))) << "sky in the top-left corner: " << menu.At(60, 20);
    EXPECT_TRUE(Sky(menu.At(1220, 150))) << "sky on the right: " << menu.At(1220, 150);
    EXPECT_TRUE(Grass(menu.At(80, 610))) << "field at the bottom-left: " << menu.At(80, 610);
    EXPECT_TRUE(Near(menu.At(920, 682), {0x5f, 0x7f, 0x2a}, 6))
        << "the page bar's BATTLE button: " << menu.At(920, 682);
    EXPECT_TRUE(Near(menu.At(540, 570), {0x5e, 0x7d, 0x1f}, 6)) << "the olive PLAY button: " << menu.At(540, 570);
    EXPECT_TRUE(Near(menu.At(620, 287), {0xff, 0xd7, 0x00}, 6)) << "the current level's square: " << menu.At(620, 287);
    EXPECT_GT(menu.Count(480, 95, 800, 145, [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }), 500)
        << "the white title";
}

TEST_F(GamePictureTest, TheCardsPageShowsTheTabsTheSlotsAndACardsPanel) {
    Picture cards;
    ASSERT_NO_FATAL_FAILURE(Shoot("cards", 1.0f, cards));
    EXPECT_TRUE(Near(cards.At(400, 45), {0x5e, 0x7d, 0x1f}, 6)) << "the selected UNITS tab: " << cards.At(400, 45);
    EXPECT_TRUE(Near(cards.At(370, 250), {0x46, 0x58, 0x27}, 6)) << "the rifleman in slot 0: " << cards.At(370, 250);
    // The portrait is the rifleman as rendered, shaded, not a flat disc of one colour.
    std::set<uint32_t> portrait;
    for (int y = 170; y < 240; ++y)
        for (int x = 380; x < 460; ++x) {
            Rgb c = cards.At(x, y);
            portrait.insert(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    EXPECT_GT(portrait.size(), 100u) << "the rifleman's portrait in slot 0";
    EXPECT_GT(cards.Count(980, 45, 1012, 75, [](const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; }), 100)
        << "the green banknotes of the money beside the money count";
    Rgb lock = cards.At(900, 160);
    EXPECT_TRUE(lock.r < 30 && lock.g < 30 && lock.b < 30) << "the locked fourth slot: " << lock;
    Picture panel;
    ASSERT_NO_FATAL_FAILURE(Shoot("card_info", 1.0f, panel));
    EXPECT_TRUE(Near(panel.At(400, 520), {0x97, 0x6e, 0x09}, 6)) << "the upgrade button: " << panel.At(400, 520);
    EXPECT_TRUE(Near(panel.At(850, 520), {0x8b, 0x3a, 0x2a}, 6)) << "the unequip button: " << panel.At(850, 520);
}

TEST_F(GamePictureTest, ABattleShowsTheHudTheHandAndFireOnTheField) {
    Picture battle;
    ASSERT_NO_FATAL_FAILURE(Shoot("battle", 16.0f, battle));
    EXPECT_GT(battle.DistinctColours(), 200);
    EXPECT_TRUE(Grass(battle.At(80, 400))) << "field on the left: " << battle.At(80, 400);
    EXPECT_TRUE(Grass(battle.At(1220, 680))) << "field at the bottom-right: " << battle.At(1220, 680);
    // The coin picture: its gold face below the crown stamped in the middle.
    EXPECT_TRUE(Near(battle.At(152, 86), {0xff, 0xc8, 0x28}, 6)) << "the coin beside the coins: " << battle.At(152, 86);
    EXPECT_TRUE(Near(battle.At(152, 73), {0xc4, 0x84, 0x10}, 6)) << "the coin's crown: " << battle.At(152, 73);
    EXPECT_TRUE(Near(battle.At(1120, 430), {0x5e, 0x7d, 0x1f}, 6)) << "the gun button: " << battle.At(1120, 430);
    for (int card = 0; card < 4; ++card) {
        int x = 392 + card * 133;
        EXPECT_TRUE(Near(battle.At(x, 545), {0x46, 0x58, 0x27}, 6)) << "card " << card << ": " << battle.At(x, 545);
    }
    EXPECT_TRUE(Near(battle.At(219, 545), {0x7a, 0x2e, 0x2e}, 6))
        << "the heal left of the units: " << battle.At(219, 545);
    EXPECT_TRUE(Near(battle.At(1200, 160), {0x2f, 0x2f, 0x2f}, 6)) << "the enemy counter: " << battle.At(1200, 160);
    EXPECT_GT(battle.Count(0, 0, 1040, 480, FriendlyBar), 40) << "health bars over the units that were hit";
}

const std::vector<std::pair<int, int>> kShapes{{1280, 720}, {720, 1280}, {2340, 1080}, {1024, 768}};

// Landscape 16:9 and 21:9, a 4:3 tablet and a portrait window, one run: the top bar's coins
// and base readout on their backings, the speed and pause buttons and the four cards of the
// hand are all in the picture where their anchors put them, and the labels read.
TEST_F(GamePictureTest, EveryScreenShapeShowsTheHudAndTheHandWithReadableCounts) {
    std::vector<Picture> shots;
    ASSERT_NO_FATAL_FAILURE(ShootShapes("battle", 4.0f, kShapes, shots));
    for (const Picture& p : shots) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height));
        UiFrame f(p);
        float bar = f.width / 2 - 900;  // the top bar's left edge
        EXPECT_GT(InkContrast(p, f.X(bar + 205), f.Y(85), f.X(bar + 300), f.Y(135)), 4.5f) << "the coin count";
        EXPECT_TRUE(Near(p.At(f.X(bar + 125), f.Y(110)), {0x2f, 0x2f, 0x2f}, 8))
            << "the coins' backing: " << p.At(f.X(bar + 125), f.Y(110));
        EXPECT_GT(InkContrast(p, f.X(bar + 1200), f.Y(85), f.X(bar + 1356), f.Y(135)), 4.5f) << "the base's hit points";
        EXPECT_GT(p.Count(f.X(bar + 1200), f.Y(85), f.X(bar + 1356), f.Y(135),
                          [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }),
                  20)
            << "white figures in the base readout";
        for (float right : {1800.0f - 190, 1800.0f - 330}) {  // pause, then the speed button
            Rgb c = p.At(f.X(bar + right), f.Y(80));
            EXPECT_TRUE(Near(c, {0x5e, 0x7d, 0x1f}, 8)) << "a top bar button at " << right << ": " << c;
        }
        for (int card = 0; card < 4; ++card) {
            Rgb c = p.At(f.X(f.width / 2 - 300 + 200 * card - 72), f.Y(f.height - 263));
            EXPECT_TRUE(Near(c, {0x46, 0x58, 0x27}, 8)) << "card " << card << ": " << c;
        }
        Rgb heal = p.At(f.X(f.width / 2 - 632), f.Y(f.height - 263));
        EXPECT_TRUE(Near(heal, {0x7a, 0x2e, 0x2e}, 8)) << "the heal card at the left of the hand: " << heal;
    }
}

TEST_F(GamePictureTest, EveryScreenShapeShowsTheMenusButtonsAndItsTitleOnItsBacking) {
    std::vector<Picture> shots;
    ASSERT_NO_FATAL_FAILURE(ShootShapes("menu", 1.0f, kShapes, shots));
    for (const Picture& p : shots) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height));
        UiFrame f(p);
        float middle = f.width / 2;
        Rgb play = p.At(f.X(middle - 140), f.Y(f.height - 185));
        EXPECT_TRUE(Near(play, {0x5e, 0x7d, 0x1f}, 8)) << "the PLAY button: " << play;
        for (float x : {middle - 420 - 150, middle + 420 + 150}) {
            Rgb page = p.At(f.X(x), f.Y(f.height - 56));
            EXPECT_TRUE(Olive(page)) << "a page button of the bottom bar at " << x << ": " << page;
        }
        EXPECT_GT(InkContrast(p, f.X(middle - 250), f.Y(140), f.X(middle + 250), f.Y(220)), 4.5f) << "the title";
        EXPECT_GT(InkContrast(p, f.X(f.width - 470), f.Y(70), f.X(f.width - 190), f.Y(110)), 4.5f) << "the money";
    }
}

TEST_F(GamePictureTest, TheVictoryPanelShowsStarShapes) {
    Picture won;
    ASSERT_NO_FATAL_FAILURE(Shoot("victory", 16.0f, won));
    for (int star = 0; star < 3; ++star) {
        // The stars are 80 columns apart: 559, 639 and 719. The second probe lies 19 columns left
        // of each and 15 rows lower.
        int x = 559 + star * 80;
        EXPECT_TRUE(Near(won.At(x, 347), {0xff, 0xc4, 0x1e}, 8)) << "star " << star << ": " << won.At(x, 347);
        // Between its two lower points, inside where a disc would be, the panel shows.
        EXPECT_TRUE(Near(won.At(x - 19, 362), {0x2e, 0x4d, 0x1f}, 8)) << "star " << star << ": " << won.At(x - 19, 362);
    }
}

// Level 5 at 1280 x 720 without shadows (so that silhouettes are the models alone): a rifleman
// deployed and hit, an enemy carrier that cannot die on the road, the base flashing white after
// a hit, the game stopped while the picture is taken.
TEST_F(GamePictureTest, UnitsEnemiesAndTheBaseAreLargeEnoughToReadWithTheirBars) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(Shoot("sizes", 15.0f, p));
    const int handTop = 487, field = 480;  // the cards' top edge, in rows from the top
    auto hud = [](int x, int y) { return (x < 400 && y < 170) || x > 1030; };

    Box bar;
    for (int y = 0; y < field; ++y)
        for (int x = 0; x < 1280; ++x)
            if (!hud(x, y) && FriendlyBar(p.At(x, y))) bar.Add(x, y);
    ASSERT_FALSE(bar.empty()) << "the hit rifleman's bar";
    Rgb grass = p.At(bar.x0 - 40, bar.y1 + 20);
    auto unit = [&](const Rgb& c) { return c.r + c.g + c.b < (grass.r + grass.g + grass.b) * 3 / 4; };
    Box soldier = p.Find(bar.x0, bar.y1 + 1, bar.x1 + 1, std::min(bar.y1 + 140, field), unit);
    ASSERT_FALSE(soldier.empty()) << "the rifleman under his bar " << bar;
    // The battle camera shows the last 40 m of every road; a man 12 m up the field keeps 32 px.
    EXPECT_GE(soldier.height(), 32) << "the rifleman stands " << soldier;

    Box hull;
    for (int y = 0; y < field; ++y)
        for (int x = 0; x < 1030; ++x)
            if (EnemyHull(p.At(x, y))) hull.Add(x, y);
    ASSERT_FALSE(hull.empty()) << "the carrier on its road";
    EXPECT_GE(std::max(hull.width(), hull.height()), 80) << "the carrier's length " << hull;
    EXPECT_GT(p.Count(0, 0, 1030, field, EnemyBar), 20) << "the carrier's bar after its hit";

    Box base = p.Find(300, 150, 1000, field, [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; });
    ASSERT_FALSE(base.empty()) << "the base, white from its hit";
    EXPECT_GE(base.width(), 120) << "the base " << base;
    EXPECT_LT(base.y1, handTop) << "the base stands above the hand of cards: " << base;
    EXPECT_GT(p.Count(80, 117, 373, 160, FriendlyBar), 1500) << "the base's bar in the HUD";
}

TEST_F(GamePictureTest, APausedBattleSaysSoOverTheDimmedField) {
    Picture p;
    ASSERT_NO_FATAL_FAILURE(Shoot("paused", 16.0f, p));
    EXPECT_GT(p.Count(540, 235, 740, 285, [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; }), 400)
        << "the word PAUSED";
    // The point where the battle test finds plain grass. Green has to fall below 130 yet stay
    // above red, so the field is darkened but still visible.
    Rgb field = p.At(80, 400);
    EXPECT_TRUE(field.g < 130 && field.g > field.r) << "the field dimmed under the overlay: " << field;
}

// The window redraws every frame; state left over from earlier frames (the shadow pass's
// target) must not change what it shows. Five seconds are hundreds of frames, with the first
// units and enemies on the field.
TEST_F(GamePictureTest, TheLiveWindowShowsWhatTheScreenshotShows) {
    Picture shot, live;
    ASSERT_NO_FATAL_FAILURE(Shoot("battle", 5.0f, shot));
    ASSERT_NO_FATAL_FAILURE(Shoot("battle", 5.0f, live, true));
    int differing = 0;
    long total = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            Rgb a = shot.At(x, y), b = live.At(x, y);
            int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            total += d;
            differing += d > 24 ? 1 : 0;
        }
    EXPECT_LT(differing, shot.width * shot.height / 200) << "pixels that differ clearly";
    EXPECT_LT(static_cast<double>(total) / (shot.width * shot.height), 2.0) << "mean difference per pixel";
    EXPECT_TRUE(Near(live.At(80, 400), shot.At(80, 400), 6))
        << "the field: " << live.At(80, 400) << " live, " << shot.At(80, 400) << " in the screenshot";
}

TEST_F(GamePictureTest, ALowRenderScaleDrawsTheSameWorldOverTheWholeWindowUnderAFullSizeInterface) {
    Picture full, low;
    ASSERT_NO_FATAL_FAILURE(Shoot("menu", 1.0f, full));
    ASSERT_NO_FATAL_FAILURE(Shoot("menu", 1.0f, low, false, "--quality low"));
    // Block by block, so a world drawn into one corner, shifted or left black shows.
    constexpr int kBlock = 80;
    for (int y = 0; y < full.height; y += kBlock)
        for (int x = 0; x < full.width; x += kBlock) {
            Rgb a = full.Mean(x, y, x + kBlock, y + kBlock), b = low.Mean(x, y, x + kBlock, y + kBlock);
            EXPECT_LT(Difference(a, b), 30) << "block at " << x << ", " << y << ": " << a << " full, " << b << " low";
        }
    EXPECT_TRUE(Near(low.At(540, 570), {0x5e, 0x7d, 0x1f}, 6)) << "the olive PLAY button: " << low.At(540, 570);
    // Text drawn at full size keeps its hard white; stretched from half size it would blur grey.
    auto white = [](const Rgb& c) { return c.r > 235 && c.g > 235 && c.b > 235; };
    EXPECT_GT(low.Count(480, 95, 800, 145, white), full.Count(480, 95, 800, 145, white) * 9 / 10) << "the white title";
}

TEST_F(GamePictureTest, EachSeasonHasItsOwnSkyAndGround) {
    const char* seasons[] = {"summer", "autumn", "winter"};
    Rgb sky[3], menuField[3], battleField[3];
    for (int i = 0; i < 3; ++i) {
        Picture menu, field;
        std::string name = seasons[i];
        ASSERT_NO_FATAL_FAILURE(Shoot(i == 0 ? "menu" : "menu_" + name, 1.0f, menu));
        ASSERT_NO_FATAL_FAILURE(Shoot("field_" + name, 2.0f, field));
        sky[i] = menu.Mean(0, 0, 400, 60);
        menuField[i] = menu.Mean(0, 540, 250, 620);
        battleField[i] = field.Mean(0, 300, 300, 450);
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            std::string pair = std::string(seasons[a]) + " / " + seasons[b];
            EXPECT_GT(Difference(sky[a], sky[b]), 60) << pair << " sky: " << sky[a] << " " << sky[b];
            EXPECT_GT(Difference(menuField[a], menuField[b]), 30)
                << pair << " menu field: " << menuField[a] << " " << menuField[b];
            EXPECT_GT(Difference(battleField[a], battleField[b]), 60)
                << pair << " battlefield: " << battleField[a] << " " << battleField[b];
        }
    EXPECT_GT(sky[0].b, sky[0].r + 40) << "a blue summer sky: " << sky[0];
    EXPECT_GT(sky[1].r, sky[1].b) << "a warm autumn haze: " << sky[1];
    // Seen from the battle camera's start pose, snow outshines the sunlit grass by about 100 of the
    // channels' sum (both without the distance's fog, which the pose keeps out of this corner).
    EXPECT_GT(Brightness(battleField[2]), Brightness(battleField[0]) + 80) << "snow: " << battleField[2];
}

TEST_F(GamePictureTest, CloudsPassingOverTheFieldDimTheLightAndGreyTheDistance) {
    Picture sunny, cloudy;
    // Two runs of one script, two seconds apart in their moment, so the passing clouds are what is
    // compared.
    ASSERT_NO_FATAL_FAILURE(Shoot("clouds", 6.6f, sunny));
    ASSERT_NO_FATAL_FAILURE(Shoot("clouds", 8.6f, cloudy));
    // The near area is the lower left of the field, the far one the top 40 rows of the picture.
    Rgb nearSun = sunny.Mean(0, 480, 300, 700), nearCloud = cloudy.Mean(0, 480, 300, 700);
    Rgb farSun = sunny.Mean(0, 0, 300, 40), farCloud = cloudy.Mean(0, 0, 300, 40);
    EXPECT_GT(Brightness(nearSun), Brightness(nearCloud) + 60) << "the sun dims: " << nearSun << " " << nearCloud;
    // Difference ignores direction: the distance has to change colour but may turn lighter or
    // darker, while the near field has to get darker.
    EXPECT_GT(Difference(farSun, farCloud), 40) << "the fog closes in: " << farSun << " " << farCloud;
}

}  // namespace
}  // namespace platform
