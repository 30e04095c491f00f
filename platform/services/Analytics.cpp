/*
 * Forwards level events to one process-wide sink held in a function-local static; until a sink is
 * installed, or after a null one is, events are dropped.
 */
#include "platform/services/Analytics.h"

namespace platform {
namespace {

std::unique_ptr<AnalyticsSink>& TheSink() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

}  // namespace

void Analytics::LevelStarted(std::string_view name) {
    if (TheSink()) TheSink()->LevelStarted(name);
}

void Analytics::LevelFinished(bool success, int score, std::string_view name) {
    if (TheSink()) TheSink()->LevelFinished(success, score, name);
}

void Analytics::Install(std::unique_ptr<AnalyticsSink> sink) { TheSink() = std::move(sink); }
AnalyticsSink* Analytics::sink() { return TheSink().get(); }

}  // namespace platform
