// pelk-module-lister [CM]
// Writes C:\Corvane\ModuleEntries.txt (below PELK_ROOT) when it does not exist: one module-list
// line per file of the installation; "CM" names programs and libraries by zip archives. Prints
// nothing and ends with 0 in every case.
#include <string_view>

#include "module_lister.h"

int main(int argc, char** argv) {
    const bool archiveNaming = argc == 2 && std::string_view(argv[1]) == "CM";
    pelk::modulelister::WriteModuleList(archiveNaming);
    return 0;
}
