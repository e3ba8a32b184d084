#pragma once
// The player-record uploads wait while the login reads the player's record from the server. The
// uploads are queued (and kept across restarts), so an upload of newer progress may still be on
// its way when the login asks for the record: a server that answered the read first would hand
// back the older copy, the login would apply it, and the next upload would write that older state
// over the newer one. While the read is out no upload goes; when its reply comes, an upload of
// this player that was queued (or on its way) at any moment of the read means the device holds the
// newer state, and the server's copy is not applied.
//
//     RecordUploadHold hold(NetWork::Instance(), userid);   // as the read goes out
//     ...
//     if (hold.UploadPending()) keep the device's data (hold.NewestRecord()), upload it again
//     else apply the server's copy
//
// The device's data is the record of the newest such upload: the models keep a copy applied at an
// earlier login in memory only, so after a restart their stored values may be older than what the
// device last uploaded.

#include "game/net/net_work.h"

#include "engine/object/handle.h"

#include <optional>
#include <string>

namespace game {

class RecordUploadHold {
public:
    RecordUploadHold(NetWork& net, std::string userId);
    ~RecordUploadHold();
    RecordUploadHold(const RecordUploadHold&) = delete;
    RecordUploadHold& operator=(const RecordUploadHold&) = delete;

    /// Whether an upload of the player's record was queued or on its way when the hold began, or
    /// is now.
    bool UploadPending() const;
    /// The JSON text of the newest such upload's record (queued now, else when the hold began).
    std::optional<std::string> NewestRecord() const;

private:
    ReportQueue* _Records() const;
    std::optional<std::string> _NewestQueued() const;

    engine::CompRef<NetWork> m_net;
    std::string m_userId;
    bool m_pendingAtStart = false;
    std::optional<std::string> m_newestAtStart;
};

} // namespace game
