/*
 * Keeps a Windows style registry as a tree in memory, backed by one REGEDIT4 text file. Reads go
 * through WithStore, which takes the lock and rereads the file if it changed, looking at most once
 * per check interval. Writes go through Mutate, which always looks at the file first, applies the
 * change and saves the whole tree, or puts the old tree back. A file that cannot be read or parsed
 * gives an empty store and blocks writes, so its content is not overwritten. Log lines raised
 * under the lock are queued and written after its release.
 */
#include "pelk/platform/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "internal.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/timer.h"

extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;
using internal::EqualsNoCase;

// A change made to the file by another process may go unseen by reads for this long.
constexpr auto kCheckInterval = std::chrono::milliseconds(100);
constexpr std::string_view kServersKey = "Pelk\\RegisteredServers";

// ---------------------------------------------------------------------------------------------
// The tree

struct Entry {
    std::string name;  // empty for the default value "@"
    RegValue value;
};

// Values and subkeys keep the order in which they were added, which is also the order in the file
// and in enumerations. Lookups are linear and ignore case.
struct Key {
    std::string name;
    std::vector<Entry> values;
    std::vector<Key> subkeys;
};

// The order must agree with the values of Hive: an index here is cast to a Hive when parsing, and
// a Hive is cast to an index in Store.
constexpr std::array<std::string_view, 3> kHiveNames = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",
                                                        "HKEY_CLASSES_ROOT"};

struct Store {
    std::array<Key, 3> hives;
    Key& operator[](Hive hive) { return hives[static_cast<size_t>(hive)]; }
};

std::vector<std::string_view> SplitKey(std::string_view key) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    // Empty segments are dropped, so "\A\\B\" gives A and B. The views point into the argument,
    // which must outlive them.
    while (start <= key.size()) {
        const size_t end = std::min(key.find('\\', start), key.size());
        if (end > start) {
            segments.push_back(key.substr(start, end - start));
        }
        start = end + 1;
    }
    return segments;
}

// The pointer stays good only until the subkeys of this key change, since adding or erasing may
// move the elements of the vector.
Key* FindChild(Key& key, std::string_view name) {
    for (Key& sub : key.subkeys) {
        if (EqualsNoCase(sub.name, name)) {
            return &sub;
        }
    }
    return nullptr;
}

// Walks the path without building a list: this is the path of every cached read.
Key* FindKey(Key& root, std::string_view path) {
    Key* key = &root;
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        // Empty segments are skipped just as in SplitKey, so both read a path alike. An empty path
        // gives the root itself.
        if (end > start) {
            key = FindChild(*key, path.substr(start, end - start));
            if (key == nullptr) {
                return nullptr;
            }
        }
        start = end + 1;
    }
    return key;
}

Key& CreateKey(Key& root, std::string_view path) {
    Key* key = &root;
    for (const std::string_view segment : SplitKey(path)) {
        Key* child = FindChild(*key, segment);
        // Missing levels are added on the way, existing ones reused whatever their case. The new
        // child is fetched with back() after push_back, because earlier pointers into that vector
        // may have become invalid.
        if (child == nullptr) {
            key->subkeys.push_back(Key{std::string(segment), {}, {}});
            child = &key->subkeys.back();
        }
        key = child;
    }
    return *key;
}

bool DeleteKey(Key& root, std::string_view path) {
    std::vector<std::string_view> segments = SplitKey(path);
    if (segments.empty()) {
        return false;  // a hive itself is never deleted
    }
    const std::string_view last = segments.back();
    segments.pop_back();
    Key* parent = &root;
    for (const std::string_view segment : segments) {
        parent = FindChild(*parent, segment);
        if (parent == nullptr) {
            return false;
        }
    }
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
        if (EqualsNoCase(it->name, last)) {
            // Erasing the element removes the whole subtree with its values.
            parent->subkeys.erase(it);
            return true;
        }
    }
    return false;
}

Entry* FindValue(Key& key, std::string_view name) {
    for (Entry& entry : key.values) {
        if (EqualsNoCase(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

void SetValue(Key& key, std::string_view name, RegValue value) {
    if (Entry* entry = FindValue(key, name)) {
        // Both type and data are replaced.
        entry->value = std::move(value);  // the first writer's spelling stays
        return;
    }
    key.values.push_back({std::string(name), std::move(value)});
}

bool DeleteValue(Key& key, std::string_view name) {
    for (auto it = key.values.begin(); it != key.values.end(); ++it) {
        if (EqualsNoCase(it->name, name)) {
            key.values.erase(it);
            return true;
        }
    }
    return false;
}

// Names the text file can carry: a line break or NUL cannot be written back.
bool IsStorableName(std::string_view name) {
    // The length of 3 is given because the text holds a NUL, which would otherwise end it early.
    return name.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------------
// The text form (REGEDIT4)

struct Op {
    enum Kind { CreateKey, DeleteKey, SetValue, DeleteValue } kind;
    Hive hive;
    std::string key;
    std::string name;
    RegValue value;
};

// The line counts from 1, as shown to the user.
struct ParseError {
    size_t line = 0;
    std::string reason;
};

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = internal::AsciiLower(c);
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// 1 to maxDigits hex digits, nothing else.
bool ParseHexNumber(std::string_view digits, size_t maxDigits, uint32_t* value) {
    // The callers allow at most 8 digits, which is what uint32_t holds, so the sum below cannot
    // overflow.
    if (digits.empty() || digits.size() > maxDigits) {
        return false;
    }
    uint32_t number = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        number = number * 16 + static_cast<uint32_t>(digit);
    }
    *value = number;
    return true;
}

// Reads a quoted text starting at text[*pos] == '"'; \\ and \" are the only escapes.
bool ReadQuoted(std::string_view text, size_t* pos, std::string* out) {
    // On success the position is left just after the closing quote, which lets the caller check
    // what follows. On failure it is unchanged.
    size_t i = *pos + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            *pos = i + 1;
            return true;
        }
        // A backslash before any other character stands for itself, so "C:\Temp" written with a
        // single backslash is still read as meant.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out->push_back(text[i + 1]);
            i += 2;
            continue;
        }
        out->push_back(c);
        ++i;
    }
    return false;
}

bool ParseHexBytes(std::string_view list, std::vector<uint8_t>* out) {
    list = Trim(list);
    // "hex:" with nothing after it is a valid value of no bytes.
    if (list.empty()) {
        return true;
    }
    size_t start = 0;
    // The loop also runs when start equals the size, so a trailing comma as in "01," leaves an
    // empty number and is refused. "0a, ff" gives the bytes 10 and 255.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        uint32_t value = 0;
        if (!ParseHexNumber(Trim(list.substr(start, comma - start)), 2, &value)) {
            return false;
        }
        out->push_back(static_cast<uint8_t>(value));
        start = comma + 1;
    }
    return true;
}

bool ParseHiveName(std::string_view name, Hive* hive) {
    for (size_t i = 0; i < kHiveNames.size(); ++i) {
        if (EqualsNoCase(name, kHiveNames[i])) {
            *hive = static_cast<Hive>(i);
            return true;
        }
    }
    return false;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Both "\n" and "\r\n" end a line. A line break at the very end of the text adds no empty
        // line after it.
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool ParseRegText(std::string_view text, std::vector<Op>* ops, ParseError* error) {
    // A UTF-8 byte order mark, as some editors write it, would otherwise spoil the header
    // comparison.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = SplitLines(text);
    bool header = false;
    bool haveKey = false;
    bool keyDeleted = false;
    Hive hive = Hive::LocalMachine;
    std::string keyPath;
    // The index counts from 0 and the reported line from 1. Returning false from here lets each
    // check end the parse in one statement.
    const auto fail = [&](size_t line, std::string reason) {
        error->line = line + 1;
        error->reason = std::move(reason);
        return false;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trim(lines[i]);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (!header) {
            if (line != "REGEDIT4" && line != "Windows Registry Editor Version 5.00") {
                return fail(i, "not a registry file (no REGEDIT4 line)");
            }
            header = true;
            continue;
        }
        if (line.front() == '[') {
            // Two brackets and at least one character are needed, so the inner text is not empty
            // when its first character is read.
            if (line.back() != ']' || line.size() < 3) {
                return fail(i, "unterminated key name");
            }
            std::string_view inner = line.substr(1, line.size() - 2);
            // "[-HKEY_CURRENT_USER\Soft]" deletes that key with all below it, while the same line
            // without the minus creates it.
            keyDeleted = inner.front() == '-';
            if (keyDeleted) {
                inner.remove_prefix(1);
            }
            const size_t slash = inner.find('\\');
            // Without a backslash the position is npos and the whole inner text is taken as the
            // hive name.
            if (!ParseHiveName(inner.substr(0, slash), &hive)) {
                return fail(i, "unknown root key");
            }
            keyPath = slash == std::string_view::npos ? std::string()
                                                      : std::string(inner.substr(slash + 1));
            // Checked on the split path, so a hive followed by nothing but backslashes is refused
            // as well.
            if (keyDeleted && SplitKey(keyPath).empty()) {
                return fail(i, "a root key cannot be deleted");
            }
            haveKey = true;
            ops->push_back({keyDeleted ? Op::DeleteKey : Op::CreateKey, hive, keyPath, {}, {}});
            continue;
        }
        if (line.front() != '"' && line.front() != '@') {
            return fail(i, "unexpected line");
        }
        // Values belong to the key header above them, and a deleted key cannot take any.
        if (!haveKey || keyDeleted) {
            return fail(i, "value outside a key");
        }
        std::string name;
        size_t pos = 0;
        if (line.front() == '"') {
            if (!ReadQuoted(line, &pos, &name)) {
                return fail(i, "unterminated value name");
            }
        } else {
            // "@" names the default value, which is stored under an empty name; a quoted empty
            // name means the same.
            pos = 1;
        }
        const std::string_view afterName = Trim(line.substr(pos));
        if (afterName.empty() || afterName.front() != '=') {
            return fail(i, "\"=\" expected after the value name");
        }
        std::string data(Trim(afterName.substr(1)));
        Op op{Op::SetValue, hive, keyPath, std::move(name), {}};
        // An unquoted minus deletes the value. The text "-" would come in quotes and so reach the
        // next branch.
        if (data == "-") {
            op.kind = Op::DeleteValue;
        } else if (!data.empty() && data.front() == '"') {
            std::string value;
            size_t end = 0;
            if (!ReadQuoted(data, &end, &value) ||
                !Trim(std::string_view(data).substr(end)).empty()) {
                return fail(i, "badly quoted text value");
            }
            op.value.type = RegType::Sz;
            op.value.data.assign(value.begin(), value.end());
            // The stored form of a text carries its terminator: "ab" becomes three bytes.
            op.value.data.push_back(0);
        } else if (internal::StartsWithNoCase(data, "dword:")) {
            uint32_t number = 0;
            if (!ParseHexNumber(std::string_view(data).substr(6), 8, &number)) {
                return fail(i, "bad dword value");
            }
            op.value.type = RegType::Dword;
            op.value.data.resize(4);
            // Kept in the byte order of the machine; AppendValue and ReadRegistryDword copy it
            // back the same way.
            std::memcpy(op.value.data.data(), &number, 4);
        } else if (internal::StartsWithNoCase(data, "hex")) {
            size_t at = 3;
            // Plain "hex:" is binary, while "hex(2):" carries the type number in hexadecimal. The
            // number is kept as it is, so types without a meaning here survive a rewrite.
            uint32_t type = static_cast<uint32_t>(RegType::Binary);
            if (at < data.size() && data[at] == '(') {
                const size_t close = data.find(')', at);
                if (close == std::string::npos ||
                    !ParseHexNumber(std::string_view(data).substr(at + 1, close - at - 1), 8,
                                    &type)) {
                    return fail(i, "bad hex type");
                }
                at = close + 1;
            }
            if (at >= data.size() || data[at] != ':') {
                return fail(i, "\":\" expected after hex");
            }
            std::string list = data.substr(at + 1);
            // A backslash at the end joins the next line to the list. The index moves with it, so
            // the outer loop goes on after the last line used, and an error in the bytes is
            // reported at that line.
            while (!list.empty() && list.back() == '\\') {
                list.pop_back();
                if (++i >= lines.size()) {
                    return fail(i - 1, "continuation at the end of the file");
                }
                list += Trim(lines[i]);
            }
            if (!ParseHexBytes(list, &op.value.data)) {
                return fail(i, "bad hex bytes");
            }
            op.value.type = static_cast<RegType>(type);
        } else {
            return fail(i, "unknown value data");
        }
        ops->push_back(std::move(op));
    }
    // Reached without a header when the text holds only blank lines and comments.
    if (!header) {
        return fail(0, "not a registry file (no REGEDIT4 line)");
    }
    return true;
}

void Apply(Store& store, const std::vector<Op>& ops) {
    // Order matters: a key deleted and then created again in one file ends up with just the values
    // listed after it.
    for (const Op& op : ops) {
        Key& hive = store[op.hive];
        switch (op.kind) {
            case Op::CreateKey:
                CreateKey(hive, op.key);
                break;
            case Op::DeleteKey:
                DeleteKey(hive, op.key);
                break;
            case Op::SetValue:
                // The key is created if need be, so a value still finds its place after its key
                // was removed by an earlier step.
                SetValue(CreateKey(hive, op.key), op.name, op.value);
                break;
            case Op::DeleteValue:
                // Deleting does not create the key, and a value that is not there is no error.
                if (Key* key = FindKey(hive, op.key)) {
                    DeleteValue(*key, op.name);
                }
                break;
        }
    }
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Escapes exactly the two characters that ReadQuoted restores, so C:\a is written as
        // "C:\\a".
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

// A text that the quoted form gives back unchanged: one terminator at the end, no line breaks.
bool IsQuotableText(const std::vector<uint8_t>& data) {
    if (data.empty() || data.back() != 0) {
        return false;
    }
    // The last byte is the terminator and is left out. A NUL or other control character before it
    // sends the value to the hex form; a tab may stay.
    for (size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] < 0x20 && data[i] != '\t') {
            return false;
        }
    }
    return true;
}

void AppendHex(std::string& out, std::string_view prefix, const std::vector<uint8_t>& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    // The distance to the last line break gives the current column, so a long value name makes the
    // first line wrap sooner.
    size_t column = out.size() - out.rfind('\n');
    for (size_t i = 0; i < data.size(); ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0xF];
        column += 2;
        if (i + 1 < data.size()) {
            out += ',';
            ++column;
            // Each byte with its comma takes 3 columns. A continuation line starts at 2 and passes
            // 76 after 25 bytes (2 + 75 = 77), when the backslash and line break follow. The break
            // comes only after a comma, so the last byte is not followed by a continuation.
            if (column > 76) {
                out += "\\\n  ";
                column = 2;
            }
        }
    }
}

void AppendValue(std::string& out, const Entry& entry) {
    if (entry.name.empty()) {
        out += '@';
    } else {
        AppendQuoted(out, entry.name);
    }
    out += '=';
    const RegValue& v = entry.value;
    // Text with an odd terminator or control characters falls through to the typed hex form, which
    // keeps each byte as it is.
    if (v.type == RegType::Sz && IsQuotableText(v.data)) {
        AppendQuoted(
            out, std::string_view(reinterpret_cast<const char*>(v.data.data()), v.data.size() - 1));
    } else if (v.type == RegType::Dword && v.data.size() == 4) {
        uint32_t number = 0;
        std::memcpy(&number, v.data.data(), 4);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        out += text;
    } else if (v.type == RegType::Binary) {
        AppendHex(out, "hex:", v.data);
    } else {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
        AppendHex(out, prefix, v.data);
    }
    out += '\n';
}

void AppendKey(std::string& out, const std::string& path, const Key& key, bool isHive) {
    // A hive without values of its own needs no header. Any other key gets one even when empty, as
    // it would otherwise be lost on the next load.
    if (!isHive || !key.values.empty()) {
        out += "\n[" + path + "]\n";
        for (const Entry& entry : key.values) {
            AppendValue(out, entry);
        }
    }
    // The values of a key must come before its subkeys, because a value line belongs to the last
    // header above it.
    for (const Key& sub : key.subkeys) {
        AppendKey(out, path + "\\" + sub.name, sub, false);
    }
}

std::string Serialize(const Store& store) {
    std::string out = "REGEDIT4\n";
    for (size_t i = 0; i < kHiveNames.size(); ++i) {
        AppendKey(out, std::string(kHiveNames[i]), store.hives[i], true);
    }
    return out;
}

bool ReadWholeFile(int fd, std::string* out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A read broken off by a signal is simply repeated. On any other error errno is left
            // for the caller and the text may be partial.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        out->append(buffer, static_cast<size_t>(n));
    }
}

// ---------------------------------------------------------------------------------------------
// The cache

struct RegistryState {
    std::mutex mutex;
    Store store;
    bool loaded = false;
    fs::path file;
    // Identifies the state of the file that the store was made from. A different stamp on disk
    // means that the store is out of date.
    internal::FileStamp stamp;
    // The file could not be read: it is left as it is and never rewritten from this store.
    bool unreadable = false;
    std::chrono::steady_clock::time_point lastCheck;
    fs::path overrideFile;
    // Lines written once the lock is released: the log sink may read the registry itself.
    std::vector<std::pair<LogLevel, std::string>> pendingLines;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

void Report(RegistryState& state, LogLevel level, std::string text) {
    state.pendingLines.emplace_back(level, std::move(text));
}

// The registry lock; the lines reported under it are written after it is released.
class LockedState {
public:
    // The state reference is declared before the lock and so is set first, which the lock needs to
    // reach the mutex.
    LockedState() : state_(State()), lock_(state_.mutex) {}
    ~LockedState() {
        std::vector<std::pair<LogLevel, std::string>> lines;
        // The lines are moved out while the lock is still held, as another thread may queue its
        // own as soon as it is released.
        lines.swap(state_.pendingLines);
        lock_.unlock();
        for (const auto& [level, text] : lines) {
            LogLine(level, text);
        }
    }
    LockedState(const LockedState&) = delete;
    LockedState& operator=(const LockedState&) = delete;
    RegistryState& operator*() const { return state_; }
    RegistryState* operator->() const { return &state_; }

private:
    RegistryState& state_;
    std::unique_lock<std::mutex> lock_;
};

fs::path CurrentFile(const RegistryState& state) {
    // The order is the override, then PELK_REGISTRY, then the file in the root. It is evaluated at
    // each look, so a changed variable takes effect without a restart.
    if (!state.overrideFile.empty()) {
        return state.overrideFile;
    }
    const char* env = std::getenv("PELK_REGISTRY");
    if (env != nullptr && env[0] != '\0') {
        return env;
    }
    return Root() / "registry.reg";
}

void Load(RegistryState& state, const fs::path& file) {
    state.file = file;
    // Set even if the load fails below, so that a bad file is not parsed and reported again on
    // every read but only after it changes.
    state.loaded = true;
    state.store = Store{};
    state.unreadable = false;
    state.stamp = {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        // A file that does not exist is an ordinary empty store that may be saved later. Any other
        // failure means there may be content that must not be replaced.
        if (openError != ENOENT) {
            state.unreadable = true;
            state.stamp = internal::StampOf(file);
            Report(state, LogLevel::Err,
                   "registry file " + file.string() +
                       " cannot be opened: " + FormatMessage(openError) +
                       "; using an empty store and leaving the file as it is");
        }
        return;
    }
    // Taken from the open file before reading. If the file is changed during the read, the stamp
    // no longer matches and the next look loads it again.
    state.stamp = internal::StampOfFd(fd);
    std::string text;
    const bool read = ReadWholeFile(fd, &text);
    // Saved before close and the later calls can change it.
    const int readError = errno;
    ::close(fd);
    if (!read) {
        state.unreadable = true;
        Report(state, LogLevel::Err,
               "registry file " + file.string() + " cannot be read: " + FormatMessage(readError) +
                   "; using an empty store and leaving the file as it is");
        return;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return;  // an empty file is an empty store
    }
    std::vector<Op> ops;
    ParseError error;
    if (!ParseRegText(text, &ops, &error)) {
        state.unreadable = true;
        Report(state, LogLevel::Err,
               "registry file " + file.string() + " is damaged (line " +
                   std::to_string(error.line) + ": " + error.reason +
                   "); using an empty store and leaving the file as it is");
        return;
    }
    Apply(state.store, ops);
}

// Rereads the file when it changed; looks at it at most every check interval unless forced.
void Refresh(RegistryState& state, bool force) {
    // A first load, a forced look, or a clock that reads earlier than the last check all skip the
    // interval test.
    const auto now = SteadyNow();
    if (state.loaded && !force && now >= state.lastCheck &&
        now - state.lastCheck < kCheckInterval) {
        return;
    }
    state.lastCheck = now;
    const fs::path file = CurrentFile(state);
    // The path is compared as well as the stamp, since the override or the environment may now
    // point to another file.
    if (state.loaded && file == state.file && internal::StampOf(file) == state.stamp) {
        return;
    }
    Load(state, file);
}

bool Save(RegistryState& state) {
    const fs::path& file = state.file;
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
    }
    internal::FileStamp stamp;
    // The whole tree is written each time, readable and writable for the owner alone.
    if (!internal::WriteFileAtomicStamped(file, Serialize(state.store), 0600, &stamp)) {
        Report(state, LogLevel::Err,
               "registry file " + file.string() +
                   " cannot be written: " + FormatMessage(GetLastError()));
        return false;
    }
    // The stamp of the file just written is kept, so the next look does not take this change for a
    // foreign one and load it again.
    state.stamp = stamp;
    return true;
}

// fn runs under the lock and must return a copy, not a pointer or view into the store. It must not
// call the public registry functions either, as the mutex is not recursive.
template <typename Fn>
auto WithStore(Fn&& fn) {
    const LockedState state;
    Refresh(*state, false);
    return fn(state->store);
}

// fn receives the value or null, under the lock.
template <typename Fn>
auto WithValue(Hive hive, std::string_view key, std::string_view name, Fn&& fn) {
    return WithStore([&](Store& store) {
        // A missing key and a missing value both reach fn as null.
        Key* k = FindKey(store[hive], key);
        const Entry* entry = k == nullptr ? nullptr : FindValue(*k, name);
        return fn(entry == nullptr ? nullptr : &entry->value);
    });
}

// Applies a change and writes the file; on any failure the store is as it was.
bool Mutate(const std::function<bool(Store&)>& change) {
    const LockedState state;
    // Forced, so the change is applied to what is on disk now and not to a copy up to 100 ms old.
    Refresh(*state, true);
    if (state->unreadable) {
        Report(*state, LogLevel::Err,
               "registry file " + state->file.string() + " is not changed: it could not be read");
        return false;
    }
    // The full copy is the price of a simple way back. It is restored if the change reports false,
    // as when a key to delete is not there, and nothing is written in that case.
    Store before = state->store;
    if (!change(state->store) || !Save(*state)) {
        state->store = std::move(before);
        return false;
    }
    return true;
}

bool HasEnvironmentReference(std::string_view text) {
    const size_t open = text.find('%');
    if (open == std::string_view::npos) {
        return false;
    }
    const size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    // "%%" has nothing between its signs, so the search goes on from the second one: "%%PATH%" has
    // a reference, while "100%" and "%%" have none.
    return close > open + 1 || HasEnvironmentReference(text.substr(close));
}

const char* LookUpEnvironment(const std::string& name) {
    // An exact match goes first, and the scan without case is only for the rest. The pointer leads
    // into the environment itself and must be used before that changes.
    if (const char* value = std::getenv(name.c_str())) {
        return value;
    }
    // Windows names compare without case ("%Path%").
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view item = *entry;
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos && EqualsNoCase(item.substr(0, equals), name)) {
            return *entry + equals + 1;
        }
    }
    return nullptr;
}

// -1 means no override, 0 a forced no and 1 a forced yes.
std::atomic<int> g_adminOverride{-1};

}  // namespace

long QueryRegistryValue(Hive hive, std::string_view key, std::string_view name, RegType* type,
                        void* buffer, uint32_t* size) {
    // A buffer of unknown size cannot be filled.
    if (buffer != nullptr && size == nullptr) {
        return kRegError;
    }
    return WithValue(hive, key, name, [&](const RegValue* value) {
        if (value == nullptr) {
            return kRegNotFound;
        }
        if (type != nullptr) {
            *type = value->type;
        }
        // With neither buffer nor size the call only tests for the value and fetches its type.
        if (size == nullptr) {
            return kRegOk;
        }
        const auto need = static_cast<uint32_t>(value->data.size());
        // For a value of 10 bytes and a buffer of 4, nothing is copied, the size becomes 10 and
        // the caller can try again. Without a buffer the size is reported with kRegOk.
        if (buffer != nullptr && *size < need) {
            *size = need;
            return kRegMoreData;
        }
        // An empty value may have a null data pointer, which memcpy must not be given.
        if (buffer != nullptr && need > 0) {
            std::memcpy(buffer, value->data.data(), need);
        }
        *size = need;
        return kRegOk;
    });
}

std::optional<RegValue> ReadRegistry(Hive hive, std::string_view key, std::string_view name) {
    return WithValue(hive, key, name, [](const RegValue* value) {
        // The value is copied while the lock is held, so the result stays valid whatever happens
        // to the store.
        return value == nullptr ? std::nullopt : std::optional<RegValue>(*value);
    });
}

std::optional<std::string> ReadRegistryText(Hive hive, std::string_view key,
                                            std::string_view name) {
    return WithValue(hive, key, name, [](const RegValue* value) -> std::optional<std::string> {
        if (value == nullptr || (value->type != RegType::Sz && value->type != RegType::ExpandSz)) {
            return std::nullopt;
        }
        size_t length = value->data.size();
        // One terminator is dropped if there is one; data without it is returned whole. References
        // in an ExpandSz text are not expanded here.
        if (length > 0 && value->data[length - 1] == 0) {
            --length;
        }
        return std::string(reinterpret_cast<const char*>(value->data.data()), length);
    });
}

std::optional<uint32_t> ReadRegistryDword(Hive hive, std::string_view key, std::string_view name) {
    return WithValue(hive, key, name, [](const RegValue* value) -> std::optional<uint32_t> {
        if (value == nullptr || value->data.size() != 4) {
            return std::nullopt;
        }
        uint32_t number = 0;
        std::memcpy(&number, value->data.data(), 4);
        if (value->type == RegType::Dword) {
            return number;
        }
        if (value->type == RegType::DwordBigEndian) {
            // The bytes were copied in the order of a little-endian machine, so a big-endian
            // number has to be swapped: 00 00 00 05 gives 5.
            return __builtin_bswap32(number);
        }
        return std::nullopt;
    });
}

bool WriteRegistry(Hive hive, std::string_view key, std::string_view name, const RegValue& value) {
    // Refused before the store is touched, because a line break in a name would split its line and
    // make the whole file unreadable at the next load.
    if (!IsStorableName(name) || !IsStorableName(key)) {
        LogLine(LogLevel::Err, "registry: a key or value name holds a line break or NUL");
        return false;
    }
    return Mutate([&](Store& store) {
        // Missing keys on the way are created along with the value.
        SetValue(CreateKey(store[hive], key), name, value);
        return true;
    });
}

bool WriteRegistryText(Hive hive, std::string_view key, std::string_view name,
                       std::string_view value, std::optional<RegType> type) {
    RegValue v;
    // Without a given type the text decides: "%HOME%\x" is stored as ExpandSz, "100%" as Sz.
    v.type = type ? *type : (HasEnvironmentReference(value) ? RegType::ExpandSz : RegType::Sz);
    v.data.assign(value.begin(), value.end());
    v.data.push_back(0);
    return WriteRegistry(hive, key, name, v);
}

bool WriteRegistryDword(Hive hive, std::string_view key, std::string_view name, uint32_t value) {
    RegValue v;
    v.type = RegType::Dword;
    v.data.resize(4);
    std::memcpy(v.data.data(), &value, 4);
    return WriteRegistry(hive, key, name, v);
}

bool DeleteRegistryValue(Hive hive, std::string_view key, std::string_view name) {
    return Mutate([&](Store& store) {
        Key* k = FindKey(store[hive], key);
        // False when key or value is missing, and Mutate then leaves the file unwritten.
        return k != nullptr && DeleteValue(*k, name);
    });
}

bool DeleteRegistryKey(Hive hive, std::string_view key) {
    return Mutate([&](Store& store) { return DeleteKey(store[hive], key); });
}

bool RegistryKeyExists(Hive hive, std::string_view key) {
    // An empty path names the hive itself, which exists at all times.
    return WithStore([&](Store& store) { return FindKey(store[hive], key) != nullptr; });
}

std::vector<std::string> EnumRegistryValueNames(Hive hive, std::string_view key) {
    return WithStore([&](Store& store) {
        std::vector<std::string> names;
        if (const Key* k = FindKey(store[hive], key)) {
            for (const Entry& entry : k->values) {
                // The default value appears as an empty name.
                names.push_back(entry.name);
            }
        }
        return names;
    });
}

std::vector<std::string> EnumRegistrySubKeys(Hive hive, std::string_view key) {
    return WithStore([&](Store& store) {
        std::vector<std::string> names;
        if (const Key* k = FindKey(store[hive], key)) {
            for (const Key& sub : k->subkeys) {
                // Direct children only, each by its own name and not its full path.
                names.push_back(sub.name);
            }
        }
        return names;
    });
}

bool ImportRegFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since the logging and formatting that follow may change errno.
        const int error = errno;
        SetLastError(error);
        LogLine(LogLevel::Err,
                "registry import: cannot open " + file.string() + ": " + FormatMessage(error));
        return false;
    }
    std::string text;
    const bool read = ReadWholeFile(fd, &text);
    ::close(fd);
    if (!read) {
        LogLine(LogLevel::Err, "registry import: cannot read " + file.string());
        return false;
    }
    return ImportRegText(text, file.string());
}

bool ImportRegText(std::string_view text, std::string_view source) {
    std::vector<Op> ops;
    ParseError error;
    // The text is parsed in full before the store is locked, so a faulty file leaves no half
    // import behind.
    if (!ParseRegText(text, &ops, &error)) {
        LogLine(LogLevel::Err, "registry import: " + std::string(source) + " line " +
                                   std::to_string(error.line) + ": " + error.reason +
                                   "; nothing imported");
        return false;
    }
    return Mutate([&](Store& store) {
        // All steps share a single save. The result is merged into the tree, and keys the text
        // does not mention stay as they are.
        Apply(store, ops);
        return true;
    });
}

bool RegisterServer(std::string_view library) {
    const std::string name = internal::LibraryBaseName(library);
    if (name.empty() || !IsStorableName(library)) {
        return false;
    }
    // The base name is the value name and the library as given is its data. The type is fixed to
    // Sz so that a "%" in a path does not turn it into ExpandSz.
    return WriteRegistryText(Hive::ClassesRoot, kServersKey, name, library, RegType::Sz);
}

bool IsServerRegistered(std::string_view library) {
    const std::string name = internal::LibraryBaseName(library);
    // Registered means that the value exists; its data is not looked at.
    return !name.empty() && WithValue(Hive::ClassesRoot, kServersKey, name,
                                      [](const RegValue* value) { return value != nullptr; });
}

fs::path RegistryFilePath() {
    const LockedState state;
    // Works out the path without loading the file.
    return CurrentFile(*state);
}

void SetRegistryFileOverride(const fs::path& file) {
    const LockedState state;
    state->overrideFile = file;
    // The next access loads from the new place even if the check interval has not passed.
    state->loaded = false;
}

void ReloadRegistry() {
    const LockedState state;
    // Only marks the store as stale; the reading is left to the next access.
    state->loaded = false;
}

std::string ExpandEnvironmentStrings(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('%', i);
        if (open == std::string_view::npos) {
            break;
        }
        const size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        out.append(text.substr(i, open - i));
        const char* value =
            close > open + 1
                ? LookUpEnvironment(std::string(text.substr(open + 1, close - open - 1)))
                : nullptr;
        if (value != nullptr) {
            out += value;
            i = close + 1;
        } else {
            // Unknown: keep the "%" and look again from the closing one.
            out += '%';
            out.append(text.substr(open + 1, close - open - 1));
            i = close;
        }
    }
    // Whatever follows the last complete pair is copied unchanged, including a lone "%".
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

bool IsAdministrator() {
    const int forced = g_adminOverride.load();
    if (forced >= 0) {
        return forced == 1;
    }
    const char* env = std::getenv("PELK_ADMIN");
    return (env != nullptr && std::strcmp(env, "1") == 0) || ::geteuid() == 0;
}

void SetAdministratorForTests(std::optional<bool> value) {
    // An empty optional takes the override away again.
    g_adminOverride.store(value ? (*value ? 1 : 0) : -1);
}

}  // namespace platform
