#pragma once
// The message codes the trading servers send. ReplyRouter and NoticeRouter republish a server
// message under its own code, and the bus has no other idea of who may publish what, so a code
// missing here would let a server's bytes reach a topic that carries the system's own records
// (requests holding string pointers, log-off and reconnection notices). Both routers drop any
// code that is not listed for their road.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::common {

enum class ServerRoad {
    Reply,   // a reply frame, routed by ReplyRouter
    Notice,  // a record inside a notification reply, routed by NoticeRouter
};

// True when the servers send this code on that road.
bool IsServerCode(std::string_view code, ServerRoad road);

// The topic a server code is republished under: the code itself, or, for the eight characters
// the message header keeps of a longer code, that code's full name on this road ("DRTRDNOT" is
// "DRTRDNOTIF"; "DRORCARE" is "DRORCAREJRP" as a reply and "DRORCAREJNO" as a notice). Empty
// when the code is none of the servers'.
std::string_view ServerTopic(std::string_view code, ServerRoad road);

// What the request gate does with a reply beyond routing it; every property is false for a code
// the servers do not send.
struct ReplyTraits {
    bool silent = false;       // gives no request status (session, price and news answers)
    bool orderAnswer = false;  // an order's answer: only a refusal gives a request status
    bool unreported = false;   // its request status is logged but never shown
    bool bulkAnswer = false;   // a refusal ends the wait of a bulk upload
};
ReplyTraits ReplyTraitsOf(std::string_view code);

// How ReplyRouter passes a reply on; the defaults for a code the servers do not send.
enum class ReplyRoom {
    Small,            // the small room, the body as received
    Large,            // the large room, the body inflated where it came compressed
    LargeAsReceived,  // the large room, the body as received
};
struct ReplyRoute {
    ReplyRoom room = ReplyRoom::Small;
    bool downloadBlock = false;      // a start-of-day block: a refusal still ends its stage
    bool logOnRefusal = false;       // a refusal goes on, so the log-on road hears of it
    bool priceChecked = false;       // an order whose price the server may ask to confirm
    bool answerWithoutBody = false;  // a refusal or an empty answer goes on to the asker
    int32_t queryKind = -1;          // the query wait a refusal or an empty answer ends
    std::string_view refusalTopic;   // told instead, with 0, when refused or empty
};
ReplyRoute ReplyRouteOf(std::string_view code);

// The code's description in the message-type table; empty for a code the servers do not send.
std::string_view ServerCodeCaption(std::string_view code);

// Every code the servers send, and the eight characters the message header keeps of each longer
// one, in order and each once: the codes a message-type table has to describe.
std::vector<std::string_view> ServerCodeNames();

// The code as one log line may show it: bytes outside printable ASCII become '?'.
std::string PrintableCode(std::string_view code);

}  // namespace pelk::common
