#pragma once
// The version text of an installed file and the small updater agent around it.
//
// Libraries and programs here carry no version resource, so every file's version text is its
// last-write time, "mm/dd/yyyy  hh:mm" in local time (two blanks): the stamps of the module
// lists compare by time alone.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelk::update {

inline constexpr std::size_t kFileTimeTextSize = 50;

class TUpdateAgent {
public:
    TUpdateAgent();
    virtual ~TUpdateAgent();
    TUpdateAgent(const TUpdateAgent&) = delete;
    TUpdateAgent& operator=(const TUpdateAgent&) = delete;

    // The last-write time text of the file; " " when the file cannot be read.
    std::string GetFileVersionText(const std::filesystem::path& file) const;
    // The last-write time text of an open file; false (text untouched) when its time cannot be
    // read.
    static bool FormatFileTime(int descriptor, std::string& text);

    // Whether the agent's internet layer is ready.
    bool IsConnected() const { return connected_; }
    // 0 complete, 1 not connected, 2 the URL did not open, 4 the transfer or writing failed.
    // A reply chunk holding "404 Not Found" fails the transfer and is not written. The URL is
    // replaced by its canonical form.
    int DownloadFile(std::string& url, const std::filesystem::path& local) const;

    // 1 a is newer, -1 b is newer, 0 equal; -21 a malformed, -22 b malformed. Dotted numbers of
    // up to four pieces, empty pieces skipped, missing ones 0.
    static int CompareVersions(std::string_view a, std::string_view b);

    // The running program's file.
    static std::string GetModulePath();
    // Keeps the current executable as "OldExecutable.bak" beside it and moves the new file to
    // its name. Replacing at the next system start is not available here: false.
    static bool ReplaceExecutable(const std::filesystem::path& current,
                                  const std::filesystem::path& replacement, bool atRestart);

private:
    bool connected_ = false;
};

}  // namespace pelk::update
