# The JDK: javac builds the Java side in android/, and the JNI tests start a real JVM (libjvm).
# Without JAVA_HOME the JDK is the one whose javac is on the PATH (Debian's
# openjdk-17-jdk-headless, installed by scripts/setup), found through javac's real path.
if(NOT DEFINED ENV{JAVA_HOME})
  find_program(PILLAR_JAVAC javac REQUIRED)
  file(REAL_PATH ${PILLAR_JAVAC} javac_real)
  cmake_path(GET javac_real PARENT_PATH java_bin)
  cmake_path(GET java_bin PARENT_PATH java_home)
  set(ENV{JAVA_HOME} ${java_home})
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
# JNI::JNI: the headers (the game's JNI channel); JNI::JVM: libjvm (the JVM tests only).
find_package(JNI REQUIRED COMPONENTS JVM)
