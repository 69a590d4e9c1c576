#pragma once
// The start-of-day download family of pelksim: the order and trade downloads ("ORBDLDRQ",
// "TRDDLDRQ") over the equity family's day, the conversion, alert and news downloads
// ("CTODDWNQ", "ALTDLDRQ", "PRNEWDRQ") over pelkgen's start of day, the subscription request
// ("SUBSCRIB") that completes a log-on, and the instrument information queries ("INSINFOQ",
// answered "INSINFOP", "FNOINFOP" or "SPDINFOP" from the masters).
//
// Every download is paged: a block of at most the block size (or what fits the reply's room)
// ends with 'N' while rows follow; a further request resumes after the row whose date and value
// it names, and a key that names no row is refused (100). A session sees only its own rows:
// an investor its own client's, a dealer those of the investors of the data file.
//
// Switches (control commands and the C++ calls below):
//   set download.block <n>             rows per block
//   set download.day small|day         the orders and trades of the downloads: the equity
//                                      family's day (small), or a generated day of 10,000
//                                      orders and 7,000 trades
//   set download.empty on|off          every download answers an empty last block
//   set download.emptyN on|off         every download answers an empty block that says more follow
//   set ctod.rc <code>                 the conversion download is refused with the code
//   set download.oversize <code>       the next answer to that request code is too long for the
//                                      link (the workstation reports application error 202)
//   inject badblock download orders|trades|ctod|alerts|news
//                                      the next block of that kind announces rows it lacks
//   state dump downloads               the subscriptions received per user

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pelk/gen/options.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

enum class DownloadKind { Orders, Trades, Conversions, Alerts, News };

class DownloadServer {
public:
    virtual ~DownloadServer() = default;
    virtual void SetBlockSize(int rows) = 0;
    // Serves the orders and trades of a generated day of that size instead of the equity
    // family's; Size::Small goes back to the equity family.
    virtual void SetDaySize(gen::Size size) = 0;
    virtual void SetEmpty(bool empty) = 0;
    virtual void SetEmptyMore(bool emptyMore) = 0;
    virtual void SetConversionResponseCode(int32_t rc) = 0;
    // The next answer to the request code is a reply above the link's limit.
    virtual void SetOversize(std::string_view requestCode) = 0;
    virtual void InjectBadBlock(DownloadKind kind) = 0;
    // "SUBSCRIB" requests received from the user's sessions.
    virtual size_t Subscriptions(std::string_view user) const = 0;
};

void RegisterDownloadFamily(Simulator& simulator);
// The family of a simulator, null when it has none.
std::shared_ptr<DownloadServer> DownloadsOf(const Simulator& simulator);

}  // namespace pelk::sim
