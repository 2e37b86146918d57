include(GoogleTest)
set(KV_TEST_ENV_SOURCE ${CMAKE_SOURCE_DIR}/tests/support/src/test_env.cpp)

# Sanitizers: -DSANITIZE=address;undefined or -DSANITIZE=thread
if(SANITIZE)
  string(REPLACE ";" "," kv_san "${SANITIZE}")
  add_compile_options(-fsanitize=${kv_san} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${kv_san})
  if(SANITIZE MATCHES "undefined")
    # A report of undefined behaviour ends the process: it fails the test or
    # the fuzz run instead of only printing.
    add_compile_options(-fno-sanitize-recover=undefined)
    add_link_options(-fno-sanitize-recover=undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC leaves float-to-integer overflow out of "undefined" (clang has it).
      add_compile_options(-fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
      add_link_options(-fsanitize=float-cast-overflow)
    endif()
  endif()
endif()

# Environment every registered test gets from CTest itself: sanitizer
# run-time options are read before any code of the binary runs.
set(KV_CTEST_ENV)
if(SANITIZE MATCHES "thread")
  set(KV_CTEST_ENV "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
elseif(SANITIZE MATCHES "address")
  # The slow unwinder for allocations: leak reports (and suppressions) reach
  # past uninstrumented libraries without frame pointers to their callers.
  # Binaries added with FAST_UNWIND get KV_CTEST_ENV_FAST instead. The list
  # of suppressions used stays off the terminal, where tests of the program
  # (which inherits these options) check that nothing else is written.
  set(KV_CTEST_ENV
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0")
  set(KV_CTEST_ENV_FAST
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=1:print_suppressions=0")
endif()

# kv_sanitizer_hooks(<target>...): the target (a test binary, or a program
# the tests run) gets the sanitizer builds' hooks. Thread: it shows Qt's
# hand-over of posted events and of X events, Qt's locks and waits, and
# directory streams' descriptors, to the sanitizer
# (tests/support/src/tsan_handover.cpp), taking libQt5Core's calls of
# g_main_context_wakeup, the calls of Qt Core's posting, sending, lock, wait and
# native-event-filter functions that our code and Qt's other libraries make,
# the xcb plugin's and libX11's of libxcb's event functions and every opendir and
# fdopendir, so the executable exports them. Address: GLib's first quark table, which GLib
# drops on purpose, is kept out of the leak report
# (tests/support/src/lsan_glib_quarks.cpp).
function(kv_sanitizer_hooks)
  if(SANITIZE MATCHES "thread")
    set(hooks ${CMAKE_SOURCE_DIR}/tests/support/src/tsan_handover.cpp)
    set(exports g_main_context_wakeup xcb_wait_for_event xcb_poll_for_event xcb_poll_for_queued_event opendir
      fdopendir
      _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv
      _ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_
      _ZNK11QMetaMethod6invokeEP7QObjectN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS5_S5_S5_S5_S5_S5_S5_S5_S5_
      _ZN7QObject11connectImplEPKS_PPvS1_S3_PN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPKiPK11QMetaObject
      _ZN16QCoreApplication9postEventEP7QObjectP6QEventi
      _ZN16QCoreApplication15notifyInternal2EP7QObjectP6QEvent
      _ZN7QObject11deleteLaterEv
      _ZN6QMutex4lockEv
      _ZN6QMutex7tryLockEi
      _ZN6QMutex6unlockEv
      _ZN11QBasicMutex12lockInternalEv
      _ZN11QBasicMutex12lockInternalEi
      _ZN11QBasicMutex14unlockInternalEv
      _ZN14QReadWriteLock11lockForReadEv
      _ZN14QReadWriteLock14tryLockForReadEv
      _ZN14QReadWriteLock14tryLockForReadEi
      _ZN14QReadWriteLock12lockForWriteEv
      _ZN14QReadWriteLock15tryLockForWriteEv
      _ZN14QReadWriteLock15tryLockForWriteEi
      _ZN14QReadWriteLock6unlockEv
      _ZN14QWaitCondition4waitEP6QMutexm
      _ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer
      _ZN14QWaitCondition4waitEP14QReadWriteLockm
      _ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer
      _ZN14QWaitCondition7wakeOneEv
      _ZN14QWaitCondition7wakeAllEv
      _ZN7QThread5startENS_8PriorityE
      _ZN7QThread4waitEm
      _ZN7QThread4waitE14QDeadlineTimer
      _ZN11QThreadPool5startESt8functionIFvvEEi
      _ZN11QThreadPool8tryStartESt8functionIFvvEE
      _ZN11QThreadPool11waitForDoneEi
      _ZN24QAbstractEventDispatcher17filterNativeEventERK10QByteArrayPvPl)
  elseif(SANITIZE MATCHES "address")
    set(hooks ${CMAKE_SOURCE_DIR}/tests/support/src/lsan_glib_quarks.cpp)
    set(exports)
  else()
    return()
  endif()
  # Compiled on its own: the unity batches stay those of the other builds.
  set_source_files_properties(${hooks} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  foreach(target IN LISTS ARGN)
    target_sources(${target} PRIVATE ${hooks})
    foreach(name IN LISTS exports)
      target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=${name})
    endforeach()
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endforeach()
endfunction()

# Sanitized code runs several times slower: CTest's time limits grow with it.
set(KV_TEST_TIMEOUT_FACTOR 1)
if(SANITIZE MATCHES "thread")
  set(KV_TEST_TIMEOUT_FACTOR 5)
elseif(SANITIZE MATCHES "address")
  set(KV_TEST_TIMEOUT_FACTOR 3)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# CI's build (.ci/run) fails on any warning; elsewhere a newer compiler's new
# warnings stay warnings. Only the configure given -DKV_WERROR=ON has it: the
# value is not kept in the cache, so a later configure of the same folder
# without it (scripts/run.sh's) builds without -Werror.
if(KV_WERROR)
  add_compile_options(-Werror)
endif()
unset(KV_WERROR CACHE)

# The first linker of mold, lld the compiler can use, else its own (ld.bfd):
# mold links a test binary in a quarter of ld.bfd's CPU time, lld in about a
# third. One thread per link: ninja already runs links side by side, and the
# linkers' threads spend more CPU than they save there. mold does not fork,
# so its work is finished (and counted) when the link step ends.
# KV_LINKER=default keeps the compiler's own linker; KV_LINKER=lld picks one.
set(KV_LINKER auto CACHE STRING "Linker: auto (mold, else lld, else default), mold, lld, gold or default")
if(NOT KV_LINKER STREQUAL "default")
  include(CheckCXXSourceCompiles)
  if(KV_LINKER STREQUAL "auto")
    set(kv_linkers mold lld)
  else()
    set(kv_linkers ${KV_LINKER})
  endif()
  foreach(ld IN LISTS kv_linkers)
    set(kv_ld_flags -fuse-ld=${ld} -Wl,--threads=1)
    if(ld STREQUAL "mold")
      list(APPEND kv_ld_flags -Wl,--no-fork)
    elseif(ld STREQUAL "gold")
      set(kv_ld_flags -fuse-ld=gold)
    endif()
    set(CMAKE_REQUIRED_LINK_OPTIONS ${kv_ld_flags})
    check_cxx_source_compiles("int main() { return 0; }" KV_LINKER_WORKS_${ld})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(KV_LINKER_WORKS_${ld})
      add_link_options(${kv_ld_flags})
      message(STATUS "Linker: ${ld}")
      break()
    endif()
  endforeach()
endif()

# Fuzz builds instrument every library for coverage; only fuzz targets link
# libFuzzer's main.
if(FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  # The instrumented objects need the coverage runtime in every link, tests too.
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

# Test cases run through their binary's fork server: the binary loads once
# (its shared libraries, static initialisers and test registration) and forks
# a process for each case, instead of each case loading it again
# (tests/support/include/testsupport/fork_server.h). Off in sanitizer and
# fuzz builds, whose run-times each case gets as a process of its own.
set(kv_fork_default ON)
if(SANITIZE OR FUZZ)
  set(kv_fork_default OFF)
endif()
option(KV_TEST_FORK_SERVER "Run test cases through their binary's fork server" ${kv_fork_default})

option(KV_UNITY_TESTS "Compile each test binary's sources as unity batches" ON)
set(KV_UNITY_TEST_BATCH 16 CACHE STRING "Test sources per unity batch")
# Test sources spend most of their compile time in the optimiser on GoogleTest's
# macros; the libraries they test keep the build type's level.
set(KV_TEST_OPTIMIZE "-Og" CACHE STRING "Optimisation flag for test binaries' own sources in a Release build (empty: the build type's)")

# A test binary's own sources: KV_TEST_OPTIMIZE (and, as every target but
# the shipped ones, no debug information: kv_debug_info_for_shipped).
function(kv_test_compile_options target)
  if(KV_TEST_OPTIMIZE AND CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE ${KV_TEST_OPTIMIZE})
  endif()
endfunction()

# Test binaries share precompiled headers of what nearly every test unit
# parses (GoogleTest, GoogleMock, the standard library), each made once with
# the flags of the units it serves: one for tests without Qt, one for those
# with it (Qt adds -fPIC). GCC only. kv_test_pch_for() hands each test binary
# its header; a binary whose dependencies define _REENTRANT (which the
# standard library's headers read) parses the headers itself.
option(KV_TEST_PCH "Test binaries share precompiled headers" ON)

# kv_link_usage(<target> <var>): the compile options and definitions that
# <target> takes from what it links, directly or through other targets.
function(kv_link_usage target var)
  set(usage)
  set(queue)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(links)
    list(APPEND queue ${links})
  endif()
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR NOT TARGET "${item}")
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(real ${item} ALIASED_TARGET)
    if(real)
      set(item ${real})
    endif()
    foreach(prop INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${item} ${prop})
      if(NOT value)
        continue()
      endif()
      if(prop STREQUAL "INTERFACE_LINK_LIBRARIES")
        list(APPEND queue ${value})
      else()
        list(APPEND usage ${value})
      endif()
    endforeach()
  endwhile()
  set(${var} ${usage} PARENT_SCOPE)
endfunction()

# kv_test_pch_target(<name> [LIBS ...]): a precompiled header target built
# as a test unit is, with the usage of LIBS.
function(kv_test_pch_target name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/CMakeFiles/kv_test_pch.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${P_LIBS} testsupport GTest::gtest GTest::gmock Threads::Threads)
  kv_test_compile_options(${name})
  target_precompile_headers(${name} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <deque> <filesystem>
    <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <thread>
    <unordered_map> <vector>)
endfunction()

# kv_test_pch_targets(): the shared header's target for tests without Qt.
# Call once, where GTest is found, before the directories that add tests.
function(kv_test_pch_targets)
  if(NOT KV_TEST_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  kv_test_pch_target(kv_test_pch)
endfunction()

# kv_test_pch_for(<target>): hands the test binary its shared header. Runs
# deferred, at the end of the binary's directory: by then it links all it
# will, and the imported targets it links are known there.
function(kv_test_pch_for target)
  kv_link_usage(${target} usage)
  if(usage MATCHES "_REENTRANT")
    return()
  endif()
  set(pch kv_test_pch)
  if(usage MATCHES "-fPIC")
    # Made by the first directory that needs it: Qt's targets are known there.
    set(pch kv_test_pch_qt)
    if(NOT TARGET ${pch})
      kv_test_pch_target(${pch} LIBS Qt5::Core)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

option(KV_UNITY_LIBS "Compile the libraries' sources as unity batches" ON)
set(KV_UNITY_LIB_BATCH 16 CACHE STRING "Library sources per unity batch")

# The exported-set lists (libs/<lib>/<lib>.symbols) hold every symbol the
# plain build exports (GCC, Release, libraries in unity batches). Other
# builds emit other weak copies of inline code: they compare the libraries'
# own symbols only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release" AND KV_UNITY_LIBS
   AND NOT SANITIZE AND NOT FUZZ)
  set(KV_SYMBOLS_WHOLE 1)
else()
  set(KV_SYMBOLS_WHOLE 0)
endif()

# kv_symbols_test(<test target> LIBRARY <target> LIST <file> VERSION <node>):
# the test binary gets the case that compares library's exported set with the
# list and checks that every exported symbol has the version node.
function(kv_symbols_test target)
  cmake_parse_arguments(S "" "LIBRARY;LIST;VERSION" "" ${ARGN})
  set(source ${CMAKE_SOURCE_DIR}/tests/support/src/exported_set_test.cpp)
  target_sources(${target} PRIVATE ${source})
  target_compile_definitions(${target} PRIVATE
    "KV_SYMBOLS_LIBRARY=\"$<TARGET_FILE:${S_LIBRARY}>\""
    "KV_SYMBOLS_LIST=\"${S_LIST}\""
    "KV_SYMBOLS_VERSION=\"${S_VERSION}\""
    "KV_SYMBOLS_ACTUAL=\"${CMAKE_CURRENT_BINARY_DIR}/${S_LIBRARY}.symbols.actual\""
    KV_SYMBOLS_WHOLE=${KV_SYMBOLS_WHOLE})
endfunction()

# kv_targets_below(<dir> <var>): the targets defined in <dir> and the
# directories below it.
function(kv_targets_below dir var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kv_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

# kv_unity_batches(<target> <size>): the target's sources compile as unity
# batches of <size>.
function(kv_unity_batches target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source counts as a header of the unit, so GCC warns of
    # a class using a type of its own file's anonymous namespace.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

# kv_unity_libs(<dir>): every library target defined in <dir> and the
# directories below it compiles as unity batches, unless the target sets
# UNITY_BUILD itself. A source that cannot share a unit sets
# SKIP_UNITY_BUILD_INCLUSION. Run once, after every directory is added.
function(kv_unity_libs dir)
  if(NOT KV_UNITY_LIBS)
    return()
  endif()
  kv_targets_below(${dir} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_property(has_unity TARGET ${t} PROPERTY UNITY_BUILD SET)
    if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" AND NOT has_unity)
      kv_unity_batches(${t} ${KV_UNITY_LIB_BATCH})
    endif()
  endforeach()
endfunction()

option(KV_MOC_SKIPS_CXX_LIBRARY "moc leaves the C++ standard library's headers unread" ON)

# kv_automoc_launcher(<dir>): the AUTOMOC targets of <dir> and below run moc
# through a launcher. It drops the compiler's C++ standard library folders
# from moc's include path: moc reads a header's includes only for the macros
# and meta types they declare, which that library has none of, and reading it
# was more than half of moc's time. moc also gets the compilers' environment
# (huge pages, mimalloc): it spends most of its time allocating and copying.
# Call where Qt5::moc is known.
function(kv_automoc_launcher dir)
  set(patterns)
  if(KV_MOC_SKIPS_CXX_LIBRARY)
    foreach(inc IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
      if(inc MATCHES "/c\\+\\+/" AND NOT inc MATCHES "'")
        list(APPEND patterns "'-I${inc}'")
      endif()
    endforeach()
  endif()
  if(NOT patterns AND NOT KV_COMPILER_ENV)
    return()
  endif()
  get_target_property(moc Qt5::moc IMPORTED_LOCATION)
  if(NOT moc)
    return()
  endif()
  set(filter "")
  if(patterns)
    list(JOIN patterns "|" patterns)
    set(filter "for arg do
  shift
  case \"$arg\" in
    ${patterns}) ;;
    *) set -- \"$@\" \"$arg\" ;;
  esac
done
")
  endif()
  set(run "")
  if(KV_COMPILER_ENV)
    foreach(word IN LISTS kv_env KV_COMPILER_ENV)
      string(APPEND run "'${word}' ")
    endforeach()
  endif()
  # Written only when its text changes (then copied with the execute bit):
  # autogen runs moc again for every header when the launcher is newer.
  set(stage ${CMAKE_BINARY_DIR}/CMakeFiles/kv_moc)
  file(CONFIGURE OUTPUT ${stage}/kv_moc CONTENT "#!/bin/sh
# moc for AUTOMOC (kv_automoc_launcher in cmake/kv_helpers.cmake).
${filter}exec ${run}'${moc}' \"$@\"
" @ONLY)
  file(COPY ${stage}/kv_moc DESTINATION ${CMAKE_BINARY_DIR}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  kv_targets_below(${dir} targets)
  foreach(t IN LISTS targets)
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/kv_moc)
    endif()
  endforeach()
endfunction()

# kv_add_test(<target> SOURCES ... [LIBS ...] [LABELS ...] [ENV ...] [TIMEOUT s] [NO_MAIN]
#             [RESOURCE_LOCK name [LOCKED_CASES filter]] [WHOLE_BINARY] [NO_UNITY] [FAST_UNWIND])
# RESOURCE_LOCK keeps the cases of binaries sharing the name (e.g. one port
# range) from running at the same time; with LOCKED_CASES (a gtest filter)
# only the matching cases take the lock. WHOLE_BINARY registers the binary as
# one CTest test (its cases run in one process), which may carry several labels.
# NO_UNITY compiles each source on its own: for binaries whose files cannot
# share one unit (file-local helpers of the same name, X11's macros, Boost.Asio
# beside standalone asio).
# FAST_UNWIND: in an address-sanitizer build the binary records allocations
# with the fast (frame-pointer) unwinder. For binaries whose cases allocate
# in OpenSSL or SQLCipher on every step (certificate stores, key derivation),
# where the slow unwinder costs 10 to 40 times the run time; only for those
# that load no Qt GUI, GLib or Mesa, whose leaks the slow unwinder names.
# One GoogleTest binary; each test case is its own CTest test with its own log
# directory under the build tree and trace-level logging.
function(kv_add_test target)
  cmake_parse_arguments(T "NO_MAIN;WHOLE_BINARY;NO_UNITY;FAST_UNWIND" "TIMEOUT;RESOURCE_LOCK;LOCKED_CASES" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${KV_TEST_TIMEOUT_FACTOR}")
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gmock Threads::Threads)
  if(NOT T_NO_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  set(log_dir ${CMAKE_BINARY_DIR}/test-logs/${target})
  file(MAKE_DIRECTORY ${log_dir})
  # gtest_discover_tests keeps only the first entry of a list-valued
  # ENVIRONMENT (or LABELS: give each binary one label), so the binary sets
  # its own environment before main() instead.
  # Defaults yield to the caller's environment; ENV entries ("!" prefix) win.
  set(env_list "KVLOG_FILE_DIR=${log_dir}" "KVLOG_LEVEL=trace" "QT_QPA_PLATFORM=offscreen"
    "PLATFORM_USE_SIMULATED_INTERFACE_ADDRESSES=1"
    # A user's PulseAudio server is never touched; tests opt in explicitly.
    "PLATFORM_USE_SIMULATED_AUDIO_HAL=1" "PLATFORM_USE_SIMULATED_STREAM_AUDIO=1")
  foreach(entry IN LISTS T_ENV)
    list(APPEND env_list "!${entry}")
  endforeach()
  list(JOIN env_list "|" env_joined)
  target_sources(${target} PRIVATE ${KV_TEST_ENV_SOURCE})
  kv_sanitizer_hooks(${target})
  if(SANITIZE MATCHES "address")
    # CTest's test discovery runs the binary without the tests' environment:
    # the binary names the suppressions itself.
    set(lsan_source ${CMAKE_SOURCE_DIR}/tests/support/src/lsan_defaults.cpp)
    target_sources(${target} PRIVATE ${lsan_source})
    set_source_files_properties(${lsan_source} PROPERTIES
      COMPILE_DEFINITIONS "KV_LSAN_SUPPRESSIONS=\"${CMAKE_SOURCE_DIR}/tests/lsan.supp\";KV_LSAN_FAST_UNWIND=$<BOOL:$<TARGET_PROPERTY:KV_LSAN_FAST_UNWIND>>")
    if(T_FAST_UNWIND)
      set_target_properties(${target} PROPERTIES KV_LSAN_FAST_UNWIND ON)
    endif()
  endif()
  target_compile_definitions(${target} PRIVATE "KV_TEST_ENV=\"${env_joined}\"")
  set(runner)
  if(KV_TEST_FORK_SERVER)
    # main() first goes through the fork server (testsupport's fork_server.cpp).
    target_link_options(${target} PRIVATE -Wl,--wrap=main)
    add_dependencies(${target} kv_fork_client)
    set(runner $<TARGET_FILE:kv_fork_client>)
    # gtest_discover_tests runs the listing and every case through it.
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${runner})
  endif()
  kv_test_compile_options(${target})
  if(TARGET kv_test_pch)
    # A deferred call reads its variables when it runs: the name goes in now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kv_test_pch_for [[${target}]])")
  endif()
  # A test binary's sources compile as one unit (in batches): the heavy
  # headers every test file includes are parsed once per batch, not per file.
  if(KV_UNITY_TESTS AND NOT T_NO_UNITY)
    kv_unity_batches(${target} ${KV_UNITY_TEST_BATCH})
  endif()
  set(extra_props)
  set(ctest_env "${KV_CTEST_ENV}")
  if(T_FAST_UNWIND AND KV_CTEST_ENV_FAST)
    set(ctest_env "${KV_CTEST_ENV_FAST}")
  endif()
  if(ctest_env)
    # One entry only: discovered tests keep the first entry of a list.
    list(APPEND extra_props ENVIRONMENT "${ctest_env}")
  endif()
  # A parameterised case is listed by the name its suite gives it, never
  # with a print of its parameter (a struct prints as its bytes).
  if(T_RESOURCE_LOCK AND T_LOCKED_CASES AND NOT T_WHOLE_BINARY)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      NO_PRETTY_VALUES
      TEST_FILTER "${T_LOCKED_CASES}"
      PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        RESOURCE_LOCK ${T_RESOURCE_LOCK}
        ${extra_props})
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      NO_PRETTY_VALUES
      TEST_FILTER "-${T_LOCKED_CASES}"
      PROPERTIES
        LABELS "${T_LABELS}"
        TIMEOUT ${T_TIMEOUT}
        ${extra_props})
    return()
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND extra_props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(T_WHOLE_BINARY)
    add_test(NAME ${target} COMMAND ${runner} $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} ${extra_props})
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES
      LABELS "${T_LABELS}"
      TIMEOUT ${T_TIMEOUT}
      ${extra_props})
endfunction()

# kv_add_fuzzer(<target> SOURCES ... [LIBS ...] [CORPUS <dir>] [OWN_BINARY])
# With -DFUZZ=ON (clang) a libFuzzer binary; otherwise a replay that runs
# every corpus file once, registered as the test <target>.replay. The replays
# of one directory share a binary, <dir>_fuzz_replay, whose fuzz sources
# compile as unity batches: the first source is the fuzz target; a target with
# more sources, or with settings of its own made after this call (OWN_BINARY),
# keeps a binary named <target>.
function(kv_add_fuzzer target)
  cmake_parse_arguments(F "OWN_BINARY" "CORPUS" "SOURCES;LIBS" ${ARGN})
  # The replays are tests: they come with tests/support (fuzz_replay_main).
  if(NOT FUZZ AND NOT KV_TESTS)
    return()
  endif()
  if(FUZZ)
    add_executable(${target} ${F_SOURCES})
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    if(F_CORPUS)
      # New inputs go to the first directory: keep them out of the source tree.
      set(work_corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
      file(MAKE_DIRECTORY ${work_corpus})
      add_test(NAME ${target}.fuzz COMMAND ${target} -max_total_time=5 -runs=200000 ${work_corpus} ${F_CORPUS})
      set_tests_properties(${target}.fuzz PROPERTIES LABELS fuzz)
    endif()
    return()
  endif()
  # The fuzz source under an entry point of its own name, registered for the
  # replay main.
  list(POP_FRONT F_SOURCES entry)
  get_filename_component(entry ${entry} ABSOLUTE)
  string(MAKE_C_IDENTIFIER "kv_fuzz_${target}" symbol)
  set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay/${target}.cpp)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT [[
// Generated by kv_add_fuzzer: the fuzz target @target@ in a replay binary.
#include "testsupport/fuzz_replay.h"
#define LLVMFuzzerTestOneInput @symbol@
#include "@entry@"
#undef LLVMFuzzerTestOneInput
namespace {
const bool @symbol@_registered = testsupport::RegisterFuzzTarget("@target@", &@symbol@);
}  // namespace
]] @ONLY)
  set(created OFF)
  if(F_OWN_BINARY OR F_SOURCES)
    set(binary ${target})
    add_executable(${binary} ${wrapper} ${F_SOURCES})
    set(created ON)
  else()
    file(RELATIVE_PATH binary ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "^(packages|libs)/|/fuzz$" "" binary "${binary}")
    string(MAKE_C_IDENTIFIER "${binary}_fuzz_replay" binary)
    if(NOT TARGET ${binary})
      add_executable(${binary})
      set(created ON)
      if(KV_UNITY_TESTS)
        kv_unity_batches(${binary} ${KV_UNITY_TEST_BATCH})
      endif()
    endif()
    target_sources(${binary} PRIVATE ${wrapper})
  endif()
  target_link_libraries(${binary} PRIVATE ${F_LIBS})
  # A replay runs each corpus file once: it is a test, optimised as one.
  if(created)
    target_link_libraries(${binary} PRIVATE fuzz_replay_main)
    kv_test_compile_options(${binary})
  endif()
  if(F_CORPUS)
    add_test(NAME ${target}.replay COMMAND ${binary} ${target} ${F_CORPUS})
    set_tests_properties(${target}.replay PROPERTIES LABELS unit)
    if(KV_CTEST_ENV)
      set_tests_properties(${target}.replay PROPERTIES ENVIRONMENT "${KV_CTEST_ENV}")
    endif()
  endif()
endfunction()

# kv_add_bench(<target> SOURCES ... [LIBS ...])
function(kv_add_bench target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# A shared library's exported set is what its version script names; calls
# inside it bind to its own definitions, also where a name equals one of
# another library loaded in the same process. clang keeps its sanitizer and
# coverage run-times out of shared libraries, so their symbols stay undefined
# there until the program loads.
function(kv_export_only target map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,-Bsymbolic-functions)
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (FUZZ OR SANITIZE)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
endfunction()
