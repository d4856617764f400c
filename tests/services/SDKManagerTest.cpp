// SDKManager: the consent rule per channel and after acceptance, the answers to the dialog,
// the order in which InitSdk creates the services, the two rotations and what a request asks
// of the network the rotation picks, and the settings asset loaded once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/ResourceCache.h"
#include "foundation/UConst.h"
#include "services/AdNetworks.h"
#include "services/AdmobSDK.h"
#include "services/EngineAdsSDK.h"
#include "services/PavoFcm.h"
#include "services/SDKData.h"
#include "services/UmengSDK.h"
#include "tests/support/ConsentSetUp.h"

namespace {

using testsupport::ConsentTest;

// Asks for the key, not its value, so a stored 0 counts as stored. The refusal tests use it to
// show that refusing writes nothing at all, not even a 0.
bool Stored() {
    return engine::Prefs::HasKey(UConst::Key_Show_Privacy);
}

class SDKManagerTest : public ConsentTest {
protected:
    // With every switch on, the list of services InitSdk creates depends on the title alone.
    void SetAllSwitches() {
        manager->TopOn = manager->pavoFcm = manager->Admob = manager->EngineAds = true;
        manager->Gad = manager->Umeng = manager->TT = true;
    }
};

TEST_F(SDKManagerTest, TheConsentRuleDecidesBetweenTheDialogAndStartingAtOnce) {
    struct Case {
        const char* what;
        EChannelType channel;
        EGameType title;
        int stored; // 0: nothing stored
        bool withDialog;
        bool dialogShown;
    };
    // The first five rows start the services at once, the last five ask first. GlassCastle is let
    // through on Pavo but not on TapTap, so title and channel count together. With no dialog to
    // show, the services start even though no consent is stored.
    const Case cases[] = {
        {"Google Play", EChannelType::GooglePlay, EGameType::Stonedelver, 0, true, false},
        {"TapIO", EChannelType::TapIO, EGameType::Stonedelver, 0, true, false},
        {"title 17 on Pavo", EChannelType::Pavo, EGameType::GlassCastle, 0, true, false},
        {"consent stored", EChannelType::Pavo, EGameType::Stonedelver, 1, true, false},
        {"no dialog", EChannelType::Pavo, EGameType::Stonedelver, 0, false, false},
        {"Pavo, fresh", EChannelType::Pavo, EGameType::Stonedelver, 0, true, true},
        {"title 17 elsewhere", EChannelType::TapTap, EGameType::GlassCastle, 0, true, true},
        {"AppleStore", EChannelType::AppleStore, EGameType::Stonedelver, 0, true, true},
        {"None", EChannelType::None, EGameType::Stonedelver, 0, true, true},
        {"a stored 0 is no consent", EChannelType::CoolApk, EGameType::Stonedelver, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives the objects destroyed at the end of each round, so consent from one
        // row would otherwise decide the next.
        engine::Prefs::DeleteAll();
        if (c.stored > 0) engine::Prefs::SetInt(UConst::Key_Show_Privacy, c.stored);
        // A negative entry in the table stands for a key that is present with the value 0; an
        // entry of 0 leaves no key at all.
        if (c.stored < 0) engine::Prefs::SetInt(UConst::Key_Show_Privacy, 0);
        MakeMain(c.channel, c.title);
        PrivacyUI* withDialog = c.withDialog ? MakeDialog() : nullptr;
        MakeManager(withDialog);
        // One switch is enough: the UMengSDK object shows whether InitSDKManager went on to create
        // services or stopped at the dialog.
        manager->Umeng = true;

        manager->InitSDKManager();

        EXPECT_EQ(DialogShown(), c.dialogShown);
        EXPECT_EQ(Services(),
                  c.dialogShown ? std::vector<std::string>{} : std::vector<std::string>{"UMengSDK"});
        // No row stores -7, so reading it back means the key is absent. The rule must only read
        // the store: a stored 1 stays 1, a stored 0 stays 0, and an absent key stays absent even
        // when the services start.
        EXPECT_EQ(engine::Prefs::GetInt(UConst::Key_Show_Privacy, -7), c.stored > 0   ? c.stored
                                                                       : c.stored < 0 ? 0
                                                                                      : -7);
        if (c.dialogShown) {
            EXPECT_EQ(dialog->okText->text, "同意");
            EXPECT_EQ(dialog->cancelText->text, "拒绝");
        }
        // Destroys the dialog's parent, and the dialog with it. The frame stepped below lets the
        // destruction finish before the next row builds its own objects.
        if (dialog) engine::Destroy(dialog->transform()->parent()->gameObject());
        engine::Destroy(manager->gameObject());
        engine::Destroy(Main::Instance()->gameObject());
        engine.StepFrames(1);
        // A row without a dialog does not call MakeDialog, so a pointer left over from the row
        // before would be destroyed a second time.
        dialog = nullptr;
    }
}

TEST_F(SDKManagerTest, AcceptingStoresConsentStartsTheServicesAndTheNextStartAsksNoMore) {
    MakeMain(EChannelType::Pavo);
    MakeDialog();
    MakeManager(dialog);
    manager->Umeng = manager->Gad = true;
    manager->InitSDKManager();
    ASSERT_TRUE(DialogShown());
    EXPECT_TRUE(Services().empty());

    TapObject(*dialog->okButton->gameObject());

    EXPECT_EQ(engine::Prefs::GetInt(UConst::Key_Show_Privacy, 0), 1);
    // GdtSDK comes before UMengSDK whatever the order in which the switches were set; InitSdk
    // follows its own table.
    EXPECT_EQ(Services(), (std::vector<std::string>{"GdtSDK", "UMengSDK"}));
    EXPECT_FALSE(DialogShown());

    // The next start: a new dialog and manager over the same store.
    engine::Destroy(dialog->transform()->parent()->gameObject());
    engine::Destroy(manager->gameObject());
    engine.StepFrames(1);
    MakeDialog();
    MakeManager(dialog);
    // Switches belong to the manager, not to the store. Only Umeng is set on the new one, so
    // GdtSDK does not come back below.
    manager->Umeng = true;
    manager->InitSDKManager();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(Services(), (std::vector<std::string>{"UMengSDK"}));
}

TEST_F(SDKManagerTest, RefusingOnTheDesktopLeavesTheDialogOpenAndStartsNothing) {
    MakeMain(EChannelType::Pavo);
    MakeDialog();
    MakeManager(dialog);
    manager->Umeng = true;
    manager->InitSDKManager();
    TapObject(*dialog->cancelButton->gameObject());
    // The second tap shows that a refusal leaves the dialog working and that repeating it changes
    // nothing.
    TapObject(*dialog->cancelButton->gameObject());
    EXPECT_TRUE(DialogShown());
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_FALSE(Stored());
    EXPECT_TRUE(Services().empty());

    // Changing one's mind is still possible.
    TapObject(*dialog->okButton->gameObject());
    EXPECT_EQ(engine::Prefs::GetInt(UConst::Key_Show_Privacy, 0), 1);
    EXPECT_EQ(Services(), (std::vector<std::string>{"UMengSDK"}));
}

class AndroidSDKManagerTest : public ConsentTest {
protected:
    // The platform has to go through the base constructor, since the base sets up the engine with
    // it. The tests above run on the default, where a refusal does not quit.
    AndroidSDKManagerTest()
        : ConsentTest({.platform = engine::RuntimePlatform::Android}) {}
};

TEST_F(AndroidSDKManagerTest, RefusingOnAndroidQuitsAndStoresNothing) {
    MakeMain(EChannelType::Pavo);
    MakeDialog();
    MakeManager(dialog);
    manager->Umeng = true;
    manager->InitSDKManager();
    ASSERT_TRUE(DialogShown());
    TapObject(*dialog->cancelButton->gameObject());
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_FALSE(Stored());
    EXPECT_TRUE(Services().empty());
}

TEST_F(SDKManagerTest, InitSdkCreatesTheServicesInTheTablesOrder) {
    struct Case {
        EGameType title;
        std::vector<std::string> services;
    };
    // The order is the same for each title. PavoFcm is the one difference: its switch is on in
    // every row, yet only Stonedelver gets the service, in second place after TopOnSDK.
    const Case cases[] = {
        {EGameType::JadeRanger, {"TopOnSDK", "AdmobSDK", "EngineAdsSDK", "GdtSDK", "UMengSDK", "TTSDK"}},
        {EGameType::GlassCastle, {"TopOnSDK", "AdmobSDK", "EngineAdsSDK", "GdtSDK", "UMengSDK", "TTSDK"}},
        {EGameType::Stonedelver,
         {"TopOnSDK", "PavoFcm", "AdmobSDK", "EngineAdsSDK", "GdtSDK", "UMengSDK", "TTSDK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.title));
        MakeMain(EChannelType::GooglePlay, c.title);
        MakeManager(nullptr);
        SetAllSwitches();
        // Called directly, so the consent rule plays no part and the manager needs no dialog.
        manager->InitSdk();
        EXPECT_EQ(Services(), c.services);
        // The named components; the Tencent, TopOn and ByteDance objects are bare.
        auto child = [&](const char* name) { return manager->transform()->Find(name)->gameObject(); };
        EXPECT_NE(child("AdmobSDK")->GetComponent<AdmobSDK>(), nullptr);
        EXPECT_NE(child("EngineAdsSDK")->GetComponent<EngineAdsSDK>(), nullptr);
        EXPECT_NE(child("UMengSDK")->GetComponent<UmengSDK>(), nullptr);
        // A bare object holds a single component, the one it is created with, so a size of 1 means
        // that no wrapper was added.
        for (const char* bare : {"GdtSDK", "TopOnSDK", "TTSDK"})
            EXPECT_EQ(child(bare)->components().size(), 1u) << bare;
        // The other titles have no such child, and the lookup goes through the result of Find
        // without a check.
        if (c.title == EGameType::Stonedelver) {
            EXPECT_NE(child("PavoFcm")->GetComponent<PavoFcm>(), nullptr);
        }
        engine::Destroy(manager->gameObject());
        // The title is given to Main, so each row needs a new Main as well as a new manager.
        engine::Destroy(Main::Instance()->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(SDKManagerTest, AdmobLogsWhetherItIsTheTestSetUp) {
    MakeMain(EChannelType::GooglePlay);
    for (bool test : {false, true}) {
        // A capture per round starts the counts at zero; one shared by both rounds would hold both
        // texts by the second.
        engine::LogCapture log;
        MakeManager(nullptr);
        manager->Admob = true;
        manager->AdmobTest = test;
        manager->InitSdk();
        EXPECT_EQ(log.Count(test ? "admobtestTrue" : "admobtestFalse"), 1u);
        EXPECT_EQ(log.Count(test ? "admobtestFalse" : "admobtestTrue"), 0u);
        EXPECT_EQ(Services(), (std::vector<std::string>{"AdmobSDK"}));
    }
}

TEST_F(SDKManagerTest, WithoutSwitchesInitSdkCreatesAndLogsNothing) {
    MakeMain(EChannelType::GooglePlay);
    MakeManager(nullptr);
    // Taken once Main and the manager exist, so any difference comes from InitSdk. The log capture
    // starts here for the same reason.
    const size_t objects = engine.SceneObjects().size();
    engine::LogCapture log;
    manager->InitSdk();
    EXPECT_TRUE(Services().empty());
    EXPECT_EQ(engine.SceneObjects().size(), objects);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SDKManagerTest, TheRewardedVideoRotationWrapsOnTheCallAfterTheEnd) {
    MakeManager(nullptr);
    manager->rewardVideoQueue = {EADType::Gad, EADType::TT, EADType::Admob};
    // The index names the next entry and may rest one past the end. It goes 0, 1, 2, 3 over the
    // three entries; the fourth call finds 3, starts again at 0, returns Gad and leaves 1.
    const struct {
        EADType got;
        int indexAfter;
    } steps[] = {{EADType::Gad, 1}, {EADType::TT, 2}, {EADType::Admob, 3}, {EADType::Gad, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(manager->GetNextRewardVideoType(), s.got);
        EXPECT_EQ(manager->CurRewardVideoIndex(), s.indexAfter);
    }
}

TEST_F(SDKManagerTest, AskingWhetherAVideoIsReadyDoesNotMoveTheRotation) {
    MakeManager(nullptr);
    manager->rewardVideoQueue = {EADType::Gad};
    // The test registers no network, so true means only that the queue has an entry to ask, not
    // that a video is loaded.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(manager->IsRewardVideoReady());
    EXPECT_EQ(manager->CurRewardVideoIndex(), 0);
    // The index is still 0 after all the questions, so the first entry of the new queue comes up.
    manager->rewardVideoQueue = {EADType::TT, EADType::Gad};
    EXPECT_TRUE(manager->IsRewardVideoReady());
    EXPECT_EQ(manager->GetNextRewardVideoType(), EADType::TT);
}

TEST_F(SDKManagerTest, TheTwoRotationsAreIndependent) {
    MakeManager(nullptr);
    manager->rewardVideoQueue = {EADType::Gad, EADType::TT};
    manager->interQueue = {EADType::Admob, EADType::TopOn, EADType::EngineAds};
    // A request moves the rotation even when nothing can be shown. Three requests on a queue of
    // two take the index to 1, to 2, and past the wrap back to 1.
    manager->ShowRewardVideo([] {});
    manager->ShowRewardVideo([] {});
    manager->ShowRewardVideo([] {});
    EXPECT_EQ(manager->CurInterIndex(), 0);
    // This call takes the interstitial index from 0 to 1 and ShowInterAd takes it to 2, while the
    // rewarded index stays at 1, which is TT.
    EXPECT_EQ(manager->GetNextInterType(), EADType::Admob);
    manager->ShowInterAd();
    EXPECT_EQ(manager->CurInterIndex(), 2);
    EXPECT_EQ(manager->CurRewardVideoIndex(), 1);
    EXPECT_EQ(manager->GetNextRewardVideoType(), EADType::TT);
}

TEST_F(SDKManagerTest, AnEmptyQueueGivesNoNetworkAndSaysSo) {
    MakeManager(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(manager->GetNextRewardVideoType(), EADType::None);
    EXPECT_EQ(manager->GetNextInterType(), EADType::None);
    EXPECT_FALSE(manager->IsRewardVideoReady());
    int rewards = 0;
    manager->ShowRewardVideo([&] { ++rewards; });
    manager->ShowInterAd();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(manager->CurRewardVideoIndex(), 0);
    EXPECT_EQ(manager->CurInterIndex(), 0);
    // Two each: one from asking for the next type and one from the request to show.
    // IsRewardVideoReady also met the empty queue but logs nothing, so polling it does not fill
    // the log.
    EXPECT_EQ(log.Count("rewardVideoQueue is empty"), 2u);
    EXPECT_EQ(log.Count("interQueue is empty"), 2u);
}

/// A network that records what it is asked and has a video and an interstitial loaded.
class RecordingNetwork : public IAdNetwork {
public:
    bool IsRewardVideoLoaded() const override { return loaded; }
    void ShowRewardVideo(RewardCallback onReward) override {
        asked.push_back("ShowRewardVideo");
        // Kept, not run: the test decides when the reward arrives, even after the manager is gone.
        reward = std::move(onReward);
    }
    bool IsInterAdLoaded() const override { return loaded; }
    void ShowInterAd() override { asked.push_back("ShowInterAd"); }

    // One flag answers for both kinds of ad, so clearing it leaves the network with nothing to
    // show.
    bool loaded = true;
    std::vector<std::string> asked;
    RewardCallback reward;
};

TEST_F(SDKManagerTest, WithoutAWrapperNothingIsShownAndTheLastCallbackIsKept) {
    MakeManager(nullptr);
    manager->rewardVideoQueue = {EADType::Gad};
    // The premise of the test: the rotation picks Gad each time, and there is no wrapper to hand
    // the request to.
    ASSERT_FALSE(AdNetworks::IsRegistered(EADType::Gad));
    std::vector<int> ran;
    engine::LogCapture log;
    for (int i = 1; i <= 3; ++i)
        manager->ShowRewardVideo([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(log.Count("reward video not loaded: Gad"), 3u);
    // The manager stores the callback although no video was shown, and each request replaces the
    // one before. Of the callbacks 1, 2 and 3 only the last is left to run.
    ASSERT_TRUE(manager->StoredRewardVideoCallBack());
    manager->StoredRewardVideoCallBack()();
    EXPECT_EQ(ran, (std::vector<int>{3}));
}

TEST_F(SDKManagerTest, ARequestGoesToTheNetworkTheRotationPicksWhenItHasAnAdLoaded) {
    MakeManager(nullptr);
    RecordingNetwork tt;
    // The registry is given the address of a local, so the Remove at the end has to take it out
    // before the object goes out of scope.
    AdNetworks::Set(EADType::TT, &tt);
    // Rewarded requests alternate between Gad and TT, so they come in pairs below and the second
    // of each pair reaches `tt`. The interstitial queue holds TT alone and needs no such step.
    manager->rewardVideoQueue = {EADType::Gad, EADType::TT};
    manager->interQueue = {EADType::TT};
    int rewards = 0;
    manager->ShowRewardVideo([&] { rewards += 1; }); // Gad: no wrapper
    EXPECT_TRUE(tt.asked.empty());
    manager->ShowRewardVideo([&] { rewards += 10; }); // TT
    manager->ShowInterAd();
    EXPECT_EQ(tt.asked, (std::vector<std::string>{"ShowRewardVideo", "ShowInterAd"}));
    // Calling an empty callback would throw, so the test stops here if none was handed over.
    ASSERT_TRUE(tt.reward);
    tt.reward();
    // The amounts tell the callbacks apart: 10 is the TT request alone, while 11 would mean that
    // the earlier Gad request was paid as well.
    EXPECT_EQ(rewards, 10);

    tt.loaded = false;
    tt.asked.clear();
    manager->ShowRewardVideo([] {}); // Gad
    manager->ShowRewardVideo([] {}); // TT, nothing loaded
    manager->ShowInterAd();
    // The rotation did pick TT for both kinds, but a network with nothing loaded is not asked to
    // show.
    EXPECT_TRUE(tt.asked.empty());

    // A reward arriving after the manager went is dropped.
    tt.loaded = true;
    manager->ShowRewardVideo([&] { rewards += 100; }); // Gad
    manager->ShowRewardVideo([&] { rewards += 100; }); // TT
    engine::Destroy(manager->gameObject());
    engine.StepFrames(1);
    // The network still holds the callback after the manager is destroyed. Running it must neither
    // reach into the dead manager nor pay out, so the total stays 10 and does not become 110.
    tt.reward();
    EXPECT_EQ(rewards, 10);
    AdNetworks::Remove(EADType::TT, &tt);
    EXPECT_FALSE(AdNetworks::IsRegistered(EADType::TT));
}

TEST_F(SDKManagerTest, TheSettingsAssetIsTheBuildsAndItsReadersGetItsIds) {
    MakeMain(EChannelType::GooglePlay);
    MakeManager(nullptr);
    const SDKData* data = manager->SdkData();
    ASSERT_NE(data, nullptr);
    // The second read gives the same object, so its readers can compare or share the pointer.
    EXPECT_EQ(manager->SdkData(), data);
    EXPECT_FALSE(data->engineAdsAndroidGameId.empty());
    manager->EngineAds = true;
    manager->InitSdk();
    engine.StepFrames(1);
    auto* ads = manager->transform()->Find("EngineAdsSDK")->gameObject()->GetComponent<EngineAdsSDK>();
    EXPECT_EQ(ads->GetAndroidGameId(), data->engineAdsAndroidGameId);
    EXPECT_EQ(ads->GetIOSGameId(), data->engineAdsIOSGameId);
}

/// A resources folder of the test's own, made before the engine that reads it.
struct OwnResources {
    testsupport::TempDataDir resources{"sdkdata-res"};
};

// Bases are constructed in the order listed, so the folder exists before ConsentTest is given its
// path, and it is removed only after the engine is gone. As a member of this class, or as the
// second base, it would come too late.
class SDKDataLoadTest : protected OwnResources, public ConsentTest {
protected:
    SDKDataLoadTest()
        : ConsentTest({.resourceDir = resources.path}) {}
    /// Loads "SDKData" through a loader that counts its calls and fails when `broken`.
    void CountLoads(bool broken) {
        // The loader ignores the path and never opens the file, so the "{}" the tests write only
        // has to exist for the asset to be found.
        engine.resources().RegisterLoader(typeid(SDKData), {".asset"},
                                          [this, broken](const std::filesystem::path&, std::string& error) {
                                              // Counted before the outcome is decided, so failed
                                              // attempts show up in `loads` too.
                                              ++loads;
                                              if (broken) {
                                                  error = "unreadable";
                                                  // A null asset together with an error text reports
                                                  // the failure. Both returns name the base pointer
                                                  // type because a lambda with a deduced return type
                                                  // needs them to agree.
                                                  return std::shared_ptr<engine::Asset>();
                                              }
                                              auto d = std::make_shared<SDKData>();
                                              d->engineAdsAndroidGameId = "42";
                                              return std::shared_ptr<engine::Asset>(d);
                                          });
    }
    int loads = 0;
};

TEST_F(SDKDataLoadTest, ReadingTheAssetTwiceLoadsItOnce) {
    resources.Write("SDKData.asset", "{}");
    CountLoads(false);
    MakeManager(nullptr);
    const SDKData* first = manager->SdkData();
    const SDKData* second = manager->SdkData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The value comes from the counting loader, which shows that the asset went through it and not
    // through another one.
    EXPECT_EQ(first->engineAdsAndroidGameId, "42");
    EXPECT_EQ(loads, 1);
}

TEST_F(SDKDataLoadTest, AnUnreadableAssetIsTriedOnceAndLeavesTheReadersWithoutIds) {
    resources.Write("SDKData.asset", "{}");
    CountLoads(true);
    MakeMain(EChannelType::GooglePlay);
    MakeManager(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(manager->SdkData(), nullptr);
    EXPECT_EQ(manager->SdkData(), nullptr);
    // A failed load is remembered like a good one: the second read neither calls the loader again
    // nor repeats the log line.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(log.Count("SDKData is missing"), 1u);
    manager->EngineAds = true;
    manager->InitSdk();
    engine.StepFrames(1);
    auto* ads = manager->transform()->Find("EngineAdsSDK")->gameObject()->GetComponent<EngineAdsSDK>();
    // With no settings the wrapper is still created. Its id stays empty and it logs the reason
    // instead of failing.
    EXPECT_EQ(ads->GetAndroidGameId(), "");
    EXPECT_TRUE(log.Contains("EngineAdsSDK: no SDKData"));
}

TEST_F(SDKDataLoadTest, AMissingAssetIsReportedAndNothingBreaks) {
    // No asset is written here, so the lookup itself finds nothing; the outcome is the same null
    // and single log line as for an unreadable asset.
    MakeManager(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(manager->SdkData(), nullptr);
    EXPECT_EQ(manager->SdkData(), nullptr);
    EXPECT_EQ(log.Count("SDKData is missing"), 1u);
}

} // namespace
