/*
 * Checks sample key names against GameKeyName: names come out in lower case, keypad digits and
 * plus become bracketed, the keypad's Enter turns into plain "enter", and an empty name stays
 * empty.
 */
#include <gtest/gtest.h>

#include "platform/backend/desktop/KeyNames.h"

namespace platform {
namespace {

TEST(KeyNames, DeviceNamesBecomeTheGamesNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1"},
        {"A", "a"},
        {"Space", "space"},
        {"Escape", "escape"},
        {"Left Shift", "left shift"},
        {"Up", "up"},
        {"F11", "f11"},
        {"Return", "return"},
        {"Keypad 1", "[1]"},
        {"Keypad +", "[+]"},
        {"Keypad Enter", "enter"},
        {"", ""},
    };
    for (const auto& [device, game] : cases) EXPECT_EQ(GameKeyName(device), game) << device;
}

}  // namespace
}  // namespace platform
