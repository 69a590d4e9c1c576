#pragma once
// The windows opened once per segment family (the derivative positions and margins): each joins
// its family's list when the form registry builds it, and the road hands a family row to the
// member that waits for it. GUI thread only.

#include <vector>

namespace forms {
class FormBase;
}

namespace notification {

enum class Family { Positions, Margins };

// The window leaves the list when it is destroyed.
void JoinFamily(Family family, forms::FormBase& window);
// The loaded members, in the order they joined.
std::vector<forms::FormBase*> FamilyMembers(Family family);

}  // namespace notification
