// The instrument master's five loaders over arbitrary file contents: byte 0 picks the master
// (equity, F&O, IPO, currency, commodity), the rest is the file. Nothing may crash, hang or
// read outside the file; the lookups then answer from whatever was taken.
#include <cstdint>
#include <fstream>
#include <string>

#include "collection.h"
#include "loaders.h"
#include "pelk/fuzz/sandbox.h"

extern "C" {
const char* GetUniqSymForNSESym(char*);
const char* GetDerivUniqueSymbol(char*);
int32_t GetExpiryDate(char*);
}

namespace {

const std::string& Folder() {
    static const pelk::fuzz::Sandbox sandbox;
    static const std::string folder = sandbox.root().string() + "/";
    return folder;
}

void Lookup(const char* (*lookup)(char*), const std::string& key) {
    std::string text = key;
    lookup(text.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string& folder = Folder();
    std::ofstream(folder + "M.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    scripmaster::MasterNames names;
    std::string* const slots[] = {&names.equity, &names.fo, &names.ipo, &names.currency,
                                  &names.commodity};
    *slots[data[0] % std::size(slots)] = "M.dat";
    scripmaster::LoadMasters(folder, names);

    Lookup(GetUniqSymForNSESym, "RAYEXQUA");
    Lookup(GetDerivUniqueSymbol, "FUTIDX-NIFTY-27Dec2007-XX");
    std::string unique = "101";
    GetExpiryDate(unique.data());
    scripmaster::MarketInfoCollection::Get().FindInstrumentByKey("5-11");

    scripmaster::ResetTables();
    scripmaster::MarketInfoCollection::Get().ClearForTests();
    return 0;
}
