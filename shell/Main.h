#pragma once
// The application object: lives for the whole run from the boot scene on, decides the channel,
// labels the version, sets the frame rate and the logger, starts the platform services, and
// carries the cross-promotion list and the document links.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "shell/EChannelType.h"
#include "shell/EGameType.h"
#include "shell/VomoGameData.h"

class Main : public engine::Singleton<Main> {
public:
    bool isDebug = false;
    std::string showVersion;      // gets the channel suffix when created
    std::string startShowVersion; // showVersion before the suffix
    std::string identifier;       // Android package; its class is identifier + ".App"
    int curVersion = 0;
    EGameType gameType = EGameType::None;
    EChannelType channelType = EChannelType::None;
    std::vector<VomoGameData> vomoGameDataList;
    VomoGameData curGameData;

    static constexpr int m_targetFrameRate = 30;

    void Awake() override;
    void Start() override;
    /// Gives the screen's sleep setting back to the system.
    void OnApplicationQuit() override;

    /// Decides channelType and appends its suffix to showVersion; the name the Android side
    /// reported, or "" on other platforms.
    std::string GetChannel();
    void SetCurGameType(EGameType _gameType);
    /// Counts one more entry under "EnterGameNumber_u".
    void SetEnterGameNumber();
    int EnterGameNumber() const { return enterGameNumber; }
    void AndroidNativeShare(const std::string& shareText);
    void CallPavoFcm();
    int GetPavoOri() const;
    std::string GetPavoGameId() const;

    // Documents (privacy consent and information).
    void OpenPrivacy();
    void OpenUserAgreement();
    void OpenAgeTip();

    // Cross-promotion list and store links (defined in MainVomoGame.cpp).
    VomoGameData CreateVomoGameData(const std::string& nameCN, const std::string& introduceCN,
                                    const std::string& nameEN, const std::string& introduceEN,
                                    const std::string& appleId, const std::string& androidUrl,
                                    const std::string& tapUrl, const std::string& coolApkUrl,
                                    const std::string& pavoUrl, const std::string& iconFileName,
                                    EGameType _gameType);
    void InitVomoGameData();
    /// The first record of that title, or nullptr.
    const VomoGameData* GetVomoGameData(EGameType _gameType) const;
    /// This title's record (also kept in curGameData), or nullptr.
    const VomoGameData* GetCurVomoGameData();
    /// A record of another title, drawn at random; nullptr when the list holds no other title.
    const VomoGameData* GetRandomVomoGameData() const;
    /// Opens the link the channel's rule picks; logs "data is null" for no record.
    void OpenGameOnMarket(const VomoGameData* data, bool isPavo);
    void OpenCurGameOnMarket(bool isPavo);

    static void Reflect(engine::TypeBuilder<Main>& t);

private:
    int enterGameNumber = 0;
};
