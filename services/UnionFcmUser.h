#pragma once
// The anti-addiction SDK's user, copied out of its Android-side user object.
#include <string>

#include "engine/platform/JavaObject.h"

class UnionFcmUser {
public:
    UnionFcmUser() = default;
    /// Reads "getUserId", "getNick", "getType" and "getAccessToken" of `user` (empty texts
    /// for a null user).
    explicit UnionFcmUser(const engine::JavaObject& user);

    const std::string& getUserId() const { return userId; }
    const std::string& getNick() const { return nick; }
    const std::string& getType() const { return type; }
    const std::string& getAccessToken() const { return accessToken; }

private:
    std::string userId;
    std::string nick;
    std::string type;
    std::string accessToken;
};
