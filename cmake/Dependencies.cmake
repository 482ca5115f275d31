# Libraries installed by scripts/install-deps.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network SerialPort Charts Svg PrintSupport Test)
# Qt's test library puts each test target's source and build folders on every compile line; no test looks
# its data up through them, and those paths differ between clones, which would stop a clone's tests from
# reusing the compiler cache.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
set(CMAKE_AUTOMOC ON)

find_package(GTest REQUIRED)
if(CORVI_BENCH)
    find_package(benchmark REQUIRED)
endif()
find_package(SQLite3 REQUIRED)

find_path(GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geodesic.hpp REQUIRED)
find_library(GEOGRAPHICLIB_LIBRARY NAMES GeographicLib REQUIRED)
add_library(GeographicLib::GeographicLib UNKNOWN IMPORTED)
set_target_properties(GeographicLib::GeographicLib PROPERTIES
    IMPORTED_LOCATION ${GEOGRAPHICLIB_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${GEOGRAPHICLIB_INCLUDE_DIR})

# Debian's libzip CMake package names command-line tools the -dev package does not ship: find the library
# itself.
find_path(LIBZIP_INCLUDE_DIR zip.h REQUIRED)
find_library(LIBZIP_LIBRARY NAMES zip REQUIRED)
add_library(LibZip::LibZip UNKNOWN IMPORTED)
set_target_properties(LibZip::LibZip PROPERTIES
    IMPORTED_LOCATION ${LIBZIP_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${LIBZIP_INCLUDE_DIR})

find_package(Threads REQUIRED)
find_package(ALSA REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

# Third-party real-world test data lives beside the checkout; tests skip when it is absent.
set(CORVI_SHARED_DATA_DIR "${CMAKE_SOURCE_DIR}/../shared/data" CACHE PATH "Shared third-party test data")
