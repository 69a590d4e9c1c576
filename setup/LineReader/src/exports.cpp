// The library's bound-by-name surface: the factory behind "LineReader.clsLineReader".

#include "line_reader.h"
#include "pelk/platform/export.h"

PELK_EXPORT linereader::IclsLineReader* CreateclsLineReader() {
    try {
        return new linereader::LineReader();
    } catch (...) {
        return nullptr;
    }
}
