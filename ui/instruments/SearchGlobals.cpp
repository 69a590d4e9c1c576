/*
 * Two function-local statics hold the search's shared state; resetting assigns fresh values to the
 * same objects.
 */
#include "instruments/SearchGlobals.h"

namespace instruments {

SearchGlobals& Globals() {
    static SearchGlobals globals;
    return globals;
}

SearchModes& Modes() {
    static SearchModes modes;
    return modes;
}

void ResetSearchState() {
    Globals() = SearchGlobals{};
    Modes() = SearchModes{};
}

}  // namespace instruments
