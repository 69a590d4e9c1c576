#include "pelk/update/module_list.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace pelk::update {

namespace {

// The reading rules as one character-at-a-time machine, so that a file is never held whole.
class ListReader {
public:
    explicit ListReader(bool withCompanyTag, ModuleList& list)
        : list_(list), state_(withCompanyTag ? State::TagSpace : State::Outside) {}

    // False once the list is full.
    bool Feed(char c) {
        switch (state_) {
            case State::TagSpace:
                if (!IsSpace(c)) {
                    state_ = State::TagWord;
                    AddToTag(c);
                }
                return true;
            case State::TagWord:
                if (IsSpace(c)) {
                    state_ = State::Outside;  // the one character after the word is skipped
                } else {
                    AddToTag(c);
                }
                return true;
            case State::Outside:
                Dispatch(c);
                return true;
            case State::InField:
                break;
        }
        const char end = field_ == 3 ? '>' : kEnds[field_];
        if (c == '>' && field_ != 3) {
            Abandon();  // a record cut short
            return true;
        }
        if (c == end) {
            if (field_ == 3) {
                return Complete();
            }
            state_ = State::Outside;
            Dispatch(c);
            return true;
        }
        std::string& text = Field(field_);
        if (text.size() < kMaxListField) {
            text.push_back(c);
        } else {
            overlong_ = true;
        }
        return true;
    }

private:
    enum class State { TagSpace, TagWord, Outside, InField };
    static constexpr char kStarts[4] = {'<', ':', ';', '='};
    static constexpr char kEnds[3] = {':', ';', '='};

    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

    void AddToTag(char c) {
        if (list_.company.size() < kMaxListField) {
            list_.company.push_back(c);
        }
    }

    std::string& Field(int index) {
        switch (index) {
            case 0:
                return record_.SourceName;
            case 1:
                return record_.ModuleName;
            case 2:
                return record_.RelativePath;
            default:
                return record_.Stamp;
        }
    }

    void Dispatch(char c) {
        for (int i = 0; i < 4; ++i) {
            if (c == kStarts[i]) {
                if (i == 0) {
                    Abandon();  // a new record starts from nothing
                }
                field_ = i;
                Field(i).clear();
                state_ = State::InField;
                return;
            }
        }
    }

    void Abandon() {
        record_ = {};
        overlong_ = false;
        state_ = State::Outside;
    }

    bool Complete() {
        if (!overlong_ && !record_.ModuleName.empty()) {
            list_.records.push_back(record_);
        }
        Abandon();
        return list_.records.size() < kMaxListRecords;
    }

    ModuleList& list_;
    State state_;
    int field_ = 0;
    ModuleRecord record_;
    bool overlong_ = false;
};

long DigitsOf(const std::string& text) {
    long number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || number > 99'999'999'999'999'999L / 10) {
            break;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

// The characters at the 1-based positions first..last that the text holds.
std::string Piece(std::string_view text, std::size_t first, std::size_t last) {
    if (text.size() < first) {
        return {};
    }
    return std::string(text.substr(first - 1, last - first + 1));
}

constexpr std::size_t kMaxStampPart = 19;

}  // namespace

ModuleList ParseModuleList(std::string_view text, bool withCompanyTag) {
    ModuleList list;
    ListReader reader(withCompanyTag, list);
    for (const char c : text) {
        if (!reader.Feed(c)) {
            break;
        }
    }
    return list;
}

bool ReadModuleListFile(const std::filesystem::path& file, bool withCompanyTag, ModuleList& list) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    ModuleList read;
    ListReader reader(withCompanyTag, read);
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        if (!reader.Feed(*it)) {
            break;
        }
    }
    list = std::move(read);
    return true;
}

bool IsExecutableName(std::string_view moduleName) {
    for (const std::string_view ext : {".exe", ".dll"}) {
        const std::size_t at = moduleName.find(ext);
        if (at != std::string_view::npos && at > 0) {
            return true;
        }
    }
    return false;
}

void AddToMap(const std::vector<ModuleRecord>& records, ModuleMap& map) {
    for (const ModuleRecord& r : records) {
        map[r.ModuleName] =
            FileInfo{r.SourceName, r.RelativePath, r.Stamp, IsExecutableName(r.ModuleName)};
    }
}

std::string FormatModuleLine(const ModuleRecord& r) {
    return "<" + r.SourceName + ":" + r.ModuleName + ";" + r.RelativePath + "=" + r.Stamp + ">\r\n";
}

long Date_to_Num(std::string_view date) {
    return DigitsOf(Piece(date, 7, 10) + Piece(date, 1, 2) + Piece(date, 4, 5));
}

long Time_to_Num(std::string_view time) {
    return DigitsOf(Piece(time, 1, 2) + Piece(time, 4, 5) + Piece(time, 7, 8) +
                    Piece(time, 10, 12));
}

bool CompareLMTS(std::string_view serverStamp, std::string_view localStamp) {
    const auto split = [](std::string_view stamp, std::string_view& date, std::string_view& time) {
        const std::size_t blank = stamp.find(' ');
        if (blank == std::string_view::npos) {
            date = time = {};
            return;
        }
        date = stamp.substr(0, std::min(blank, kMaxStampPart));
        time =
            blank + 2 < stamp.size() ? stamp.substr(blank + 2, kMaxStampPart) : std::string_view();
    };
    std::string_view serverDate, serverTime, localDate, localTime;
    split(serverStamp, serverDate, serverTime);
    split(localStamp, localDate, localTime);
    const long server = Date_to_Num(serverDate);
    const long local = Date_to_Num(localDate);
    if (server == local) {
        return Time_to_Num(serverTime) > Time_to_Num(localTime);
    }
    return server > local;
}

}  // namespace pelk::update
