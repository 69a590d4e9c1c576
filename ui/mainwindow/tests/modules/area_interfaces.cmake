# Writes OUTPUT: the typed-call interfaces of the *Calls.h headers of DIR, each found by the
# stand-in its header defines beside it (template <> class NotLoaded<X>), so that a new interface
# joins the list without anyone writing it down.
#     cmake -DDIR=<ui/shell/modules> -DOUTPUT=<header> -P area_interfaces.cmake
file(GLOB headers "${DIR}/*Calls.h")
list(SORT headers)
set(includes "")
set(types "")
set(names "")
foreach(header IN LISTS headers)
    file(STRINGS "${header}" lines REGEX "^class NotLoaded<[A-Za-z0-9_]+>")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^class NotLoaded<([A-Za-z0-9_]+)>.*" "\\1" name "${line}")
        get_filename_component(file "${header}" NAME)
        string(APPEND includes "#include \"shell/modules/${file}\"\n")
        list(APPEND types "modules::${name}")
        list(APPEND names "\"${name}\"")
    endforeach()
endforeach()
list(JOIN types ", " types)
list(JOIN names ", " names)
file(WRITE "${OUTPUT}"
     "// Written by the build (area_interfaces.cmake): the interfaces whose headers define a\n"
     "// stand-in.\n"
     "#pragma once\n\n${includes}\n"
     "template <typename... Calls>\nstruct InterfaceList {};\n\n"
     "using AreaInterfaces = InterfaceList<${types}>;\n"
     "inline constexpr const char* kAreaInterfaceNames[] = {${names}};\n")
