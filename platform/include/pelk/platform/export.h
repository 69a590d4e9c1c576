#pragma once

// Marks a function of a shared library as part of its bound-by-name surface. Every library is
// built with hidden visibility; only what carries this mark can be found by GetProcAddress.
#define PELK_EXPORT extern "C" __attribute__((visibility("default")))

// Marks a C++ declaration of libplatform.so (and the few other libraries linked at build time)
// as visible to the libraries and programs that link it.
#define PELK_API __attribute__((visibility("default")))
