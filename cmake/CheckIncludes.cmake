# cmake -DROOT=<repository> -P CheckIncludes.cmake
# Product code (host, effect, graph, resources, tools) must not include tests/ or bench/; the
# benchmarks reach test helpers only through tests/support (the lumi_test_support target).
set(faults "")
file(GLOB_RECURSE product RELATIVE ${ROOT}
  ${ROOT}/host/* ${ROOT}/effect/* ${ROOT}/graph/* ${ROOT}/resources/* ${ROOT}/tools/*)
file(GLOB_RECURSE bench RELATIVE ${ROOT} ${ROOT}/bench/*)
foreach(file IN LISTS product bench)
  if(NOT file MATCHES "\\.(cpp|h|rc)$")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](tests|bench)/")
  foreach(line IN LISTS lines)
    string(APPEND faults "  ${file}: ${line}\n")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes that reach tests/ or bench/:\n${faults}")
endif()
message(STATUS "include boundaries hold")
