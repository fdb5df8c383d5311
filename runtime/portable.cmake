# The parts of the run time that decide without touching Win32; they build natively
# too, so their tests run with the sanitizers.
add_library(tintora_runtime_portable STATIC
  ${CMAKE_CURRENT_LIST_DIR}/web_address.h
  ${CMAKE_CURRENT_LIST_DIR}/web_address.cpp)
target_include_directories(tintora_runtime_portable PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_features(tintora_runtime_portable PUBLIC cxx_std_20)
