#include "pelk/common/logon_messages.h"

#include <string.h>

#include <cstring>

namespace pelk::common {
namespace {

// Where the raw maps lie in a packed log-on response.
constexpr size_t kProductMapAt = FixedWireSize(std::span(kLogonResponseFields).first(5));
constexpr size_t kRoleMapAt = kProductMapAt + 2;
constexpr size_t kFacilityMapAt = kRoleMapAt + 2;
static_assert(kProductMapAt == 45 && kFacilityMapAt == 49);

}  // namespace

void TLogonRequest::WipePasswords() {
    explicit_bzero(m_Password, sizeof m_Password);
    explicit_bzero(m_NewPassword, sizeof m_NewPassword);
}

int TLogonResponse::Pack(MutableBytes out) const {
    const int n = MessageOf::Pack(out);
    if (n > 0) {
        // The engine writes texts up to their first zero byte; a map holds zero bytes as data.
        std::memcpy(out.data() + kProductMapAt, m_ProductMap, 2);
        std::memcpy(out.data() + kRoleMapAt, m_RoleMap, 2);
        std::memcpy(out.data() + kFacilityMapAt, m_FacilityMap, 100);
    }
    return n;
}

void TUsernameDet::Dump(std::ostream& out) const {
    DumpFields(kUsernameDetDumpLayout, static_cast<const UsernameDetFields*>(this), out);
}

}  // namespace pelk::common
