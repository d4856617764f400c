#pragma once
// Stand-in for the Umeng analytics service: it keeps every report it is given, in order, and
// writes each to the log as "UMeng: <operation> <arguments>". Tests and the automation driver
// (UmengSDK.analyticsCalls) read the reports back. Safe from any thread.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ReflectionFwd.h"

class UmengAnalytics {
public:
    /// One report: the service operation and its arguments as texts ("<null>" for an absent
    /// one; attributes as "key=value", sorted by key).
    struct Call {
        std::string operation;
        std::vector<std::string> arguments;

        bool operator==(const Call&) const = default;
        static void Reflect(engine::TypeBuilder<Call>& t);
    };

    /// Starts the service; an absent key or channel is taken from the native configuration.
    static void Start(const std::optional<std::string>& appKey, const std::optional<std::string>& channel);
    static void StartLevel(const std::string& levelId);
    static void FinishLevel(const std::string& levelId);
    static void FailLevel(const std::string& levelId);
    static void PageBegin(const std::string& page);
    static void PageEnd(const std::string& page);
    static void SetUserLevel(int level);
    static void Event(const std::string& eventId);
    static void Event(const std::string& eventId, const std::string& label);
    static void Event(const std::string& eventId, const std::map<std::string, std::string>& attributes);

    /// Every report since the start of the run (or the last Clear).
    static std::vector<Call> Calls();
    static void Clear();

private:
    static void Record(std::string operation, std::vector<std::string> arguments);
};
