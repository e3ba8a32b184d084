#pragma once
// One level's progress. Setting Locked, Complete or PlayTimes stores it under the level's key.

namespace game {

class Level {
public:
    /// Reads the level's stored progress (locked, not complete, never played when nothing is stored).
    explicit Level(int id);

    int ID() const { return m_ID; }
    bool Locked() const { return m_Locked; }
    void SetLocked(bool value);
    bool Complete() const { return m_Complete; }
    void SetComplete(bool value);
    /// How often the level was started (counted for level 1 only).
    int PlayTimes() const { return m_PlayTimes; }
    void SetPlayTimes(int value);

private:
    int m_ID;
    bool m_Locked;
    bool m_Complete;
    int m_PlayTimes;
};

} // namespace game
