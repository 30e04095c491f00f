/*
 * Holds the one Time state, created on first use.
 */
#include "platform/runtime/Time.h"

namespace platform {

Time::State& Time::s() {
    static State state;
    return state;
}

}  // namespace platform
