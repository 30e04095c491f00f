#include "platform/services/FilePrefsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/ContentPath.h"

namespace platform {
namespace {

using nlohmann::json;

// Reads errno, so it must run before another call that can change it.
std::string ErrnoText() { return std::strerror(errno); }

// Owns a file descriptor for the length of one operation.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes early so that the caller learns of a failed close, which the destructor ignores. fd_
    // is cleared first, so the destructor does not close the same number again.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string TooLarge() {
    return "larger than " + std::to_string(FilePrefsStore::kMaxFileBytes >> 10) + " KiB, far more than any progress";
}

// Why the open file is not one to read whole, empty if it is.
std::string NotReadable(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return ErrnoText();
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (static_cast<unsigned long long>(st.st_size) > FilePrefsStore::kMaxFileBytes) return TooLarge();
    return {};
}

// Reads the whole file; returns the error text, empty on success. `missing` tells a fresh start.
std::string ReadAll(const std::string& path, std::string& text, bool& missing) {
    missing = false;
    // Non-blocking: a named pipe in the file's place must not hold the start up.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        missing = errno == ENOENT || errno == ENOTDIR;
        return ErrnoText();
    }
    if (std::string problem = NotReadable(fd.get()); !problem.empty()) return problem;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return {};
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoText();
        if (text.size() + static_cast<size_t>(n) > FilePrefsStore::kMaxFileBytes) return TooLarge();
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Drops the library's leading tag, so "[json.exception.type_error.316] invalid UTF-8" becomes
// "invalid UTF-8". Text without that prefix is returned unchanged.
std::string WithoutExceptionTag(const char* what) {
    std::string s(what);
    size_t end = s.rfind("] ");
    return s.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? s.substr(end + 2) : s;
}

// Accepts integers only: 5 passes, while 5.0 is held as a floating-point number and is rejected.
// `out` is written only on success.
std::string CheckedValue(const std::string& key, const json& v, std::int32_t& out) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Only a plain number is quoted: an array or object may be arbitrarily large.
    if (!v.is_number_integer())
        return "key \"" + key + "\" holds " + (v.is_primitive() ? v.dump() : std::string("an ") + v.type_name()) +
               ", not a whole number";
    // The parser holds non-negative integers as unsigned, so each kind is compared in its own
    // type: 3000000000 fails the first test and -3000000000 the second. Reading
    // 18446744073709551615 as a signed 64-bit value would give -1, which would wrongly pass.
    bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                          : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
    if (!inRange) return "key \"" + key + "\" holds " + v.dump() + ", outside the 32-bit range";
    out = static_cast<std::int32_t>(v.get<std::int64_t>());
    return {};
}

std::string Parse(const std::string& text, PrefsValues& values) {
    json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) return error;
    if (!doc.is_object()) return std::string("the top level is a ") + doc.type_name() + ", not an object";
    for (const auto& [key, v] : doc.items()) {
        std::string problem = CheckedValue(key, v, values[key]);
        if (!problem.empty()) return problem;
    }
    return {};
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

// A name beside `path` that is not taken yet, so an earlier broken file is never replaced.
std::string AsideName(const std::string& path, const char* tag = ".broken-") {
    std::string base = path + tag + UtcStamp();
    std::string name = base;
    struct stat st;
    for (int i = 2; ::lstat(name.c_str(), &st) == 0; ++i) name = base + "-" + std::to_string(i);
    return name;
}

bool SyncFolder(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// Writes `text` to a new file at `path` and flushes it to the disk; returns the error, or empty.
std::string WriteSynced(const std::string& path, const std::string& text) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return "cannot create " + path + ": " + ErrnoText();
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "cannot write " + path + ": " + ErrnoText();
        // write() may take only part of the text; the loop then goes on from the first byte not
        // yet written.
        done += static_cast<size_t>(n);
    }
    // The flush must come before the caller's rename: otherwise a crash could leave the final name
    // on a file whose contents never reached the disk.
    if (::fsync(fd.get()) != 0) return "cannot flush " + path + ": " + ErrnoText();
    if (!fd.Close()) return "cannot close " + path + ": " + ErrnoText();
    return {};
}

std::string ToText(const PrefsValues& values, std::string& text) {
    json doc = json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    // dump() throws when a key is not valid UTF-8. Save() calls this before it touches the disk,
    // so such a failure leaves the old file alone.
    try {
        text = doc.dump(2) + "\n";
    } catch (const json::exception& e) {
        return WithoutExceptionTag(e.what());
    }
    return {};
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::string folder, KeyFilter gameKey)
    : folder_(std::move(folder)), path_(folder_ + "/" + kFileName), gameKey_(std::move(gameKey)) {}

FilePrefsStore::~FilePrefsStore() {
    // Closing the descriptor releases the flock taken through it.
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string FilePrefsStore::Lock(bool& inUse) {
    inUse = false;
#ifdef __EMSCRIPTEN__
    // In the browser the page holds a lock on the store for its tab before the game starts.
    return {};
#endif
    // A flock belongs to the open file description, so opening and locking the folder again would
    // conflict with the lock this store already holds.
    if (lockFd_ >= 0) return {};
    int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : "cannot open " + folder_ + ": " + ErrnoText();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK. An empty `why` marks
        // that case, and other error text is taken here, before close() can change errno.
        std::string why = errno == EWOULDBLOCK ? std::string() : ErrnoText();
        ::close(fd);
        inUse = why.empty();
        return inUse ? "the saved progress in " + folder_ +
                           " is in use by another copy of the game; close it first, or give this one its own --data-dir"
                     : "cannot lock " + folder_ + ": " + why;
    }
    lockFd_ = fd;
    RemoveLeftoverTemporaries();
    return {};
}

// A copy that died during a save leaves its temporary file; only the lock holder may clear them.
void FilePrefsStore::RemoveLeftoverTemporaries() {
    std::error_code ec;
    const std::string prefix = std::string(kFileName) + ".tmp-";
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        std::string name = entry.path().filename();
        // Matches names that start with the prefix, so prefs.json itself and the copies set aside
        // as .broken- stay.
        if (name.rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

PrefsLoad FilePrefsStore::Load() {
    refuseSaves_.clear();
    bool inUse = false;
    if (std::string problem = Lock(inUse); !problem.empty()) {
        PrefsLoad result;
        result.problem = problem;
        result.inUse = inUse;
        refuseSaves_ = "not saving progress: " + problem;
        return result;
    }
    std::string text;
    bool missing = false;
    std::string problem = ReadAll(path_, text, missing);
    if (missing) return {};
    PrefsLoad result;
    if (problem.empty()) problem = Parse(text, result.values);
    if (problem.empty()) {
        result.problem = SetAsideOtherKeys(result.values);
        return result;
    }

    result.values.clear();
    std::string aside = AsideName(path_);
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        std::string why = ErrnoText();
        result.problem = "saved progress " + path_ + " is unreadable (" + problem + ") and could not be moved to " +
                         aside + " (" + why +
                         "); starting with fresh progress that will not be saved, so the file stays as it is";
        refuseSaves_ = "not saving progress: " + path_ + " is unreadable and could not be moved aside";
        return result;
    }
    SyncFolder(folder_);
    result.problem = "saved progress " + path_ + " is unreadable (" + problem + "); kept it as " + aside +
                     " and started with fresh progress";
    return result;
}

// Keeps the game's keys and the first kMaxOtherKeys others; with more, the whole file is kept
// under another name first and the trimmed values replace it at once, so a kill right after
// still finds the progress. Returns the message, empty when nothing was set aside.
std::string FilePrefsStore::SetAsideOtherKeys(PrefsValues& values) {
    if (!gameKey_) return {};
    size_t others = 0;
    for (const auto& entry : values)
        if (!gameKey_(entry.first)) ++others;
    if (others <= kMaxOtherKeys) return {};
    PrefsValues kept;
    size_t keptOthers = 0;
    for (const auto& [key, value] : values)
        if (gameKey_(key) || keptOthers++ < kMaxOtherKeys) kept.emplace(key, value);
    std::string aside = AsideName(path_, ".keys-");
    if (::link(path_.c_str(), aside.c_str()) != 0)
        return "saved progress " + path_ + " holds " + std::to_string(others) +
               " keys the game does not use and could not be copied to " + aside + " (" + ErrnoText() +
               "); all are kept";
    values = std::move(kept);
    std::string problem = Save(values);
    if (!problem.empty()) return problem;
    return "saved progress " + path_ + " holds " + std::to_string(others) +
           " keys the game does not use; kept the file as " + aside + " and went on with the game's keys and " +
           std::to_string(kMaxOtherKeys) + " others";
}

std::string FilePrefsStore::Save(const PrefsValues& values) {
    if (!refuseSaves_.empty()) return refuseSaves_;
    std::string text;
    std::string problem = ToText(values, text);
    if (!problem.empty()) return "cannot save progress to " + path_ + ": " + problem;

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return "cannot save progress: cannot create the folder " + folder_ + ": " + ec.message();
    bool inUse = false;
    // Locking has to follow create_directories: for a folder that does not exist, Lock() reports
    // no problem but takes no lock.
    if (problem = Lock(inUse); !problem.empty()) return "cannot save progress: " + problem;
    // A name of its own per save: a temporary file is never shared with another writer.
    std::string temporary = path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++saveCount_);
    problem = WriteSynced(temporary, text);
    if (problem.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0)
        problem = "cannot rename " + temporary + " to " + path_ + ": " + ErrnoText();
    // Up to here the previous prefs.json is untouched, so a failed attempt only has to remove its
    // own temporary.
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return "cannot save progress: " + problem;
    }
    // The rename itself is durable only once the folder's entry is on the disk.
    if (!SyncFolder(folder_)) return "cannot save progress: cannot flush the folder " + folder_ + ": " + ErrnoText();
    return {};
}

}  // namespace platform
