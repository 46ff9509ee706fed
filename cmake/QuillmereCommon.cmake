# Build settings every Quillmere target shares.
add_library(quillmere_common INTERFACE)
target_compile_features(quillmere_common INTERFACE cxx_std_17)
target_compile_options(quillmere_common INTERFACE -Wall -Wextra -Wpedantic)

# Qt strictness for the product code; tests may build strings from literals.
add_library(quillmere_strict INTERFACE)
target_compile_definitions(quillmere_strict INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH
  QT_NO_KEYWORDS)
if(QUILLMERE_WERROR)
  target_compile_options(quillmere_common INTERFACE -Werror)
endif()
if(QUILLMERE_SANITIZE)
  target_compile_options(quillmere_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(quillmere_common INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
  target_compile_definitions(quillmere_common INTERFACE _GLIBCXX_ASSERTIONS)
endif()
