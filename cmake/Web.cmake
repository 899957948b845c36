# The browser build (the `web` preset): the game becomes volley.js, volley.wasm
# and volley.data for web/index.html; the test programs run under node.
#
# Included from the top-level CMakeLists.txt after every target is defined.

# Sources of the browser build alone: the internet check over the page's
# requests instead of libcurl, haptics through the Vibration API instead of
# SDL's devices, and the frame loop the browser drives with the page's safe area.
get_target_property(volley_services_srcs volley_services SOURCES)
list(REMOVE_ITEM volley_services_srcs "${CMAKE_SOURCE_DIR}/src/platform/services/HttpHead.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/services/HapticsSdl.cpp")
set_property(TARGET volley_services PROPERTY SOURCES ${volley_services_srcs}
  "${CMAKE_SOURCE_DIR}/src/platform/services/web/HttpHeadWeb.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/services/web/HapticsWeb.cpp")
target_sources(volley_app_lib PRIVATE "${CMAKE_SOURCE_DIR}/src/app/web/BrowserLoop.cpp"
  "${CMAKE_SOURCE_DIR}/src/app/web/PageSafeArea.cpp" "${CMAKE_SOURCE_DIR}/src/app/web/RecordingDownload.cpp")
# The browser loop leaves main() and the functions that called it by a thrown
# JavaScript exception and keeps their stack frames for the frames to come.
# Code that can catch exceptions would free those frames on the way out, so
# the files on that way are compiled without exception handling.
set_source_files_properties("${CMAKE_SOURCE_DIR}/src/app/main.cpp"
  "${CMAKE_SOURCE_DIR}/src/app/GameApp.cpp" "${CMAKE_SOURCE_DIR}/src/app/web/BrowserLoop.cpp"
  PROPERTIES COMPILE_OPTIONS -fignore-exceptions)

# Every program gets room to grow; exceptions are on throughout (the toolchain
# file): the scene and project loaders catch the JSON parser's errors.
set(volley_web_link -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB)

# The page: WebGL 2 through SDL, fetch for the internet check, IndexedDB for
# saved progress, and the game's data in one package: the assets at
# /volley/assets (the page passes --assets), which keeps the builder's folder
# names out of the download, and the fonts where Debian keeps them.
set(volley_preload "SHELL:--preload-file ${VOLLEY_ASSETS_DIR}@/volley/assets")
# The fonts are cut down to the glyphs the game draws (fontTools' subsetter):
# the text font to the code points its atlas bakes (U+0020-U+00FF, without
# hinting, which the rasteriser never reads), the icon font to the icons
# UiSprites.cpp takes from it. Nine tenths of the download's data was fonts.
set(volley_text_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(volley_icon_font /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
set(volley_sprites_src "${CMAKE_SOURCE_DIR}/src/platform/ui/UiSprites.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${volley_sprites_src}")
file(READ "${volley_sprites_src}" volley_sprites)
string(REGEX MATCHALL "Cell\\(0x[0-9a-fA-F]+\\)" volley_icon_cells "${volley_sprites}")
string(REGEX REPLACE "Cell\\(0x([0-9a-fA-F]+)\\)" "U+\\1" volley_icons "${volley_icon_cells}")
list(REMOVE_DUPLICATES volley_icons)
if(NOT volley_icons)
  message(FATAL_ERROR "no icons found in ${volley_sprites_src} (font.Cell(0x...))")
endif()
string(REPLACE ";" "," volley_icons "${volley_icons}")
find_program(VOLLEY_FONT_SUBSET_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(volley_font_dir "${CMAKE_BINARY_DIR}/fonts")
set(volley_subset ${VOLLEY_FONT_SUBSET_PYTHON} -m fontTools.subset --no-hinting --drop-tables+=FFTM)
add_custom_command(OUTPUT "${volley_font_dir}/text.ttf" "${volley_font_dir}/icons.ttf"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${volley_font_dir}"
  COMMAND ${volley_subset} "${volley_text_font}" --unicodes=U+0020-00FF
    "--output-file=${volley_font_dir}/text.ttf"
  COMMAND ${volley_subset} "${volley_icon_font}" "--unicodes=${volley_icons}"
    "--output-file=${volley_font_dir}/icons.ttf"
  DEPENDS "${volley_text_font}" "${volley_icon_font}" "${volley_sprites_src}"
  COMMENT "Cutting the fonts down to the game's glyphs")
add_custom_target(volley_web_fonts DEPENDS "${volley_font_dir}/text.ttf" "${volley_font_dir}/icons.ttf")
add_dependencies(volley volley_web_fonts)
set(volley_fonts "${volley_font_dir}/text.ttf" "${volley_font_dir}/icons.ttf")
list(APPEND volley_preload "SHELL:--preload-file ${volley_font_dir}/text.ttf@${volley_text_font}"
  "SHELL:--preload-file ${volley_font_dir}/icons.ttf@${volley_icon_font}")
# SDL's sound resumes on the first touch or key (browsers start audio only
# after a gesture). The names start with "$", which no shell passes unharmed.
set(volley_web_js_functions "${CMAKE_BINARY_DIR}/web-js-functions.json")
file(WRITE "${volley_web_js_functions}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(volley PRIVATE ${volley_web_link}
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -sFETCH=1
  -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${volley_web_js_functions}"
  ${volley_preload})
set_property(TARGET volley APPEND PROPERTY LINK_DEPENDS ${volley_fonts})
set_target_properties(volley PROPERTIES SUFFIX ".js")

# Test programs: node reads the host's files directly, so the tests find the
# assets where the native tests do. Their code is optimised as the game's is;
# the link skips the whole-program optimiser, a tenth of the time.
if(VOLLEY_TESTS)
  get_property(volley_test_targets DIRECTORY "${CMAKE_SOURCE_DIR}/tests" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${volley_test_targets})
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      target_link_options(${t} PRIVATE ${volley_web_link} -sENVIRONMENT=node -sNODERAWFS=1
        -sEXIT_RUNTIME=1 -O1)
    endif()
  endforeach()
endif()

# The page around the game goes next to it, with the list of the build's
# files and compressed copies of each.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(volley_page_srcs "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/volley-page.js"
  "${CMAKE_SOURCE_DIR}/web/volley.webmanifest" "${CMAKE_SOURCE_DIR}/web/service-worker.js"
  "${CMAKE_SOURCE_DIR}/web/package-web.py" "${CMAKE_SOURCE_DIR}/web/volley_icons.py")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/volley-files.json"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/package-web.py"
    "${CMAKE_SOURCE_DIR}/web" "$<TARGET_FILE_DIR:volley>"
  DEPENDS volley ${volley_page_srcs}
  COMMENT "Packaging the page")
add_custom_target(volley_page ALL DEPENDS "${CMAKE_BINARY_DIR}/volley-files.json")
