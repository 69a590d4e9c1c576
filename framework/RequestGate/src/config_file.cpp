/*
 * Parses a sectioned text file into parallel lists, answers lookups and edits on them, and writes
 * them back in a normalised form. Section names and section contents share one index, and within a
 * section key names and values share another, so every insertion or removal must touch both lists
 * of a pair. The overloads that take names resolve them to positions first, and an unknown name
 * becomes a position that the bounds checks reject. Loading goes through the same adding and
 * setting methods that callers use, so parsed and programmatic content follow the same matching
 * rules.
 */
#include "config_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"

namespace pelk::requestgate {
namespace {

// Counts the terminating NUL, so the longest text that SetFormatted accepts is 2047 bytes.
constexpr size_t kFormattedRoom = 2048;
// This is 0xFFFFFFFF, which fails the "position < size" test that SectionAt and Erase make, so an
// absent name needs no separate check in the overloads that forward a position.
constexpr uint32_t kAbsent = static_cast<uint32_t>(-1);

bool IsPrintable(unsigned char c) {
    return c >= 0x20 && c <= 0x7E;
}

// Later elements move down by one, so positions a caller obtained before a removal may then name a
// different entry.
template <typename T>
bool Erase(std::vector<T>& list, uint32_t at) {
    if (at >= list.size()) {
        return false;
    }
    list.erase(list.begin() + at);
    return true;
}

template <typename T>
std::string TextAt(const std::vector<T>& list, uint32_t at) {
    return at < list.size() ? std::string(list[at]) : std::string();
}

// The format must match the type of the value, because the value goes straight to snprintf as a
// variadic argument.
std::string Printed(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

TConfigFile::TConfigFile(std::string path) : m_Path(std::move(path)) {}

TConfigFile::~TConfigFile() = default;

void TConfigFile::SetPath(std::string path) {
    m_Path = std::move(path);
}

// Reads line by line and lets the first of the characters ; # [ = decide what a line is.
// "Host=a;b" therefore gives the key "Host" with the value "a;b", while "Host;a=b" is a comment
// holding "a=b". Spaces around names and values are kept, so "a = b" defines the key "a ". The
// path given here is not stored; Save writes to m_Path.
bool TConfigFile::Load(const char* fileName) {
    const std::filesystem::path file = platform::MapPath(fileName == nullptr ? "" : fileName);
    std::ifstream in;
    if (!file.empty()) {
        in.open(file, std::ios::binary);
    }
    if (!in.is_open()) {
        return false;
    }
    std::string current;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so the CR of a CR LF ending is still on the line and would
        // otherwise become part of the value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        // Only the first byte of a line is tested. A tab or a UTF-8 byte order mark ends the load,
        // the latter printed as -17 (0xEF as a signed byte). Sections and keys read before that
        // line stay in the object although the result is false.
        if (!IsPrintable(static_cast<unsigned char>(line.front()))) {
            std::printf("Failing on char %d\n",
                        static_cast<int>(static_cast<int8_t>(line.front())));
            std::fflush(stdout);
            return false;
        }
        const size_t at = line.find_first_of(";#[=");
        if (at == std::string::npos) {
            continue;
        }
        const std::string_view view(line);
        switch (line[at]) {
            case '[': {
                // The last bracket closes the name, so "[a]b]" names the section "a]b". A header
                // without a closing bracket leaves the current section unchanged, and the keys
                // below it go on into the previous one.
                const size_t close = line.rfind(']');
                if (close != std::string::npos && close > at) {
                    current.assign(view.substr(at + 1, close - at - 1));
                    AddSection(current);
                }
                break;
            }
            case '=':
                // A key line before any header lands in a section with an empty name, created on
                // demand. A repeated key keeps its first position and takes the last value.
                SetText(current, view.substr(0, at), view.substr(at + 1), true);
                break;
            default:
                // Comments count as header comments only until the first section exists, whether
                // that came from a header or from an early key line.
                if (m_Sections.empty()) {
                    AddHeaderComment(view.substr(at + 1));
                } else {
                    AddSectionComment(std::string_view(current), view.substr(at + 1));
                }
                break;
        }
    }
    return !m_Sections.empty();
}

// Does not reproduce the layout of a loaded file: "#" comments come out with ";", the comments of
// a section are gathered above its keys, and lines that Load ignored are gone.
bool TConfigFile::Save() const {
    const std::filesystem::path file =
        m_Path.empty() ? std::filesystem::path() : platform::MapPath(m_Path);
    if (file.empty()) {
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        return false;
    }
    for (const std::string& comment : m_HeaderComments) {
        out << ';' << comment << "\r\n";
    }
    // The blank line ends the header block; Load skips it, so it does not accumulate over repeated
    // load and save.
    if (!m_HeaderComments.empty()) {
        out << "\r\n";
    }
    for (size_t i = 0; i < m_Sections.size(); ++i) {
        const TConfigSection& s = m_Sections[i];
        out << '[' << m_SectionNames[i] << "]\r\n";
        for (const std::string& comment : s.m_Comments) {
            out << ';' << comment << "\r\n";
        }
        for (size_t k = 0; k < s.m_KeyNames.size(); ++k) {
            out << s.m_KeyNames[k] << '=' << s.m_Values[k] << "\r\n";
        }
        out << "\r\n";
    }
    return true;
}

// The path stays, so a following Save writes an empty file there. Call this before Load to replace
// the content instead of merging into it.
void TConfigFile::Clear() {
    m_SectionNames.clear();
    m_Sections.clear();
    m_HeaderComments.clear();
}

// Works on bytes without the locale, so accented letters and multi-byte characters match only when
// they are identical.
std::string TConfigFile::FoldCase(std::string_view text) const {
    std::string folded(text);
    if (m_FoldCase) {
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    return folded;
}

// A linear search that returns the first match; with two sections of the same name, the later one
// is reachable only by position.
int32_t TConfigFile::FindSection(std::string_view section) const {
    const std::string wanted = FoldCase(section);
    for (size_t i = 0; i < m_SectionNames.size(); ++i) {
        if (FoldCase(m_SectionNames[i]) == wanted) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Accepts an out-of-range section and answers -1, which lets callers pass the result of PositionOf
// unchecked.
int32_t TConfigFile::FindKey(uint32_t section, std::string_view key) const {
    const TConfigSection* s = SectionAt(section);
    if (s == nullptr) {
        return -1;
    }
    const std::string wanted = FoldCase(key);
    for (size_t i = 0; i < s->m_KeyNames.size(); ++i) {
        if (FoldCase(s->m_KeyNames[i]) == wanted) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Appends without looking for an existing section of that name; the by-name SetText searches first
// when it wants to reuse one.
uint32_t TConfigFile::AddSection(std::string_view section) {
    m_Sections.emplace_back();
    m_SectionNames.emplace_back(section);
    return static_cast<uint32_t>(m_Sections.size() - 1);
}

std::string TConfigFile::SectionName(uint32_t section) const {
    return TextAt(m_SectionNames, section);
}

uint32_t TConfigFile::KeyCount(uint32_t section) const {
    const TConfigSection* s = SectionAt(section);
    return s == nullptr ? 0 : static_cast<uint32_t>(s->m_KeyNames.size());
}

uint32_t TConfigFile::KeyCount(std::string_view section) const {
    return KeyCount(PositionOf(section));
}

std::string TConfigFile::KeyName(uint32_t section, uint32_t key) const {
    const TConfigSection* s = SectionAt(section);
    return s == nullptr ? std::string() : TextAt(s->m_KeyNames, key);
}

std::string TConfigFile::KeyName(std::string_view section, uint32_t key) const {
    return KeyName(PositionOf(section), key);
}

std::string TConfigFile::GetText(uint32_t section, uint32_t key,
                                 std::string_view defaultText) const {
    const TConfigSection* s = SectionAt(section);
    if (s == nullptr || key >= s->m_Values.size()) {
        return std::string(defaultText);
    }
    return s->m_Values[key];
}

// One test on the key covers both a missing section and a missing key. A key that is present with
// nothing after "=" returns the empty text, not the default.
std::string TConfigFile::GetText(std::string_view section, std::string_view key,
                                 std::string_view defaultText) const {
    const uint32_t position = PositionOf(section);
    const int32_t k = FindKey(position, key);
    if (k < 0) {
        return std::string(defaultText);
    }
    return GetText(position, static_cast<uint32_t>(k), defaultText);
}

// The default is turned into text and parsed like a stored value, so both take the same path.
int32_t TConfigFile::GetInt(std::string_view section, std::string_view key,
                            int32_t defaultValue) const {
    return common::LeadingNumber(GetText(section, key, Printed("%d", defaultValue)));
}

// The default passes through "%f" and keeps six decimals: 0.1234567 comes back as 0.123457.
double TConfigFile::GetReal(std::string_view section, std::string_view key,
                            double defaultValue) const {
    return std::atof(GetText(section, key, Printed("%f", defaultValue)).c_str());
}

int32_t TConfigFile::GetFormatted(std::string_view section, std::string_view key,
                                  const char* format, void* const (&d)[16]) const {
    const std::string text = GetText(section, key, "");
    if (text.empty() || format == nullptr) {
        return 0;
    }
    // All sixteen pointers are passed whatever the format uses, since sscanf ignores surplus
    // arguments. The result is the number of converted fields, or EOF when the text ends before
    // the first conversion. Each destination the format uses must point to an object of the
    // matching type.
    return std::sscanf(text.c_str(), format, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8],
                       d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
}

bool TConfigFile::SetText(uint32_t section, uint32_t key, std::string_view value) {
    TConfigSection* s = SectionAt(section);
    if (s == nullptr || key >= s->m_Values.size()) {
        return false;
    }
    s->m_Values[key] = value;
    return true;
}

// With create false this only overwrites an existing value and changes nothing when the section or
// key is missing.
bool TConfigFile::SetText(std::string_view section, std::string_view key, std::string_view value,
                          bool create) {
    int32_t position = FindSection(section);
    if (position < 0) {
        if (!create) {
            return false;
        }
        position = static_cast<int32_t>(AddSection(section));
    }
    // Take this reference only after AddSection, because growing m_Sections can move its elements.
    TConfigSection& s = m_Sections[static_cast<size_t>(position)];
    const int32_t k = FindKey(static_cast<uint32_t>(position), key);
    if (k >= 0) {
        s.m_Values[static_cast<size_t>(k)] = value;
        return true;
    }
    if (!create) {
        return false;
    }
    // Name and value are appended together so that one index keeps serving both lists.
    s.m_KeyNames.emplace_back(key);
    s.m_Values.emplace_back(value);
    return true;
}

bool TConfigFile::SetInt(std::string_view section, std::string_view key, int32_t value,
                         bool create) {
    return SetText(section, key, Printed("%d", value), create);
}

bool TConfigFile::SetReal(std::string_view section, std::string_view key, double value,
                          bool create) {
    return SetText(section, key, Printed("%f", value), create);
}

bool TConfigFile::SetFormatted(std::string_view section, std::string_view key, const char* format,
                               ...) {
    if (format == nullptr) {
        return false;
    }
    char text[kFormattedRoom];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length the full text needs, so n of 2048 or more means the buffer
    // holds a cut text. It is refused rather than stored short.
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) {
        platform::LogLine(platform::LogLevel::Err, "TConfigFile::SetFormatted: a text of " +
                                                       std::to_string(n) + " bytes does not fit " +
                                                       std::to_string(kFormattedRoom));
        return false;
    }
    return SetText(section, key, std::string_view(text, static_cast<size_t>(n)), true);
}

bool TConfigFile::RemoveKey(std::string_view section, std::string_view key) {
    const uint32_t position = PositionOf(section);
    const int32_t k = FindKey(position, key);
    if (k < 0) {
        return false;
    }
    // A found key proves that the section exists, so position is a valid index here.
    TConfigSection& s = m_Sections[position];
    Erase(s.m_KeyNames, static_cast<uint32_t>(k));
    Erase(s.m_Values, static_cast<uint32_t>(k));
    return true;
}

// Removes the first section of that name with its keys and comments; the sections behind it move
// down one position.
bool TConfigFile::RemoveSection(std::string_view section) {
    const uint32_t position = PositionOf(section);
    if (position >= m_Sections.size()) {
        return false;
    }
    Erase(m_Sections, position);
    Erase(m_SectionNames, position);
    return true;
}

void TConfigFile::AddHeaderComment(std::string_view comment) {
    m_HeaderComments.emplace_back(comment);
}

std::string TConfigFile::HeaderComment(uint32_t comment) const {
    return TextAt(m_HeaderComments, comment);
}

bool TConfigFile::RemoveHeaderComment(uint32_t comment) {
    return Erase(m_HeaderComments, comment);
}

uint32_t TConfigFile::SectionCommentCount(uint32_t section) const {
    const TConfigSection* s = SectionAt(section);
    return s == nullptr ? 0 : static_cast<uint32_t>(s->m_Comments.size());
}

uint32_t TConfigFile::SectionCommentCount(std::string_view section) const {
    return SectionCommentCount(PositionOf(section));
}

bool TConfigFile::AddSectionComment(uint32_t section, std::string_view comment) {
    TConfigSection* s = SectionAt(section);
    if (s == nullptr) {
        return false;
    }
    s->m_Comments.emplace_back(comment);
    return true;
}

bool TConfigFile::AddSectionComment(std::string_view section, std::string_view comment) {
    return AddSectionComment(PositionOf(section), comment);
}

std::string TConfigFile::SectionComment(uint32_t section, uint32_t comment) const {
    const TConfigSection* s = SectionAt(section);
    return s == nullptr ? std::string() : TextAt(s->m_Comments, comment);
}

std::string TConfigFile::SectionComment(std::string_view section, uint32_t comment) const {
    return SectionComment(PositionOf(section), comment);
}

bool TConfigFile::RemoveSectionComment(uint32_t section, uint32_t comment) {
    TConfigSection* s = SectionAt(section);
    return s != nullptr && Erase(s->m_Comments, comment);
}

bool TConfigFile::RemoveSectionComment(std::string_view section, uint32_t comment) {
    return RemoveSectionComment(PositionOf(section), comment);
}

// True means that the section exists, even if it had no comments.
bool TConfigFile::ClearSectionComments(uint32_t section) {
    TConfigSection* s = SectionAt(section);
    if (s == nullptr) {
        return false;
    }
    s->m_Comments.clear();
    return true;
}

bool TConfigFile::ClearSectionComments(std::string_view section) {
    return ClearSectionComments(PositionOf(section));
}

const TConfigFile::TConfigSection* TConfigFile::SectionAt(uint32_t section) const {
    return section < m_Sections.size() ? &m_Sections[section] : nullptr;
}

TConfigFile::TConfigSection* TConfigFile::SectionAt(uint32_t section) {
    return section < m_Sections.size() ? &m_Sections[section] : nullptr;
}

// Converting -1 to an unsigned value past the end lets the bounds check in SectionAt turn an
// unknown name into a null section.
uint32_t TConfigFile::PositionOf(std::string_view section) const {
    const int32_t position = FindSection(section);
    return position < 0 ? kAbsent : static_cast<uint32_t>(position);
}

}  // namespace pelk::requestgate
