/*
 * Sends notifications to sessions as a chain of replies in which each one starts at the key where
 * the previous one ended, so a receiver can notice a hole. Send records every reply, including
 * those that the controls hold back. OnLinkBack announces the last key after a reconnect, and
 * OnRecoveryRequest answers a key with the missed replies that follow it. Chains, gaps, the
 * withhold count and the recovery switch are shared under mutex_.
 */
#include "pelk/sim/notifications.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

#include "pelk/common/notify_messages.h"
#include "pelk/sim/app_message.h"

namespace pelk::sim {
namespace {

constexpr size_t kMaxMessage = 6144;  // the client holds replies up to this size
constexpr size_t kHeadBytes = common::kNotifyResponseSize;
constexpr size_t kEntryBytes = common::kNotifyEntriesSize;

std::mutex gRegistryMutex;
// Weak pointers, so the registry doesn't keep a chain alive; the handlers registered with the
// simulator do that.
std::map<const Simulator*, std::weak_ptr<NotificationChain>> gRegistry;

// The size of a reply's body with these records.
size_t BodySize(const std::vector<NotificationSpec>& records) {
    size_t size = kHeadBytes;
    for (const NotificationSpec& r : records) {
        size += kEntryBytes + r.body.size();
    }
    return size;
}

}  // namespace

// Session 1007 with sequence 5 gives "S007-00000000000000000005". Twenty digits hold the largest
// 64-bit number, so the key is always 25 characters and fits the buffer.
std::string NotificationChain::KeyOf(int session, uint64_t sequence) const {
    char key[32];
    std::snprintf(key, sizeof key, "S%03d-%020llu", session % 1000,
                  static_cast<unsigned long long>(sequence));
    return key;
}

std::vector<uint8_t> NotificationChain::Build(std::string_view code,
                                              const std::shared_ptr<Session>& session,
                                              std::string_view start, std::string_view end,
                                              const std::vector<NotificationSpec>& records) const {
    common::TNotifyResponse head;
    head.SetPendigFlag('N');
    head.SetStartConfKey(start);
    head.SetEndConfKey(end);
    head.SetNumOfRec(static_cast<int16_t>(records.size()));
    std::vector<uint8_t> body(BodySize(records));
    head.Pack(body);
    // BodySize must count exactly what this loop writes: after the head, an entry header and then
    // the record's own bytes, one pair after the other.
    size_t at = kHeadBytes;
    for (const NotificationSpec& r : records) {
        common::TNotifyEntries entry;
        entry.SetAppMsgType(r.code);
        entry.SetRecordSize(static_cast<int32_t>(r.body.size()));
        entry.Pack(common::MutableBytes(body).subspan(at, kEntryBytes));
        std::copy(r.body.begin(), r.body.end(), body.begin() + static_cast<long>(at + kEntryBytes));
        at += kEntryBytes + r.body.size();
    }
    ReplyFields f;
    f.code = std::string(code);
    f.sessionContext = session->context;
    f.onBehalfOfSubId = session->user;
    f.date = simulator_.Date();
    f.time = simulator_.Time();
    return BuildMessage(f, body);
}

// Returns the reply's end key whether it was delivered or held back, and an empty string without a
// session.
std::string NotificationChain::Send(const std::shared_ptr<Session>& session,
                                    const std::vector<NotificationSpec>& records) {
    if (session == nullptr) {
        return {};
    }
    std::string start;
    std::string end;
    bool deliver = true;
    {
        const std::lock_guard lock(mutex_);
        auto it = std::find_if(chains_.begin(), chains_.end(),
                               [&](const auto& c) { return c.first == session->number; });
        if (it == chains_.end()) {
            chains_.emplace_back(session->number, SessionChain{});
            // emplace_back may invalidate iterators, so the place is taken anew.
            it = chains_.end() - 1;
        }
        SessionChain& chain = it->second;
        // The first reply draws two keys, later ones draw one. With nextKey at 1, the first runs
        // from key 1 to key 2 and the second from 2 to 3.
        start = chain.replies.empty() ? KeyOf(session->number, chain.nextKey++)
                                      : chain.replies.back().endKey;
        end = KeyOf(session->number, chain.nextKey++);
        // Counted from 1 and including withheld replies, so a gap of 2-3 means the session's
        // second and third reply.
        const auto number = static_cast<int>(chain.replies.size()) + 1;
        const bool inGap = std::any_of(gaps_.begin(), gaps_.end(), [number](const auto& g) {
            return number >= g.first && number <= g.second;
        });
        // The gap is tested first, so a reply that falls in one doesn't use up the withhold count.
        if (inGap) {
            deliver = false;
        } else if (withhold_ > 0) {
            --withhold_;
            deliver = false;
        }
        chain.replies.push_back({start, end, records, deliver});
        // Pushed under the lock, so that a link-back probe never overtakes a reply it follows.
        if (deliver) {
            simulator_.Notify(session, Build("NOTIFREP", session, start, end, records));
        }
    }
    return end;
}

void NotificationChain::OnLinkBack(const std::shared_ptr<Session>& session) {
    if (session == nullptr) {
        return;
    }
    const std::lock_guard lock(mutex_);
    const auto it = std::find_if(chains_.begin(), chains_.end(),
                                 [&](const auto& c) { return c.first == session->number; });
    if (it == chains_.end() || it->second.replies.empty()) {
        return;
    }
    for (SentReply& r : it->second.replies) {
        // Replies sent before the link dropped may not have arrived, so they become recoverable
        // again. Withheld ones are already marked by delivered being false.
        r.unsure = r.delivered;
    }
    // A blank end key leaves the workstation's last key as it is when nothing was missed.
    simulator_.Notify(session,
                      Build("NOTIFREP", session, it->second.replies.back().endKey, "", {}));
}

void NotificationChain::Withhold(int count) {
    const std::lock_guard lock(mutex_);
    withhold_ = std::max(0, count);
}

// Gaps apply to every session's own numbering, so one session that has already reached the first
// number blocks the range. With three replies sent, a gap from 3 is refused and one from 4 is
// accepted.
bool NotificationChain::WithholdRange(int from, int to) {
    const std::lock_guard lock(mutex_);
    const bool sent = std::any_of(chains_.begin(), chains_.end(), [from](const auto& c) {
        return static_cast<int>(c.second.replies.size()) >= from;
    });
    if (sent || to < from) {
        return false;
    }
    gaps_.emplace_back(from, to);
    return true;
}

std::string NotificationChain::StateDump() const {
    const std::lock_guard lock(mutex_);
    std::string out = std::string("notifrcp ") + (answerRecovery_ ? "on" : "off") + "\n";
    if (withhold_ > 0) {
        out += "withhold " + std::to_string(withhold_) + "\n";
    }
    for (const auto& [from, to] : gaps_) {
        out += "gap " + std::to_string(from) + "-" + std::to_string(to) + "\n";
    }
    for (const auto& [session, chain] : chains_) {
        // A reply that was recovered counts as delivered, so this number falls as recoveries are
        // answered.
        const auto withheld = std::count_if(chain.replies.begin(), chain.replies.end(),
                                            [](const SentReply& r) { return !r.delivered; });
        out += "session " + std::to_string(session) + " replies " +
               std::to_string(chain.replies.size()) + " withheld " + std::to_string(withheld) +
               "\n";
    }
    return out;
}

void NotificationChain::SetAnswerRecovery(bool answer) {
    const std::lock_guard lock(mutex_);
    answerRecovery_ = answer;
}

void NotificationChain::OnRecoveryRequest(Request& request) {
    const auto message = request.message();
    const std::shared_ptr<Session> session = request.session();
    common::TNotifyRequest asked;
    int offset = static_cast<int>(hdr::kSize);
    if (session == nullptr || asked.Unpack(message, &offset) < 0) {
        request.Reply(request.BuildReply("NOTIFRCP", {}, 1));
        return;
    }
    std::string key(asked.GetEndConfKey());
    // Trims leading blanks. An all-blank key gives npos, which the min turns into the full length,
    // leaving an empty key.
    key.erase(0, std::min(key.find_first_not_of(' '), key.size()));

    // The replies the session missed from the key on: the withheld run that begins there.
    std::vector<NotificationSpec> records;
    // Stays equal to the asked key when nothing was missed, so the answer moves the receiver
    // nowhere.
    std::string end = key;
    {
        const std::lock_guard lock(mutex_);
        // Switched off, the request gets no answer at all, and the replies stay marked as missed.
        if (!answerRecovery_) {
            return;
        }
        const auto chain = std::find_if(chains_.begin(), chains_.end(),
                                        [&](const auto& c) { return c.first == session->number; });
        if (chain != chains_.end()) {
            auto& replies = chain->second.replies;
            // A workstation with no key has none of the session's replies.
            auto it = key.empty()
                          ? replies.begin()
                          : std::find_if(replies.begin(), replies.end(),
                                         [&](const SentReply& r) { return r.startKey == key; });
            // Stops at the first reply known to have arrived. If 1 and 4 were delivered and 2 and
            // 3 withheld, the end key of 1 is the start key of 2, so 2 and 3 are returned and the
            // end key is that of 3.
            for (; it != replies.end() && (!it->delivered || it->unsure); ++it) {
                // Tried on a copy, so that a reply which would make the message too large leaves
                // the records collected so far intact, and itself unmarked.
                std::vector<NotificationSpec> more = records;
                more.insert(more.end(), it->records.begin(), it->records.end());
                if (hdr::kSize + BodySize(more) > kMaxMessage) {
                    break;  // the rest comes with the next recovery
                }
                records = std::move(more);
                end = it->endKey;
                it->delivered = true;
                it->unsure = false;
            }
        }
    }
    // The records were copied out above, so the answer can be built and sent without the lock.
    request.Reply(Build("NOTIFRCP", session, key, end, records));
}

void RegisterNotificationFamily(Simulator& simulator) {
    auto chain = std::make_shared<NotificationChain>(simulator);
    {
        const std::lock_guard lock(gRegistryMutex);
        gRegistry[&simulator] = chain;
    }
    simulator.Handle("NOTIFRCQ", [chain](Request& r) { chain->OnRecoveryRequest(r); });
    // Holds the chain weakly, unlike the request handler, and does nothing once it is gone.
    simulator.AtLinkBack([weak = std::weak_ptr(chain)](const std::shared_ptr<Session>& s) {
        if (const auto c = weak.lock()) {
            c->OnLinkBack(s);
        }
    });

    using Answer = std::optional<std::string>;
    simulator.AddControl(
        ControlVerb::Inject, "gap notif", "<from> <to>", [chain](ControlArgs a) -> Answer {
            const auto from = a.size() == 2 ? ParseControlInt(a[0]) : std::nullopt;
            const auto to = a.size() == 2 ? ParseControlInt(a[1]) : std::nullopt;
            // The upper limit guards the casts to int below; as from is not above to, testing to
            // covers both.
            if (!from || !to || *from < 1 || *to < *from || *to > INT_MAX) {
                return std::nullopt;
            }
            if (!chain->WithholdRange(static_cast<int>(*from), static_cast<int>(*to))) {
                // A malformed command returns nullopt, while a well-formed one that comes too late
                // gets an error naming the reply.
                return ControlError("reply " + a[0] + " already sent");
            }
            return "ok";
        });
    simulator.AddControl(ControlVerb::Set, "notifrcp", "on|off", [chain](ControlArgs a) -> Answer {
        const auto on = a.size() == 1 ? ParseOnOff(a[0]) : std::nullopt;
        if (!on) {
            return std::nullopt;
        }
        chain->SetAnswerRecovery(*on);
        return "ok";
    });
    simulator.AddControl(ControlVerb::Dump, "notifications", "",
                         [chain](ControlArgs) -> Answer { return chain->StateDump() + "ok"; });
}

// Null when no chain was registered for the simulator or when it has been destroyed.
std::shared_ptr<NotificationChain> NotificationsOf(const Simulator& simulator) {
    const std::lock_guard lock(gRegistryMutex);
    const auto it = gRegistry.find(&simulator);
    return it != gRegistry.end() ? it->second.lock() : nullptr;
}

}  // namespace pelk::sim
