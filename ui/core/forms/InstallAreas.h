#pragma once
// The window layer's start: every library the program (or a test) links installs its
// registrations, lowest level first. Call it once the QApplication exists and before any window
// is made; calling it again does nothing. Its body is written by the build for each program and
// test from the libraries it links (pelk_ui_write_installers in ui/CMakeLists.txt).

namespace pelkui {
void InstallAreas();
}  // namespace pelkui
