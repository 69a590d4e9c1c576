#pragma once
// The edition of the session by name: the editions themselves, the one chosen at start-up
// (stored as a number in Session().Edition), and tests of it.

#include <algorithm>
#include <initializer_list>

#include "core/session/SessionState.h"
#include "pelk/common/editions.h"

namespace session {

using pelk::common::Edition;

inline Edition CurrentEdition() {
    return static_cast<Edition>(Session().Edition);
}

inline bool IsEdition(Edition edition) {
    return CurrentEdition() == edition;
}

inline bool EditionIn(std::initializer_list<Edition> editions) {
    return std::find(editions.begin(), editions.end(), CurrentEdition()) != editions.end();
}

}  // namespace session
