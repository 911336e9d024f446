# The tests that open a GL context run a second time on a GL ES 3.0 context: the same programs
# with ONDELLE_GL=es3, each test named with the suffix ".gles" and labelled "gles". The first run
# is pinned to the core context, so a developer's own ONDELLE_GL does not make both runs ES.
# Mesa's llvmpipe would give ES 3.2 for ES 3.0; MESA_GLES_VERSION_OVERRIDE holds it to 3.0, what
# WebGL 2 has.
#
# The suites below, by program, are the ones that draw or run the whole game (found by running
# every test with an ONDELLE_GL no context accepts: these are the ones that fail). A new suite that
# opens a context belongs here too.
set(ONDELLE_GLES_SUITES
  "test_engine_platform=HeadlessRun,Platform"
  "test_engine_render=CameraTest,DeviceTest,DrawOrderTest,LightingTest,ParticleTest,PostProcessTest,ScreenCaptureTest"
  "test_engine_render_gl=DeviceFallbackTest,ShaderDialectGlTest,WarmUpTest"
  "test_engine_ui=RenderTest"
  "test_game_app=Program"
  "test_game_content=ContrastTest,DailyBonusRunTest,GameSceneRenderTest,JellyfishRenderTest,ShoalRenderTest,StorePictureTest"
  "test_game_debug=DebugPanelRun"
  "test_game_outreach=HouseAdProgramTest"
  # The repeat test; the comparison across the two kinds chooses its contexts itself.
  "test_game_replay=RepeatableRun.TwoScripted*"
  "test_game_save=ProgramStorageTest")

# Registers `target`'s suites listed above once more, on GL ES.
function(ondelle_gles_tests target)
  foreach(entry IN LISTS ONDELLE_GLES_SUITES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} program)
    if(NOT program STREQUAL target)
      continue()
    endif()
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 suites)
    string(REPLACE "," ";" suites "${suites}")
    set(filter "")
    foreach(suite IN LISTS suites)
      # A suite by its name, or instantiated with a prefix ("BothLanguages/ContrastTest").
      if(NOT suite MATCHES "\\.")
        set(suite "${suite}.*")
      endif()
      list(APPEND filter "${suite}" "*/${suite}")
    endforeach()
    string(REPLACE ";" ":" filter "${filter}")
    gtest_discover_tests(${target} TEST_SUFFIX .gles TEST_FILTER "${filter}" TEST_LIST ${target}_GLES_TESTS
      DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS gles
      ENVIRONMENT "ONDELLE_HOUSE_AD_URL=" ENVIRONMENT_MODIFICATION "ONDELLE_GL=set:es3")
    # The discovered tests take one ENVIRONMENT entry only (the properties pass through a list):
    # the rest is set by a script ctest runs after the discovered tests are known.
    set(script "${CMAKE_BINARY_DIR}/${target}_gles_environment.cmake")
    file(WRITE "${script}" "if(DEFINED ${target}_GLES_TESTS)\n"
      "  set_tests_properties(\${${target}_GLES_TESTS} PROPERTIES ENVIRONMENT\n"
      "    \"ONDELLE_HOUSE_AD_URL=;MESA_GLES_VERSION_OVERRIDE=3.0\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endforeach()
endfunction()
