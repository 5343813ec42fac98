# One interface target carries the warning flags and the sanitizer switch,
# so every library, executable and test is built the same way.
add_library(brinevale_options INTERFACE)
target_compile_options(brinevale_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(BRINEVALE_SANITIZE)
  target_compile_options(brinevale_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(brinevale_options INTERFACE -fsanitize=address,undefined)
endif()
