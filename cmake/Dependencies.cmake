# Third-party libraries, all from Debian's packages (tools/packages.txt).
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
if(TESSERA_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TESSERA_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
# The Java side: the JDK's headers for engine/jni and bridge/, libjvm for the embedded VM (engine/jni only),
# javac and jar for java/. Prefer the JDK named by JAVA_HOME, else the system's default JDK 17.
if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME AND EXISTS "/usr/lib/jvm/java-17-openjdk-amd64")
    set(JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64")
endif()
find_package(JNI 17 REQUIRED COMPONENTS JVM)
find_package(Java 17 REQUIRED COMPONENTS Development)
# engine/io: zip archives, XML; engine/net: HTTP; engine/audio: SDL2_mixer.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
