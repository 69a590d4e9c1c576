/*
 * Prints an application header field by field to a stream, and separately cuts a sending time held
 * as a number down to its first six digits.
 */
#include "pelk/common/app_header.h"

#include <ostream>

#include "pelk/common/strings.h"

namespace pelk::common {
namespace {

void CharLine(std::ostream& out, std::string_view label, char c) {
    out << label;
    // A field never set holds 0; a NUL byte is kept out of the log line.
    if (c != '\0') {
        out << c;
    }
    out << std::endl;
}

}  // namespace

void TAPPHeader::Dump(std::ostream& out) const {
    out << " m_AppMsgType------->" << GetAppMsgType() << std::endl;
    out << " m_MsgLength-------->" << m_MsgLength << std::endl;
    out << " m_MaxBuffSize-------->" << m_MaxBuffSize << std::endl;
    out << " Dump of APPHeader-->" << std::endl;
    out << " m_APIVersion------->" << GetAPIVersion() << std::endl;
    // Asterisks of the field's full width stand in for the session context, so neither its value
    // nor its real length reaches the output.
    out << " m_SessionContext--->" << std::string(kSessionContextWidth, '*') << std::endl;
    out << " m_SenderLocationID->" << GetSenderLocationID() << std::endl;
    out << " m_SenderSubID------>" << GetSenderSubID() << std::endl;
    out << " m_OnBehalfOfSubID-->" << GetOnBehalfOfSubID() << std::endl;
    CharLine(out, " m_PosResend-------->", m_PosResend);
    CharLine(out, " m_Filler-------->", m_Filler);
    out << " m_ResponseCode----->" << m_ResponseCode << std::endl;
    out << " m_SendingDate------>" << m_SendingDate << std::endl;
    out << " m_SendingTime------>" << m_SendingTime << std::endl;
}

int32_t SinkTimeOf(int32_t sendingTime, std::string* text) {
    std::string digits = std::to_string(sendingTime);
    // A number loses its leading zero, so eight digits get it back before the cut: 93015123
    // becomes 093015123 and then 093015, while 143015123 gives 143015. Texts of other lengths pass
    // uncut.
    if (digits.size() == 8) {
        digits.insert(digits.begin(), '0');
    }
    if (digits.size() == 9 || digits.size() == 10) {
        digits.resize(6);
    }
    // Read before the move below, which may leave digits empty.
    const int32_t value = LeadingNumber(digits);
    if (text != nullptr) {
        *text = std::move(digits);
    }
    return value;
}

}  // namespace pelk::common
