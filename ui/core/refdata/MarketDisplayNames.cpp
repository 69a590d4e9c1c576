#include "core/refdata/MarketDisplayNames.h"

namespace refdata {

DisplayNameSet& MarketDisplayNames() {
    static DisplayNameSet names;
    return names;
}

}  // namespace refdata
