# Shared compiler settings: every target links kvoro_settings.
add_library(kvoro_settings INTERFACE)
target_compile_options(kvoro_settings INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(kvoro_settings INTERFACE
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_TO_ASCII
  QT_NO_FOREACH
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  target_link_options(kvoro_settings INTERFACE -fuse-ld=mold)
endif()

find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY fbclient REQUIRED)
find_program(FIREBIRD_ISQL NAMES isql-fb isql REQUIRED)
find_program(FIREBIRD_GBAK gbak REQUIRED)

# Precompiled Qt headers keep the cold build short on two cores.
function(kvoro_precompile target)
  target_precompile_headers(${target} PRIVATE <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QObject>)
endfunction()
