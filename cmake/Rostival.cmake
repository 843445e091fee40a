# rostival_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One QtTest program per call, run by CTest offscreen with its own temporary home.
function(rostival_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    ROSTIVAL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ROSTIVAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ROSTIVAL_BIN_DIR="${ROSTIVAL_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;ROSTIVAL_USER_REGISTRY=${CMAKE_BINARY_DIR}/tests/registry-${name}.ini"
    TIMEOUT 900)
endfunction()

# rostival_library(<name> <core|ui> SOURCES ... LIBS ...)
function(rostival_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()
