#include "pelk/seed/seed.h"

namespace pelk::seed {

bool SeedInstallation(const Options&) { return false; }

}  // namespace pelk::seed
