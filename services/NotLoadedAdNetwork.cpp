/*
 * Turns each show request into one log line naming the network; the reward callback is never run.
 */
#include "services/NotLoadedAdNetwork.h"

#include <string>

#include "engine/core/Log.h"

void NotLoadedAdNetwork::ShowRewardVideo(RewardCallback) {
    engine::Log::Info("reward video not loaded: " + std::string(engine::EnumName(m_type)));
}

void NotLoadedAdNetwork::ShowInterAd() {
    engine::Log::Info("inter ad not loaded: " + std::string(engine::EnumName(m_type)));
}
