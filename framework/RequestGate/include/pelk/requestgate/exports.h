#pragma once
// The entry points of libRequestGate.so as its binders declare them. Bind by name
// (platform::BindProc); never link the library.

#include <cstdint>

namespace pelk::requestgate {

using InitialiseRequestGateFn = int32_t();
using UnInitialiseRequestGateFn = int32_t();
// CreateBufferforNT(block, out, &length): frames a transport block (u32 L, the request header,
// the body) behind the application header into out, which must hold 82 + L - 20 bytes. 1, or 0
// (nothing written, length 0) for a block whose frame would exceed 1024 bytes.
using CreateBufferforNTFn = int32_t(const char* block, char* out, int32_t* length);
// SetInstrList(code): one instrumented message type of the server's list (at most 10 kept).
using SetInstrListFn = int32_t(const char* code);
// GetSessContext(): a new 19-byte copy of the session context; the caller frees it (free).
using GetSessContextFn = char*();

}  // namespace pelk::requestgate
