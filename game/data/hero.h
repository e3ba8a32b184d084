#pragma once
// One hero and whether it is still locked (stored under the hero's key when it changes).

namespace game {

class Hero {
public:
    /// Reads the hero's stored lock (locked when nothing is stored).
    explicit Hero(int id);

    int ID() const { return m_ID; }
    bool Locked() const { return m_Locked; }
    void SetLocked(bool value);

private:
    int m_ID;
    bool m_Locked;
};

} // namespace game
