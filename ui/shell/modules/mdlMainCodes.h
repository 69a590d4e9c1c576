#pragma once
// The code and name tables of the main module, filled after log-on. GUI thread only.

namespace mdlMain {

// Fills the code and name tables in their fixed order; a failure is reported ("InitEnum") and
// stops at the failing fill.
void InitEnum();

}  // namespace mdlMain
