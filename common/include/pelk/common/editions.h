#pragma once
// The editions of the workstation, one for each firm it was made for, as the settings store's
// GetCompany numbers them from the company tag; 0 when the tag names none.

#include <cstdint>

namespace pelk::common {

namespace editions {
// Unscoped inside a namespace of its own: written Edition::Ulvan, it still compares with the
// 32-bit number the session keeps and the windows pass on, without a cast.
enum Edition : int32_t {
    None = 0,
    Tolmo = 1,
    Quillon = 2,
    Mbrtl = 3,
    Ulvan = 4,
};
}  // namespace editions
using editions::Edition;

}  // namespace pelk::common
