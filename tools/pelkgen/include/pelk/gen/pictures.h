#pragma once
// The message window's blink pictures of a demo or test installation: "Ok.ico" (a green tick on
// 16 x 16 pixels, one 32-bit image) and "Error.bmp" (a red disc with a white cross, 16 x 16,
// 24-bit), as the bytes of their files.

#include <string>

namespace pelk::gen {

std::string OkIcon();
std::string ErrorBitmap();

}  // namespace pelk::gen
