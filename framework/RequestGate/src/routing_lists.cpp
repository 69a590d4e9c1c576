// The routing lists: the non-persistent codes of "NPMsgs.CFG", the instrumented codes and the
// codes left out of the pending count, from "Instrumentation.ini" or from LoginGate's list.

#include <algorithm>
#include <cctype>
#include <fstream>

#include "gate.h"
#include "pelk/common/strings.h"
#include "pelk/platform/paths.h"

namespace pelk::requestgate {
namespace {

constexpr const char* kInstrumentationIni = "C:\\Corvane\\Pelk\\CFG\\Instrumentation.ini";
constexpr size_t kMaxLineChars = 199;
constexpr size_t kMaxNonPersistentCodes = 10;
constexpr size_t kMaxInstrumentedTypes = 10;
constexpr size_t kCodeWidth = 8;

// A code without the line end it may carry from the file.
std::string WithoutLineEnd(std::string code) {
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) {
        code.pop_back();
    }
    return code;
}

}  // namespace

void RequestGateHandler::LoadNonPersistentCodes() {
    CodeSet& codes = state_.nonPersistentCodes;
    codes.clear();
    if (std::toupper(static_cast<unsigned char>(store_.PriceQryFlag())) == 'S') {
        codes = {"PRICQRYQ", "ODDTCKM"};
        return;
    }
    const std::filesystem::path file = platform::MapPath(store_.CFGPath() + "NPMsgs.CFG");
    std::ifstream in;
    if (!file.empty()) {
        in.open(file, std::ios::binary);
    }
    if (!in.is_open()) {
        return;
    }
    std::vector<std::string> last;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > kMaxLineChars) {
            line.resize(kMaxLineChars);
        }
        last = common::SplitPipeText(line);
    }
    if (last.size() > kMaxNonPersistentCodes) {
        Log("NPMsgs.CFG holds " + std::to_string(last.size()) + " codes; the first 10 are taken");
        last.resize(kMaxNonPersistentCodes);
    }
    for (std::string& code : last) {
        codes.insert(WithoutLineEnd(std::move(code)));
    }
}

void RequestGateHandler::LoadCodeList(std::string_view name) {
    GateState& s = state_;
    const bool instrumentation = name == "Instrumentation";
    if (instrumentation && s.instrumentType == "S") {
        for (const std::string& code : s.instrumentationList) {
            s.instrumentedCodes.insert(code);
            Log("Instrumentation Enable for MsgType --->[" + code + "]");
        }
        return;
    }
    s.instrumentationIniLoaded = config_.Load(kInstrumentationIni);
    const std::string section = instrumentation ? s.instrumentType : std::string("INDICATOR");
    CodeSet& target = instrumentation ? s.instrumentedCodes : s.indicatorExemptCodes;
    const int32_t position = config_.FindSection(section);
    const uint32_t keys = config_.KeyCount(std::string_view(section));
    for (uint32_t i = 1; i <= keys; ++i) {
        const int32_t key =
            config_.FindKey(static_cast<uint32_t>(position), section + std::to_string(i));
        const std::string code =
            config_.GetText(static_cast<uint32_t>(position), static_cast<uint32_t>(key), "");
        target.insert(code);
        if (instrumentation) {
            Log("Instrumentation Enable for MsgType --->[" + code + "]");
        }
    }
}

void RequestGateHandler::SetInstrList(std::string_view code) {
    const std::string_view cut = code.substr(0, std::min(code.size(), kCodeWidth));
    const std::lock_guard lock(mutex_);
    std::vector<std::string>& list = state_.instrumentationList;
    if (std::find(list.begin(), list.end(), cut) != list.end()) {
        return;
    }
    if (list.size() >= kMaxInstrumentedTypes) {
        Log("SetInstrList: more than 10 instrumented message types; " + std::string(cut) +
            " is dropped");
        return;
    }
    list.emplace_back(cut);
}

}  // namespace pelk::requestgate
