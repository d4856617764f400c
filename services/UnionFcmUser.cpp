/*
 * Copies the four user texts out of the Java object once, through its getters.
 */
#include "services/UnionFcmUser.h"

UnionFcmUser::UnionFcmUser(const engine::JavaObject& user)
    : userId(user.CallAs<std::string>("getUserId"))
    , nick(user.CallAs<std::string>("getNick"))
    , type(user.CallAs<std::string>("getType"))
    , accessToken(user.CallAs<std::string>("getAccessToken")) {}
