#pragma once
// The player's record as the game server keeps it: the prop counters and lives, the record's
// creation time, the device and the level progress. Travels as JSON text with the members below,
// in this order; read strictly (see JsonMapper).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameInfoData {
public:
    /// A record of construction values: this device, now, no props, one life, one zero per level
    /// in both arrays (this makes the level model if there is none yet).
    GameInfoData();

    /// Fills the record from the models: device, UserModel.CrateTime, the eleven counters of
    /// PlayerModel, and per level 1 = unlocked in "levelLocked", 0 = completed in "levelComplete".
    /// LastOpenTime keeps its construction value.
    void SaveData();

    const std::string& DeviceID() const { return m_DeviceID; }
    void SetDeviceID(std::string value) { m_DeviceID = std::move(value); }
    /// Local date-time text, "yyyy-MM-dd HH:mm:ss".
    const std::string& CrateTime() const { return m_CrateTime; }
    void SetCrateTime(std::string value) { m_CrateTime = std::move(value); }
    const std::string& LastOpenTime() const { return m_LastOpenTime; }
    void SetLastOpenTime(std::string value) { m_LastOpenTime = std::move(value); }

    int32_t BananaNum = 0;
    int32_t PotatoNum = 0;
    int32_t StoneNum = 0;
    int32_t BananaGetNum = 0;
    int32_t PotatoGetNum = 0;
    int32_t StoneGetNum = 0;
    int32_t BananaUseNum = 0;
    int32_t PotatoUseNum = 0;
    int32_t StoneUseNum = 0;
    int32_t UseContinue = 0;
    int32_t LifeNum = 1;
    /// Per level (index 0 is level 1): 1 unlocked, 0 locked.
    std::vector<int32_t> levelLocked;
    /// Per level: 0 completed, 1 not yet completed.
    std::vector<int32_t> levelComplete;

    /// The record's JSON text: the sixteen members in order, no blanks.
    std::string ToJson() const;
    /// A constructed record with every key of `text` assigned; throws JsonMapError for text that
    /// is not a JSON object, a key that names no member or a value of the wrong type.
    static GameInfoData FromJson(std::string_view text);

private:
    void Init();

    std::string m_DeviceID;
    std::string m_CrateTime;
    std::string m_LastOpenTime;
};

} // namespace game
