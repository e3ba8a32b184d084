/*
 * Holds back new uploads of player records for as long as the object lives, and answers from two
 * views of the queue: a snapshot taken in the constructor and a fresh look, so an upload confirmed
 * in between still counts.
 */
#include "game/net/record_upload_hold.h"

#include "game/net/report_texts.h"

namespace game {

RecordUploadHold::RecordUploadHold(NetWork& net, std::string userId)
    : m_net(&net), m_userId(std::move(userId)) {
    ReportQueue& records = net.m_queues.m_ReportGameInfoData;
    records.held = true;
    m_pendingAtStart = records.HoldsReportOf(m_userId);
    m_newestAtStart = _NewestQueued();
}

RecordUploadHold::~RecordUploadHold() {
    if (ReportQueue* records = _Records()) records->held = false;
}

bool RecordUploadHold::UploadPending() const {
    const ReportQueue* records = _Records();
    return m_pendingAtStart || (records && records->HoldsReportOf(m_userId));
}

std::optional<std::string> RecordUploadHold::NewestRecord() const {
    if (std::optional<std::string> now = _NewestQueued()) return now;
    return m_newestAtStart;
}

std::optional<std::string> RecordUploadHold::_NewestQueued() const {
    const ReportQueue* records = _Records();
    if (!records) return std::nullopt;
    // Walks backwards, since the newest record is last; a text that `UserInfoRecord` does not
    // recognise is passed over in favour of the next older one.
    for (auto it = records->end(); it != records->begin();) {
        --it;
        if (it->userId != m_userId) continue;
        if (std::optional<std::string> json = ReportTexts::UserInfoRecord(it->data, m_userId)) return json;
    }
    return std::nullopt;
}

ReportQueue* RecordUploadHold::_Records() const {
    NetWork* net = m_net.Get();
    return net ? &net->m_queues.m_ReportGameInfoData : nullptr;
}

} // namespace game
