#pragma once
// The day's file below the root (sim/day-<yyyymmdd>.txt), which the order engine keeps: a server
// started again on the same day reads its day back from it. Other families keep their records
// in the same file under a kind of their own: each changed record is appended whole, and at
// start the family reads its lines back, the last line of a record being its state.
//
// Lines are a kind and tab-separated fields; text fields are written with DayText, which leaves
// no tab or line end in them, and read with DayFields.

#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::sim {

class Simulator;

class DayFile {
public:
    virtual ~DayFile() = default;
    // The kind's lines the file held when the server started, in file order, without the kind.
    virtual std::vector<std::string> DayLines(std::string_view kind) const = 0;
    // A line of the kind, written with the engine's next changes; nothing while no day is kept.
    virtual void KeepDayLine(std::string_view kind, std::string fields) = 0;
};

// The simulator's day file (its order engine, built at first use); null without an engine.
std::shared_ptr<DayFile> DayFileOf(const Simulator& simulator);

// "=" then the text with '%', tabs, line ends and other control bytes as %XX.
std::string DayText(std::string_view text);
std::optional<std::string> DayUntext(std::string_view field);
std::vector<std::string_view> DaySplit(std::string_view line, char separator);
// The lines of a kept file's text, without their line ends (LF or CRLF). A last piece without
// a line end is a write a crash cut short: left out, and cut set.
std::vector<std::string_view> DayFileLines(std::string_view text, bool* cut);

// Reads fields in order; any that is missing or not of its kind spoils the line.
class DayFields {
public:
    explicit DayFields(std::vector<std::string_view> fields) : fields_(std::move(fields)) {}
    DayFields(std::string_view line, char separator) : fields_(DaySplit(line, separator)) {}
    template <typename T>
    DayFields& Number(T& value) {
        const std::string_view f = Next();
        const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
        ok_ = ok_ && !f.empty() && ec == std::errc() && end == f.data() + f.size();
        return *this;
    }
    DayFields& String(std::string& value) {
        const auto text = DayUntext(Next());
        ok_ = ok_ && text.has_value();
        if (text) {
            value = *text;
        }
        return *this;
    }
    DayFields& Flag(bool& value) {
        int n = 0;
        Number(n);
        value = n != 0;
        return *this;
    }
    // The fields not read yet, for a list that closes the line.
    std::vector<std::string_view> Rest() {
        std::vector<std::string_view> rest(fields_.begin() + static_cast<long>(next_),
                                           fields_.end());
        next_ = fields_.size();
        return rest;
    }
    bool ok() const { return ok_ && next_ == fields_.size(); }

private:
    std::string_view Next() {
        if (next_ >= fields_.size()) {
            ok_ = false;
            return {};
        }
        return fields_[next_++];
    }
    std::vector<std::string_view> fields_;
    size_t next_ = 0;
    bool ok_ = true;
};

// Fields joined by tabs, each as a stream writes it (texts go through DayText first).
template <typename... T>
std::string DayLine(const T&... fields) {
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : "\t") << fields, first = false), ...);
    return out.str();
}

}  // namespace pelk::sim
