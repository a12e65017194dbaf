# One interface target carries the language level, warnings, sanitizers and Qt strictness
# for every target of the project, so no target can drift from the others.
add_library(ruru_options INTERFACE)
target_compile_features(ruru_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(ruru_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wformat=2)
if(RURU_WERROR)
  target_compile_options(ruru_options INTERFACE -Werror)
endif()
target_compile_definitions(ruru_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)

if(RURU_SANITIZE)
  set(ruru_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(ruru_options INTERFACE ${ruru_san})
  target_link_options(ruru_options INTERFACE ${ruru_san})
endif()

# A fuzz build instruments every library too, so the fuzzers see coverage inside the code they
# feed, not only in their own entry file.
if(RURU_FUZZ)
  target_compile_options(ruru_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(ruru_options INTERFACE -fsanitize=address,undefined)
endif()
