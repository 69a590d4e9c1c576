#pragma once
// The message codes the trading servers send. ReplyRouter and NoticeRouter republish a server
// message under its own code, and the bus has no other idea of who may publish what, so a code
// missing here would let a server's bytes reach a topic that carries the system's own records
// (requests holding string pointers, log-off and reconnection notices). Both routers drop any
// code that is not listed for their road.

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

// Every code the servers send, and the eight characters the message header keeps of each longer
// one, in order and each once: the codes a message-type table has to describe.
std::vector<std::string_view> ServerCodeNames();

// The code as one log line may show it: bytes outside printable ASCII become '?'.
std::string PrintableCode(std::string_view code);

}  // namespace pelk::common
