#pragma once
// The installation's registry layout as the setup program creates it: the seventeen default
// values below SOFTWARE\Pelk in their order.

#include <string>

namespace pelk::configure {

// Writes the seventeen values as REG_SZ and removes a simulator password left by an earlier
// setup. A failed write stops the sequence at that value and names it in *failed; the values
// before it stay.
bool SaveDefaultValues(std::string* failed = nullptr);

}  // namespace pelk::configure
