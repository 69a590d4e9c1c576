// The contract text of the query answers: the workstation builds from it a name of the contract's
// own type, for every derivative of the demo's masters.
#include <gtest/gtest.h>

#include <string>

#include "pelk/common/strings.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/book_queries.h"

namespace pelk::sim {
namespace {

TEST(BookQueries, EveryDerivativesContractTextNamesItsOwnType) {
    const gen::Universe universe = gen::BuildUniverse(gen::Options{});
    int derivatives = 0;
    for (const gen::Instrument& i : universe.instruments) {
        if (i.expiry.empty() || i.contractName.empty()) {
            continue;
        }
        ++derivatives;
        // "FUTCUR-USDINR-27Jan2027-XX", or the type at the end: "GOLD-20Jan2027-XX-FUTCOM".
        const std::string& name = i.contractName;
        const bool head = name.rfind("FUT", 0) == 0 || name.rfind("OPT", 0) == 0;
        const std::string type = head ? name.substr(0, 6) : name.substr(name.size() - 6);
        const std::string built = common::BuildDerivContractName(i.symbol, QueryContractText(i),
                                                                 i.instrumentClass, nullptr);
        EXPECT_EQ(built.substr(0, type.size()), type) << i.contractName << " as " << built;
    }
    EXPECT_GT(derivatives, 100);
}

}  // namespace
}  // namespace pelk::sim
