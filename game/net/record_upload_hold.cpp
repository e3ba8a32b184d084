#include "game/net/record_upload_hold.h"

namespace game {

RecordUploadHold::RecordUploadHold(NetWork& net, std::string userId)
    : m_net(&net), m_userId(std::move(userId)) {
    ReportQueue& records = net.m_queues.m_ReportGameInfoData;
    records.held = true;
    m_pendingAtStart = records.HoldsReportOf(m_userId);
}

RecordUploadHold::~RecordUploadHold() {
    if (ReportQueue* records = _Records()) records->held = false;
}

bool RecordUploadHold::UploadPending() const {
    const ReportQueue* records = _Records();
    return m_pendingAtStart || (records && records->HoldsReportOf(m_userId));
}

ReportQueue* RecordUploadHold::_Records() const {
    NetWork* net = m_net.Get();
    return net ? &net->m_queues.m_ReportGameInfoData : nullptr;
}

} // namespace game
