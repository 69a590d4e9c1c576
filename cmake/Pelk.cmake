# Build conventions shared by every folder of the tree.
#
#   pelk_add_subdirectories(dir)     add dir, or each dir/<child> that has a CMakeLists.txt
#   pelk_add_children([except...])   add each child of the current folder with a CMakeLists.txt
#   pelk_shared_library(Name ...)    lib<Name>.so in <build>/lib, hidden visibility, bound by name
#   pelk_executable(name ...)        program in <build>/bin, finds its libraries in ../lib
#   pelk_test(name ...)              GoogleTest program registered with CTest
#   pelk_benchmark(name ...)         Google Benchmark program in <build>/bench
#   pelk_fuzz(name ...)              libFuzzer target (PELK_FUZZ) or a corpus replay test (GCC)
#   pelk_check_layers()              the layer check of each target, a step before its link

set(PELK_LIB_DIR "${CMAKE_BINARY_DIR}/lib")
set(PELK_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(PELK_TEST_BIN_DIR "${CMAKE_BINARY_DIR}/tests")
set(PELK_BENCH_BIN_DIR "${CMAKE_BINARY_DIR}/bench")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PELK_LIB_DIR}")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/archive")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PELK_BIN_DIR}")

# A compile that takes a precompiled header is cached only with this sloppiness; the build sets
# it itself, so that a machine with no ccache configuration hits too.
find_program(PELK_CCACHE ccache)
if(PELK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(pelk_launcher "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "${PELK_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER ${pelk_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${pelk_launcher})
endif()

# The loader binds every library by name when a program starts, so a changed shared library
# relinks nothing that links it; only its own link runs again.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

add_compile_options(-Wall -Wextra -Wnon-virtual-dtor)
# lld links a window test in about a fifth of the default linker's time, compressing the debug
# sections on all cores; a clean build has some six hundred links. The package list brings it.
find_program(PELK_LLD ld.lld)
if(PELK_LLD)
    add_link_options(-fuse-ld=lld)
endif()
# The window tests each link the whole program; compressed debug sections keep a build folder
# to a fraction of its size on disk.
add_link_options(-Wl,--compress-debug-sections=zlib)
if(PELK_WERROR)
    add_compile_options(-Werror)
endif()

if(PELK_SANITIZE)
    add_compile_options(-fsanitize=${PELK_SANITIZE} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${PELK_SANITIZE})
    if(PELK_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# In the fuzz build every library and program carries the coverage instrumentation, so that a
# fuzz target gets its feedback from the code it drives, not from the harness alone; the fuzz
# targets add the libFuzzer runtime and main.
if(PELK_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# intercept_tls_get_addr=0: GCC 12's leak checker misreads some thread-local blocks of libraries
# loaded at run time and crashes at exit.
set(PELK_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0")
# Environment every test and benchmark runs with.
set(PELK_TEST_ENVIRONMENT
    "PELK_LIBDIR=${PELK_LIB_DIR}"
    "PELK_ROOT=${CMAKE_BINARY_DIR}/test-root"
    "PELK_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "PELK_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=${PELK_ASAN_OPTIONS}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/tsan-suppressions.txt")
# On top of that for the tests that may show web pages: Chromium runs in their process (Qt
# WebEngine), and under AddressSanitizer its own code, which is not built with it, deletes objects
# with another size than it made them and keeps its singletons to the end. Those reports are
# Chromium's; the program's code stays checked for leaks and every other fault.
set(PELK_WEBENGINE_TEST_ENVIRONMENT
    "ASAN_OPTIONS=${PELK_ASAN_OPTIONS}:new_delete_type_mismatch=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-webengine-suppressions.txt")

# Shared libraries must resolve every symbol at link time, except under clang's sanitizers,
# whose runtime is linked into the executable only.
function(pelk_no_undefined target)
    if(NOT (PELK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# Precompiled headers: the standard and Qt Widgets headers the windows include, and GoogleTest for
# their tests. GCC takes a precompiled header only where -fPIC or -fPIE and the defines its headers
# read agree, so there are two, each built once by a target of its own and reused by all:
#   widgets   every library of the window layer (pelkcore, pelkwidgets, pelk_ui_library)
#   uitest    every window test and end-to-end suite (pelk_ui_test)
# The other tests take none: those on Qt Core compile with -fPIC, the rest with -fPIE, and GCC 12
# reports its own string's copies as out of bounds in some of them when they come precompiled.
# No header of the tree goes in one: a change to it would rebuild everything.
set(PELK_PCH_STANDARD
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
    <span> <sstream> <string> <string_view> <utility> <vector>)
set(PELK_PCH_WIDGETS
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QDate> <QDateEdit>
    <QDateTime> <QDir> <QEvent> <QFile> <QFileInfo> <QFont> <QFrame> <QGridLayout> <QGroupBox>
    <QHBoxLayout> <QHash> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QLocale>
    <QMdiArea> <QMdiSubWindow> <QMenu> <QMouseEvent> <QObject> <QPainter> <QPalette>
    <QPlainTextEdit> <QPointer> <QPushButton> <QRegularExpression> <QResizeEvent> <QScreen>
    <QScrollBar> <QString> <QStringList> <QStyle> <QTabBar> <QTableView> <QTemporaryDir> <QTimer>
    <QToolBar> <QVBoxLayout> <QVariant> <QWidget>)
set(PELK_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# pelk_precompiled_headers(target widgets|uitest): the target reuses that precompiled header.
function(pelk_precompiled_headers target kind)
    set(owner pelk_pch_${kind})
    if(NOT TARGET ${owner})
        set(stub "${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp")
        if(kind STREQUAL "widgets")
            add_library(${owner} OBJECT "${stub}")
            target_link_libraries(${owner} PRIVATE pelk::platform Qt6::Widgets Qt6::PrintSupport)
            set(headers ${PELK_PCH_STANDARD} ${PELK_PCH_WIDGETS})
        else()
            add_executable(${owner} "${stub}")
            set_target_properties(${owner} PROPERTIES
                RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/pch")
            target_link_libraries(${owner} PRIVATE pelk::testsupport GTest::gtest GTest::gmock
                                                   Qt6::Widgets Qt6::PrintSupport)
            set(headers ${PELK_PCH_STANDARD} ${PELK_PCH_WIDGETS} ${PELK_PCH_GTEST})
        endif()
        target_precompile_headers(${owner} PRIVATE ${headers})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

function(pelk_add_subdirectories dir)
    set(abs "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    if(EXISTS "${abs}/CMakeLists.txt")
        add_subdirectory(${dir})
        return()
    endif()
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${abs}" "${abs}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(EXISTS "${abs}/${child}/CMakeLists.txt")
            add_subdirectory("${dir}/${child}")
        endif()
    endforeach()
endfunction()

# Adds each child folder of the current folder that has a CMakeLists.txt, except those named.
function(pelk_add_children)
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
         "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(NOT child IN_LIST ARGN AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# What `./pelk run` builds (the pelk_run target): every program and every library bound by name,
# except those of the tests' own folders. The libraries the programs link come with them.
function(pelk_run_needs target)
    if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/(tests|bench|fuzz)(/|$)")
        set_property(GLOBAL APPEND PROPERTY PELK_RUN_TARGETS ${target})
    endif()
endfunction()

# pelk_shared_library(Name SOURCES ... [LIBS ...] [EXPORTS file] [NO_PLATFORM])
# A library the tree binds by name: lib<Name>.so, exports extern "C" and marked PELK_EXPORT.
# EXPORTS names a manifest (one export per line) that the export test resolves.
function(pelk_shared_library name)
    cmake_parse_arguments(ARG "NO_PLATFORM" "EXPORTS" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    # Tests that start the whole program build every library it may load (PELK_SHARED_LIBRARIES).
    set_property(GLOBAL APPEND PROPERTY PELK_SHARED_LIBRARIES ${name})
    pelk_run_needs(${name})
    set_target_properties(${name} PROPERTIES
        OUTPUT_NAME ${name}
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LIBRARY_OUTPUT_DIRECTORY "${PELK_LIB_DIR}"
        BUILD_RPATH "${PELK_LIB_DIR}"
        INSTALL_RPATH "$ORIGIN")
    pelk_no_undefined(${name})
    if(NOT ARG_NO_PLATFORM)
        target_link_libraries(${name} PRIVATE pelk::platform)
    endif()
    if(ARG_LIBS)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    endif()
    if(ARG_EXPORTS)
        get_filename_component(manifest "${ARG_EXPORTS}" ABSOLUTE)
        set_property(GLOBAL APPEND PROPERTY PELK_EXPORT_MANIFESTS "${name}=${manifest}")
    endif()
endfunction()

# pelk_executable(name SOURCES ... [LIBS ...])
function(pelk_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    pelk_run_needs(${name})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${PELK_BIN_DIR}"
        BUILD_RPATH "${PELK_LIB_DIR}"
        INSTALL_RPATH "$ORIGIN/../lib")
    target_link_libraries(${name} PRIVATE pelk::platform ${ARG_LIBS})
endfunction()

# pelk_test(name SOURCES ... [LIBS ...] [LABELS ...] [ENVIRONMENT ...] [TIMEOUT s]
#           [DEPENDS targets...] [RESOURCE_LOCK name] [PCH kind])
# DEPENDS lists the libraries a test loads by name, so that building the test builds them.
# RESOURCE_LOCK keeps the tests apart from every other test that names the same lock.
# PCH names the precompiled header it reuses (pelk_precompiled_headers); none unless told.
function(pelk_test name)
    if(NOT PELK_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "TIMEOUT;RESOURCE_LOCK;PCH"
                          "SOURCES;LIBS;LABELS;ENVIRONMENT;DEPENDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_PCH)
        pelk_precompiled_headers(${name} ${ARG_PCH})
    endif()
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${PELK_TEST_BIN_DIR}"
        BUILD_RPATH "${PELK_LIB_DIR}")
    target_link_libraries(${name} PRIVATE pelk::testsupport GTest::gtest GTest::gmock
                                          pelk::test_main ${ARG_LIBS})
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${name}_TESTS)
    # gtest_discover_tests flattens list-valued properties, so the environment and labels are
    # set by a script of our own that CTest runs after the discovered tests are added.
    set(environment ${PELK_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
    set(labels ${ARG_LABELS})
    set(extra "")
    if(ARG_RESOURCE_LOCK)
        set(extra "\n    RESOURCE_LOCK [==[${ARG_RESOURCE_LOCK}]==]")
    endif()
    # A folder of long tests sets PELK_TEST_COST: with no timings yet (a fresh build folder) CTest
    # starts tests in the order it has them, and the longest would start last.
    if(PELK_TEST_COST)
        string(APPEND extra "\n    COST ${PELK_TEST_COST}")
    endif()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
    file(WRITE "${script}"
        "if(NOT \"\${${name}_TESTS}\" STREQUAL \"\")\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
        "    ENVIRONMENT [==[${environment}]==]\n"
        "    TIMEOUT ${ARG_TIMEOUT}\n"
        "    LABELS [==[${labels}]==]${extra})\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# pelk_benchmark(name SOURCES ... [LIBS ...] [DEPENDS ...])
function(pelk_benchmark name)
    if(NOT PELK_BUILD_BENCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${PELK_BENCH_BIN_DIR}"
        BUILD_RPATH "${PELK_LIB_DIR}")
    target_link_libraries(${name} PRIVATE pelk::platform benchmark::benchmark ${ARG_LIBS})
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    set_property(GLOBAL APPEND PROPERTY PELK_BENCHMARKS ${name})
endfunction()

# pelk_fuzz(name SOURCES ... [LIBS ...] [DEPENDS ...] CORPUS dir [FLAGS ...] [STATEFUL])
# The sources define LLVMFuzzerTestOneInput. With PELK_FUZZ (clang) this is a libFuzzer
# program; otherwise a driver replays every file of the corpus as an ordinary test. FLAGS are
# libFuzzer options of the target's bounded runs. STATEFUL: the target keeps what it drives
# loaded from one input to the next (the components and their books), so a find may need its
# input delivered several times: every corpus file is then replayed PELK_FUZZ_REPLAYS times in a
# row, by the corpus replay test and before the bounded run.
set(PELK_FUZZ_REPLAYS 32)
function(pelk_fuzz name)
    cmake_parse_arguments(ARG "STATEFUL" "CORPUS" "SOURCES;LIBS;DEPENDS;FLAGS" ${ARGN})
    get_filename_component(corpus "${ARG_CORPUS}" ABSOLUTE)
    set(replays 1)
    if(ARG_STATEFUL)
        set(replays ${PELK_FUZZ_REPLAYS})
    endif()
    if(PELK_FUZZ)
        add_executable(${name} ${ARG_SOURCES})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(${name} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz"
            BUILD_RPATH "${PELK_LIB_DIR}")
        target_link_libraries(${name} PRIVATE pelk::platform ${ARG_LIBS})
        list(JOIN ARG_FLAGS " " flags)
        set_property(GLOBAL APPEND PROPERTY PELK_FUZZERS "${name}=${corpus}|${replays}|${flags}")
    elseif(PELK_BUILD_TESTS)
        add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/cmake/fuzz_replay.cpp")
        set_target_properties(${name} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY "${PELK_TEST_BIN_DIR}"
            BUILD_RPATH "${PELK_LIB_DIR}")
        target_link_libraries(${name} PRIVATE pelk::platform ${ARG_LIBS})
        add_test(NAME ${name}.corpus COMMAND ${name} --replays ${replays} "${corpus}")
        set_tests_properties(${name}.corpus PROPERTIES
            ENVIRONMENT "${PELK_TEST_ENVIRONMENT}" TIMEOUT 120 LABELS fuzz)
    endif()
    if(ARG_DEPENDS AND TARGET ${name})
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
endfunction()

# pelk_targets_below(dir out type...): the targets of dir and of the folders below it of those
# types (EXECUTABLE, SHARED_LIBRARY, ...).
function(pelk_targets_below dir out)
    set(found)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(type IN_LIST ARGN)
            list(APPEND found ${t})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        pelk_targets_below("${sub}" more ${ARGN})
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The layer check of each target (tools/layers/layers.py), once its objects are compiled and
# before it is linked, so that any build that compiles a file checks that file's includes: it
# reads what the compiles read from the dependency log they wrote, and fails the build on an
# include that README.md's layout or ui/CMakeLists.txt does not allow. An object library's check
# comes before the link of each target that links it. A check compiles nothing and takes about a
# tenth of a second; it runs again when one of its target's objects does, or when the rules have
# changed (layers/rules.txt, rewritten only then). The log is Ninja's.
#   cmake --build build --target pelk_layers    every target's check
function(pelk_check_layers)
    if(NOT CMAKE_GENERATOR MATCHES "Ninja")
        message(STATUS "No layer check: it reads the dependency log of a Ninja build")
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    # The interpreter itself, not a launcher in front of it: a launcher costs more than a check.
    execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
                    OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT python)
        set(python "${Python3_EXECUTABLE}")
    endif()
    set(check "${PROJECT_SOURCE_DIR}/tools/layers/layers.py")
    set(folder "${CMAKE_BINARY_DIR}/layers")
    set(rules "${folder}/rules.txt")
    add_custom_command(OUTPUT "${rules}"
        COMMAND "${python}" "${check}" --source "${PROJECT_SOURCE_DIR}" --write-rules "${rules}"
        DEPENDS "${check}" "${PROJECT_SOURCE_DIR}/README.md" "${PELK_UI_DIR}/CMakeLists.txt"
        COMMENT "Reading the layers' rules"
        VERBATIM)
    pelk_targets_below("${PROJECT_SOURCE_DIR}" compiled
                       EXECUTABLE STATIC_LIBRARY SHARED_LIBRARY MODULE_LIBRARY OBJECT_LIBRARY)
    set(stamps)
    foreach(t IN LISTS compiled)
        set(stamp "${folder}/${t}.stamp")
        list(APPEND stamps "${stamp}")
        add_custom_command(OUTPUT "${stamp}"
            COMMAND "${python}" "${check}" --source "${PROJECT_SOURCE_DIR}"
                    --build "${CMAKE_BINARY_DIR}" --ninja "${CMAKE_MAKE_PROGRAM}"
                    --stamp "${stamp}" --objects "$<TARGET_OBJECTS:${t}>"
            DEPENDS "$<TARGET_OBJECTS:${t}>" "${rules}" "${check}"
            COMMENT "Checking the includes of ${t} against the layers"
            COMMAND_EXPAND_LISTS VERBATIM)
        get_target_property(type ${t} TYPE)
        if(NOT type STREQUAL "OBJECT_LIBRARY")
            set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS "${stamp}")
        endif()
    endforeach()
    # An object library's objects are linked into the targets that link it.
    foreach(t IN LISTS compiled)
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "OBJECT_LIBRARY")
            continue()
        endif()
        get_target_property(linked ${t} LINK_LIBRARIES)
        foreach(lib IN LISTS linked)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            if(NOT lib MATCHES "^[A-Za-z0-9_:.+-]+$" OR NOT TARGET ${lib})
                continue()
            endif()
            get_target_property(aliased ${lib} ALIASED_TARGET)
            if(aliased)
                set(lib ${aliased})
            endif()
            get_target_property(lib_type ${lib} TYPE)
            if(lib_type STREQUAL "OBJECT_LIBRARY" AND lib IN_LIST compiled)
                set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS "${folder}/${lib}.stamp")
            endif()
        endforeach()
    endforeach()
    # Every target's check at once; a link asks only for its own target's.
    add_custom_target(pelk_layers DEPENDS ${stamps})
endfunction()

# Writes <build>/export-manifest.txt: one "Name=manifest" line per library bound by name, and
# <build>/fuzzers.txt for the CI's bounded fuzz runs ("name=corpus|replays|flags" lines).
function(pelk_write_export_manifest)
    get_property(manifests GLOBAL PROPERTY PELK_EXPORT_MANIFESTS)
    list(JOIN manifests "\n" text)
    file(WRITE "${CMAKE_BINARY_DIR}/export-manifest.txt" "${text}\n")
    get_property(fuzzers GLOBAL PROPERTY PELK_FUZZERS)
    list(JOIN fuzzers "\n" text)
    file(WRITE "${CMAKE_BINARY_DIR}/fuzzers.txt" "${text}\n")
endfunction()
