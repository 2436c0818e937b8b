# qv_library(NAME DEPS ...): a static library from the .cpp files of src/NAME
# (logic, no Qt Widgets) and a second library NAME_ui from src/NAME/ui/*.cpp
# with Qt Widgets and AUTOMOC (empty until the subsystem has windows).
function(qv_library name)
  cmake_parse_arguments(A "" "" "DEPS;UI_DEPS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    set(srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(qv_${name} STATIC ${srcs})
  target_include_directories(qv_${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(qv_${name} PUBLIC ${A_DEPS})
  if(QV_UNITY)
    set_target_properties(qv_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  file(GLOB uisrcs CONFIGURE_DEPENDS "${dir}/ui/*.cpp")
  if(NOT uisrcs)
    set(uisrcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(qv_${name}_ui STATIC ${uisrcs})
  target_link_libraries(qv_${name}_ui PUBLIC qv_${name} ${A_UI_DEPS} Qt6::Widgets Qt6::Svg)
  set_target_properties(qv_${name}_ui PROPERTIES AUTOMOC ON)
  if(QV_UNITY)
    set_target_properties(qv_${name}_ui PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# qv_test(NAME LIBS ...): one GoogleTest executable from tests/NAME/*.cpp and,
# when tests/NAME/ui has sources, one from them that runs offscreen.
# Tests of the libraries that draw (all but the headless ones below render) get a picture of their own,
# and those above render a scene of their own.
function(qv_link_test_picture target name)
  if(NOT name MATCHES "^(platform|foundation|molecule|reference)$")
    target_link_libraries(${target} PRIVATE qv_testpicture)
  endif()
  if(NOT name MATCHES "^(platform|foundation|molecule|reference|render)$")
    target_link_libraries(${target} PRIVATE qv_testscene)
  endif()
endfunction()

function(qv_test name)
  cmake_parse_arguments(A "" "" "LIBS;UI_LIBS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_executable(test_${name} ${srcs})
    target_link_libraries(test_${name} PRIVATE ${A_LIBS} qv_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    qv_link_test_picture(test_${name} ${name})
    if(QV_UNITY)
      set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name})
  endif()
  file(GLOB uisrcs CONFIGURE_DEPENDS "${dir}/ui/*.cpp")
  if(uisrcs AND QV_BUILD_GUI_TESTS)
    add_executable(test_${name}_ui ${uisrcs})
    target_link_libraries(test_${name}_ui PRIVATE ${A_UI_LIBS} qv_testsupport_ui GTest::gtest GTest::gmock)
    qv_link_test_picture(test_${name}_ui ${name})
    set_target_properties(test_${name}_ui PROPERTIES AUTOMOC ON)
    gtest_discover_tests(test_${name}_ui DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${name}-ui")
  endif()
endfunction()

# A GUI test executable run again under Xvfb (tools/run-under-xvfb) with the xcb platform; its
# tests that need a real display skip themselves when run offscreen.
function(qv_xvfb_test name target filter label)
  add_test(NAME ${name}
    COMMAND bash "${CMAKE_SOURCE_DIR}/tools/run-under-xvfb" "$<TARGET_FILE:${target}>" "--gtest_filter=${filter}")
  set_tests_properties(${name} PROPERTIES LABELS "${label};xvfb" SKIP_RETURN_CODE 77
    ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK xvfb) # one X server at a time
endfunction()
