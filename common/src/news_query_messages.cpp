#include "pelk/common/news_query_messages.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "pelk/common/wire.h"

namespace pelk::common::news_query {

std::string CleanNewsText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') {
            break;
        }
        const auto b = static_cast<unsigned char>(c);
        out.push_back(b == 0xC2 || b == 0x97 ? '-' : c);
    }
    return out.empty() ? std::string(" ") : out;
}

void TMktNewsQryRec::SetNewsmsg(std::string_view text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kMaxNewsText));
    std::memset(m_Newsmsg, 0, sizeof m_Newsmsg);
    if (n > 0) {
        std::memcpy(m_Newsmsg, text.data(), n);
    }
    m_NewsLength = static_cast<int32_t>(n);
}

int TMktNewsQryRec::Pack(MutableBytes out) const {
    if (m_NewsLength < 0 || m_NewsLength > kMaxNewsText || PackedSize() > out.size()) {
        return 0;
    }
    WireWriter w(out);
    w.PackText(GetText(m_NewsSubject), 128);
    w.PackChar(kPriority.EncodeChar(m_Priority));
    w.PackText(kExchange.Encode(m_ExDestination), 4);
    w.PackLong(m_PublishDate);
    w.PackInt64(m_PublishTime);
    w.PackLong(m_NewsLength);
    w.PackBytes(AsBytes(m_Newsmsg, static_cast<size_t>(m_NewsLength)));
    return w.ok() ? static_cast<int>(w.offset()) : 0;
}

int TMktNewsQryRec::Unpack(ConstBytes in, int* offset) {
    const int start = offset != nullptr ? *offset : 0;
    if (start < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(start));
    TMktNewsQryRec read;
    char priority = 0;
    char exchange[5]{};
    r.UnpackText(read.m_NewsSubject, 128);
    r.UnpackChar(&priority);
    r.UnpackText(exchange, 4);
    r.UnpackLong(&read.m_PublishDate);
    r.UnpackInt64(&read.m_PublishTime);
    r.UnpackLong(&read.m_NewsLength);
    if (!r.ok() || read.m_NewsLength < 0 || read.m_NewsLength > kMaxNewsText) {
        return -1;
    }
    const ConstBytes text = r.UnpackBytes(static_cast<size_t>(read.m_NewsLength));
    if (!r.ok()) {
        return -1;
    }
    if (!text.empty()) {
        std::memcpy(read.m_Newsmsg, text.data(), text.size());
    }
    read.m_Priority = kPriority.DecodeChar(priority);
    read.m_ExDestination = kExchange.Decode(std::string_view(exchange, strnlen(exchange, 3)));
    *this = read;
    if (offset != nullptr) {
        *offset = static_cast<int>(r.offset());
    }
    return static_cast<int>(r.offset());
}

void TMktNewsQryRec::GetClassName(std::span<char> out) const {
    CopyClassName("TMktNewsQryRec", out);
}

void TMktNewsQryRec::Dump(std::ostream& out) const {
    out << " Dump of MktNewsQryRec--> " << std::endl;
    out << " m_NewsSubject-" << m_NewsSubject << std::endl;
    out << " m_Priority " << m_Priority << std::endl;
    out << " m_ExDestination " << m_ExDestination << std::endl;
    out << " m_PublishDate " << m_PublishDate << std::endl;
    out << " m_NewsLength " << m_NewsLength << std::endl;
    out << " m_Newsmsg-" << m_Newsmsg << std::endl;
}

}  // namespace pelk::common::news_query
