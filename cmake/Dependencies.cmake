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
