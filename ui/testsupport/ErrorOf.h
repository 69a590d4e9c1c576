#pragma once
// The run-time error number a body raises, 0 when it raises none.

#include <functional>

#include "core/vb/VbError.h"

namespace uitest {

inline int ErrorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const err::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace uitest
