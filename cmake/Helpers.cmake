# morrowfen_test(NAME DIR LIBS...): the test program NAME from every .cpp in DIR, run headless (SDL's
# offscreen video and dummy audio), each GoogleTest case its own ctest entry. Every program shares
# tests/support: its output keeps only warnings and errors (QuietLog.h).
function(morrowfen_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/quiet_log.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TEST_FIXTURES_DIR="${dir}/fixtures")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
