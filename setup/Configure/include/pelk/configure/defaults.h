#pragma once
// The installation's registry layout as the setup program creates it: the eighteen default
// values below SOFTWARE\Pelk in their order. The simulator password is not in the code: it is a
// setting of the setup program, read from its settings file beside the program.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelk::configure {

// The settings file beside the setup program ("pelk-configure.ini", section [SIMULATOR], key
// Password); found beside the running program or in ../bin of it. Empty when none is found.
std::filesystem::path SettingsFile();
// The simulator password of the settings file; empty when it has none.
std::string SimulatorPassword(const std::filesystem::path& settingsFile);

// Writes the eighteen values as REG_SZ. A failed write stops the sequence at that value and
// names it in *failed; the values before it stay.
bool SaveDefaultValues(const std::filesystem::path& settingsFile, std::string* failed = nullptr);

}  // namespace pelk::configure
