#pragma once
// The answer for a network that has no wrapper in this build: nothing is ever loaded, and a
// show request only says so in the log.
#include <string>

#include "services/EADType.h"
#include "services/IAdNetwork.h"

class NotLoadedAdNetwork : public IAdNetwork {
public:
    explicit NotLoadedAdNetwork(EADType type)
        : m_type(type) {}

    bool IsRewardVideoLoaded() const override { return false; }
    /// Logs "reward video not loaded: <network>"; `onReward` is dropped.
    void ShowRewardVideo(RewardCallback onReward) override;
    bool IsInterAdLoaded() const override { return false; }
    /// Logs "inter ad not loaded: <network>".
    void ShowInterAd() override;

    EADType type() const { return m_type; }

private:
    EADType m_type;
};
