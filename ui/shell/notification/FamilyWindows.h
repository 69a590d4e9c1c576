#pragma once
// The windows opened once per segment family (the derivative positions and margins): each joins
// its family's list when the form registry builds it, and the road hands a family row to the
// member that waits for it. GUI thread only.

#include <QtGlobal>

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

// A member whose queries the server answers in the order they went out: the number its last one
// took, so that the road hands an answer to the member that asked first.
class QueryOrdered {
public:
    virtual ~QueryOrdered() = default;
    virtual qint64 QueryNumber() const = 0;
};

// A member that says whether it waits for its answer (its refresh is greyed meanwhile), so the
// road reads no control of another area's window.
class AwaitsAnswer {
public:
    virtual ~AwaitsAnswer() = default;
    virtual bool WaitingForAnswer() = 0;
};

}  // namespace notification
