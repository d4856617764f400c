/*
 * Turns each report into an operation name with text arguments and passes it to Record, which
 * stores it in one process-wide list and logs it. A single mutex guards that list for Record,
 * Calls and Clear.
 */
#include "services/UmengAnalytics.h"

#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace {

// The mutex and the list are local statics, built on first use, so a report made during static
// initialisation still finds them ready.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::vector<UmengAnalytics::Call>& Reports() {
    static std::vector<UmengAnalytics::Call> calls;
    return calls;
}

// An absent value becomes "<null>", while an empty string stays empty, so the two remain distinct
// in the record.
std::string OrNull(const std::optional<std::string>& s) {
    return s ? *s : std::string("<null>");
}

} // namespace

void UmengAnalytics::Call::Reflect(engine::TypeBuilder<Call>& t) {
    t.Field("operation", &Call::operation);
    t.Field("arguments", &Call::arguments);
}

void UmengAnalytics::Record(std::string operation, std::vector<std::string> arguments) {
    // The log line is built before the strings are moved into the list, as they cannot be relied
    // on afterwards. Logging waits until the lock is released, so a slow log does not hold up
    // other threads.
    std::string line = "UMeng: " + operation;
    for (const std::string& a : arguments)
        line += " " + a;
    {
        std::lock_guard lock(Mutex());
        Reports().push_back({std::move(operation), std::move(arguments)});
    }
    engine::Log::Info(line);
}

void UmengAnalytics::Start(const std::optional<std::string>& appKey,
                           const std::optional<std::string>& channel) {
    // The key is a secret: only whether one was given goes to the log and the record.
    Record("Start", {appKey ? std::string("<key>") : OrNull(appKey), OrNull(channel)});
}

void UmengAnalytics::StartLevel(const std::string& levelId) {
    Record("StartLevel", {levelId});
}

void UmengAnalytics::FinishLevel(const std::string& levelId) {
    Record("FinishLevel", {levelId});
}

void UmengAnalytics::FailLevel(const std::string& levelId) {
    Record("FailLevel", {levelId});
}

void UmengAnalytics::PageBegin(const std::string& page) {
    Record("PageBegin", {page});
}

void UmengAnalytics::PageEnd(const std::string& page) {
    Record("PageEnd", {page});
}

void UmengAnalytics::SetUserLevel(int level) {
    Record("SetUserLevel", {std::to_string(level)});
}

void UmengAnalytics::Event(const std::string& eventId) {
    Record("Event", {eventId});
}

void UmengAnalytics::Event(const std::string& eventId, const std::string& label) {
    Record("Event", {eventId, label});
}

void UmengAnalytics::Event(const std::string& eventId, const std::map<std::string, std::string>& attributes) {
    std::vector<std::string> args{eventId};
    // The map yields its keys in order, so event "buy" with b=2 and a=1 is recorded as "buy",
    // "a=1", "b=2".
    for (const auto& [key, value] : attributes)
        args.push_back(key + "=" + value);
    Record("Event", std::move(args));
}

std::vector<UmengAnalytics::Call> UmengAnalytics::Calls() {
    std::lock_guard lock(Mutex());
    // Returns a copy made while the lock is held, so the caller can read it while other threads go
    // on reporting.
    return Reports();
}

void UmengAnalytics::Clear() {
    std::lock_guard lock(Mutex());
    Reports().clear();
}
