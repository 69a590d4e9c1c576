/*
 * Writes a TVarString's length and value to a stream as labelled lines, flushing each.
 */
#include "pelk/common/fund_parts.h"

#include <ostream>

namespace pelk::common {

void TVarString::Dump(std::ostream& out) const {
    out << " Dump of VarString--> " << std::endl;
    out << " m_Length " << m_Length << std::endl;
    out << " m_Value-" << GetValue() << std::endl;
}

}  // namespace pelk::common
