# Generated inputs of drovemark.rc: the toolbar strip, the sort arrows, the
# icon and the cursor are drawn by tools/make_assets.py; the version numbers
# come from the project version. Included by CMakeLists.txt in this folder.
set(ASSET_DIR ${CMAKE_BINARY_DIR}/generated)
set(ASSET_FILES
    ${ASSET_DIR}/toolbar.bmp
    ${ASSET_DIR}/sort_up.bmp
    ${ASSET_DIR}/sort_down.bmp
    ${ASSET_DIR}/drovemark.ico
    ${ASSET_DIR}/hand.cur)
add_custom_command(OUTPUT ${ASSET_FILES}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_assets.py ${ASSET_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/resource.h
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_assets.py ${CMAKE_CURRENT_SOURCE_DIR}/resource.h
    COMMENT "Drawing the toolbar, sort arrows, icon and cursor")

file(CONFIGURE OUTPUT ${ASSET_DIR}/DrovemarkVersion.h CONTENT
"/* Generated from the project version in CMakeLists.txt. */
#define DROVEMARK_VERSION_MAJOR ${PROJECT_VERSION_MAJOR}
#define DROVEMARK_VERSION_MINOR ${PROJECT_VERSION_MINOR}
#define DROVEMARK_VERSION_PATCH ${PROJECT_VERSION_PATCH}
#define DROVEMARK_VERSION_TEXT \"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}\"
" @ONLY)

list(APPEND RESOURCE_GENERATED ${ASSET_FILES} ${ASSET_DIR}/DrovemarkVersion.h)
