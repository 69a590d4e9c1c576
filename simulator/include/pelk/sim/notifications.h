#pragma once
// The notification family of pelksim: every session keeps a chain of confirmation keys, each
// notification reply ("NOTIFREP") starting at the end key of the one before. Replies reach the
// workstation piggy-backed or pushed (Simulator::Notify). A scenario may withhold replies, so
// that the workstation sees a gap and asks again with "NOTIFRCQ"; the answer "NOTIFRCP" comes on
// the connection that asked, in the NOTIFREP layout, and resends the withheld replies' records
// from the key named (a blank key: from the session's first). When a reconnected link is bound,
// the replies made before may have gone into the old connection unseen: those are resent too.
//
// Control commands (control.h):
//   inject gap notif <from> <to>   every session's replies numbered from..to withheld (a
//                                  session's first reply is 1; its end key carries the number)
//   set notifrcp on|off            NOTIFRCQ answered or left unanswered
//   state dump notifications

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/sim/simulator.h"

namespace pelk::sim {

// One notification record: its message code and body (at most 1024 bytes).
struct NotificationSpec {
    std::string code;
    std::vector<uint8_t> body;
};

class NotificationChain {
public:
    explicit NotificationChain(Simulator& simulator) : simulator_(simulator) {}

    // Sends one NOTIFREP holding the records to the session, continuing its chain. Returns its
    // end key. A withheld reply is kept for recovery but not sent.
    std::string Send(const std::shared_ptr<Session>& session,
                     const std::vector<NotificationSpec>& records);
    // The next count replies are withheld.
    void Withhold(int count);
    // Every session's replies numbered from..to are withheld. False when a session has sent
    // reply `from` already.
    bool WithholdRange(int from, int to);
    // Whether NOTIFRCQ is answered at all (a scenario leaves it unanswered).
    void SetAnswerRecovery(bool answer);
    void OnRecoveryRequest(Request& request);
    // The session's link is back: a reply with no records starting at the chain's last end key
    // lets the workstation see whether it missed any pushed before the old link was seen gone,
    // and those are resent when it asks.
    void OnLinkBack(const std::shared_ptr<Session>& session);
    // What "state dump notifications" shows.
    std::string StateDump() const;

private:
    struct SentReply {
        std::string startKey;
        std::string endKey;
        std::vector<NotificationSpec> records;
        bool delivered = false;
        // Pushed before the link went, perhaps into a connection already dead.
        bool unsure = false;
    };
    struct SessionChain {
        std::vector<SentReply> replies;
        uint64_t nextKey = 0;
    };

    std::string KeyOf(int session, uint64_t sequence) const;
    std::vector<uint8_t> Build(std::string_view code, const std::shared_ptr<Session>& session,
                               std::string_view start, std::string_view end,
                               const std::vector<NotificationSpec>& records) const;

    Simulator& simulator_;
    mutable std::mutex mutex_;
    std::vector<std::pair<int, SessionChain>> chains_;
    int withhold_ = 0;
    std::vector<std::pair<int, int>> gaps_;  // reply numbers from..to
    bool answerRecovery_ = true;
};

// Registered by RegisterAllFamilies with the family's handler and control commands: the chain of a
// simulator, null when it has none.
void RegisterNotificationFamily(Simulator& simulator);
std::shared_ptr<NotificationChain> NotificationsOf(const Simulator& simulator);

}  // namespace pelk::sim
