#pragma once
// The bus callbacks of FundBooks, for the handler's topic table and the fuzz target.
#include <cstdint>

namespace fundbooks {

int32_t OnBookQuery(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryReply(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryNotSent(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnSystematicRequest(const char16_t* topic, const char16_t* key, void* data,
                            intptr_t length);

}  // namespace fundbooks
