#pragma once
// What the mediation manager asks of one advertising network. A network wrapper registers
// itself for its EADType with AdNetworks; a kind without a wrapper answers "not loaded".
// All calls are made on the main thread; a wrapper whose plugin answers on other threads
// hands the answers over through the engine's main-thread queue.
#include <functional>

class IAdNetwork {
public:
    using RewardCallback = std::function<void()>;

    virtual ~IAdNetwork() = default;

    /// A rewarded video is loaded and can be shown now.
    virtual bool IsRewardVideoLoaded() const = 0;
    /// Shows the loaded rewarded video; `onReward` runs (on the main thread) once the player
    /// has earned the reward, never when the video was skipped or failed.
    virtual void ShowRewardVideo(RewardCallback onReward) = 0;
    /// An interstitial is loaded and can be shown now.
    virtual bool IsInterAdLoaded() const = 0;
    virtual void ShowInterAd() = 0;
};
