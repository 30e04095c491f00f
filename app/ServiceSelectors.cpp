/*
 * Answers selectors about services, and mesh sizes, with a cursor holding a copied scalar.
 * ResolveService picks a handler by prefix and passes on the rest of the text; the handler finds
 * the live service and reads one value at that moment. Three outcomes must stay distinct: a Scalar
 * cursor is an answer, a None cursor with a problem means the selector belongs here but cannot be
 * read, and nullopt leaves it to the caller. The analytics and notification handlers share Entry
 * to pick one record from a list.
 */
#include "app/ServiceSelectors.h"

#include <chrono>

#include "platform/audio/AudioMixer.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "platform/services/CountingPrefsStore.h"
#include "platform/services/Prefs.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/RecordingNotifications.h"

namespace roadhold {

using namespace platform;

namespace {

// The result is a Scalar cursor without storage, so it is a snapshot: later changes in the service
// do not reach it.
Cursor Value(ScriptValue v) {
    Cursor c;
    c.kind = Cursor::Kind::Scalar;
    c.scalar = std::move(v);
    return c;
}

// Leaves kind at None, which is how callers tell a failure from a value.
Cursor Problem(std::string why) {
    Cursor c;
    c.problem = std::move(why);
    return c;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// "last.F" or "[i].F" after a service's name: the entry's index and the field; false if neither.
bool Entry(const std::string& rest, size_t count, size_t& index, std::string& field, std::string& problem) {
    // An empty list is refused first, because count - 1 would wrap around to a huge index.
    if (StartsWith(rest, ".last.")) {
        if (count == 0) return problem = "nothing recorded yet", false;
        index = count - 1;
        field = rest.substr(6);
        return true;
    }
    // For "[2].score", close is 2, so the digits are "2" and the field, which starts two
    // characters later, is "score".
    size_t close = rest.find("].");
    if (rest.empty() || rest[0] != '[' || close == std::string::npos)
        return problem = "expected .count, .last.FIELD or [i].FIELD", false;
    std::string digits = rest.substr(1, close - 1);
    // std::stoul alone would accept a sign or trailing letters, as in "-1" or "3x", so anything
    // but digits is rejected before it.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return problem = "expected an index in [" + digits + "]", false;
    index = std::stoul(digits);
    if (index >= count)
        return problem = "index " + digits + " out of range (" + std::to_string(count) + " recorded)", false;
    field = rest.substr(close + 2);
    return true;
}

Cursor MixerGroup(const std::string& name) {
    const AudioMixer& mixer = *AudioMixer::Main();
    int g = mixer.FindGroup(name);
    // A negative index means the name was not found; the message lists the groups that exist.
    if (g < 0) return Problem("the mixer has no group \"" + name + "\" (it has " + mixer.GroupNames() + ")");
    return Value(mixer.groups()[static_cast<size_t>(g)].decibels);
}

Cursor AnalyticsEvents(const std::string& rest) {
    // The cast yields null unless the installed sink is the recording one, so the same selector
    // works or fails depending on how the run was set up.
    auto* rec = dynamic_cast<RecordingAnalytics*>(Analytics::sink());
    if (!rec) return Problem("the analytics events are not being recorded in this run");
    // Answered before Entry, which would reject ".count"; zero is a valid answer here.
    if (rest == ".count") return Value(static_cast<int>(rec->events.size()));
    size_t i = 0;
    std::string field, problem;
    if (!Entry(rest, rec->events.size(), i, field, problem)) return Problem("Analytics" + rest + ": " + problem);
    const RecordingAnalytics::Event& e = rec->events[i];
    if (field == "event") return Value(std::string(e.finished ? "LevelFinished" : "LevelStarted"));
    if (field == "name") return Value(e.name);
    if (field == "success") return Value(e.success);
    if (field == "score") return Value(e.score);
    return Problem("an analytics event has event, name, success and score, not \"" + field + "\"");
}

Cursor ScheduledNotifications(const std::string& rest) {
    auto* phone = dynamic_cast<RecordingNotifications*>(&Notifications::service());
    if (!phone) return Problem("notifications are recorded only on the pretend phone (\"platform\": \"android\")");
    // Indexes count only the SendNotification calls: with another call between two sends, [1] is
    // still the second send. The pointers refer into phone->calls and are used only within this
    // read.
    std::vector<const RecordingNotifications::Call*> sent;
    for (const auto& call : phone->calls)
        if (call.method == "SendNotification") sent.push_back(&call);
    if (rest == ".count") return Value(static_cast<int>(sent.size()));
    // Asks for each notification's status now, so the number can differ between two reads while
    // .count stays the same.
    if (rest == ".pending") {
        int n = 0;
        for (const auto* call : sent) n += phone->StatusOf(call->id) == NotificationStatus::Scheduled ? 1 : 0;
        return Value(n);
    }
    size_t i = 0;
    std::string field, problem;
    if (!Entry(rest, sent.size(), i, field, problem)) return Problem("Notifications" + rest + ": " + problem);
    const RecordingNotifications::Call& c = *sent[i];
    if (field == "title") return Value(c.notification.title);
    if (field == "text") return Value(c.notification.text);
    if (field == "channel") return Value(c.channelId);
    // Given as whole seconds from the phone's current time, not as a clock time. The cast
    // truncates toward zero, so 90.7 seconds ahead reads as 90, and a fire time already past reads
    // as zero or negative.
    if (field == "time") {
        auto ahead = std::chrono::duration_cast<std::chrono::seconds>(c.notification.fireTime - phone->Now());
        return Value(static_cast<double>(ahead.count()));
    }
    if (field == "scheduled") return Value(phone->StatusOf(c.id) == NotificationStatus::Scheduled);
    return Problem("a notification has title, text, channel, time and scheduled, not \"" + field + "\"");
}

Cursor StoreSaves(const std::string& field) {
    PrefsStore& store = Prefs::store();
    // Both fields need the counting store; with any other store, even a misspelt field gets the
    // "not being counted" message.
    if (auto* counted = dynamic_cast<CountingPrefsStore*>(&store)) {
        if (field == "saves") return Value(counted->saves());
        if (field == "diskEqualsMemory") return Value(counted->Holds(Prefs::values()));
    } else {
        return Problem("the store's saves are not being counted in this run");
    }
    return Problem("Prefs has saves and diskEqualsMemory, not \"" + field + "\"");
}

// SEL.mesh.vertexCount: SEL names a MeshFilter or an object that has one.
std::optional<Cursor> MeshCount(const std::string& selector) {
    for (const char* tail : {".vertexCount", ".triangleCount"}) {
        std::string t = tail;
        // The size test demands some text before the tail, so a bare ".vertexCount" is not taken.
        if (selector.size() <= t.size() || selector.compare(selector.size() - t.size(), t.size(), t) != 0) continue;
        std::string head = selector.substr(0, selector.size() - t.size());
        std::string owner;
        // "Car.mesh.vertexCount" loses its tail to give "Car.mesh", then its field to give the
        // owner "Car".
        for (const char* field : {".mesh", ".sharedMesh"}) {
            std::string f = field;
            if (head.size() > f.size() && head.compare(head.size() - f.size(), f.size(), f) == 0)
                owner = head.substr(0, head.size() - f.size());
        }
        // Without a mesh field before the tail this is no mesh selector, so a field that happens
        // to be called vertexCount is left to the caller.
        if (owner.empty()) return std::nullopt;
        Cursor c = Resolve(owner);
        // Passes on Resolve's own explanation of why the owner was not found.
        if (c.kind == Cursor::Kind::None) return c;
        // A component leads to its game object, so naming any component beside the MeshFilter
        // works. Other kinds of cursor give null and end in the "no MeshFilter" problem.
        GameObject* go = c.kind == Cursor::Kind::GameObject  ? static_cast<GameObject*>(c.object)
                         : c.kind == Cursor::Kind::Component ? static_cast<Component*>(c.object)->gameObject()
                                                             : nullptr;
        auto* filter = go ? go->GetComponent<MeshFilter>() : nullptr;
        if (!filter) return Problem(owner + " has no MeshFilter");
        if (!filter->sharedMesh) return Problem(owner + " has no mesh");
        const Mesh& m = *filter->sharedMesh;
        // The triangle list holds three indexes per triangle, so 36 entries count as 12.
        return Value(t == ".vertexCount" ? m.vertexCount() : static_cast<int>(m.triangles().size() / 3));
    }
    return std::nullopt;
}

}  // namespace

// "Analytics" and "Notifications" are cut without their following '.' or '[', because Entry needs
// that character; the other prefixes are cut whole. Case matters: "prefs.has." asks about a key,
// "Prefs." about the store. Once a prefix matches, a bad remainder gives a problem, not nullopt.
std::optional<Cursor> ResolveService(const std::string& s) {
    if (StartsWith(s, "Mixer.")) return MixerGroup(s.substr(6));
    if (StartsWith(s, "Analytics.") || StartsWith(s, "Analytics[")) return AnalyticsEvents(s.substr(9));
    if (StartsWith(s, "Notifications.") || StartsWith(s, "Notifications[")) return ScheduledNotifications(s.substr(13));
    if (StartsWith(s, "prefs.has.")) return Value(Prefs::HasKey(s.substr(10)));
    if (StartsWith(s, "Prefs.")) return StoreSaves(s.substr(6));
    return MeshCount(s);
}

}  // namespace roadhold
