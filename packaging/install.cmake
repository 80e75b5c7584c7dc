# What an installation holds: the game, its assets, its entry in the desktop's menus with its icon, and the
# licences of what it ships (the project's own, and the fonts' that are not ours).
install(TARGETS zantic RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${ZANTIC_INSTALL_ASSETDIR} PATTERN README.md EXCLUDE)
set(ZANTIC_INSTALL_ICONDIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES assets/res/icon.png DESTINATION ${ZANTIC_INSTALL_ICONDIR} RENAME zantic.png)

# The menu entry depends on the prefix, known only when installing.
install(CODE "
  set(ZANTIC_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/zantic.desktop.in\")
  set(ZANTIC_DESKTOP_OUTPUT \"${CMAKE_BINARY_DIR}/zantic.desktop\")
  set(ZANTIC_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ZANTIC_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(ZANTIC_ICONDIR \"${ZANTIC_INSTALL_ICONDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/packaging/desktop-entry.cmake\")
")

# One copyright file, as Debian keeps them: our licence, then each font's notice and licence.
string(CONCAT copyright "Zantic is under the MIT License, below. The fonts under share/zantic/assets/fonts/ "
  "are not ours: each is under its own licence, after ours.\n\n")
file(READ ${CMAKE_SOURCE_DIR}/LICENSE text)
string(APPEND copyright "${text}")
file(GLOB font_licences CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/*.LICENSE.txt)
foreach(licence ${font_licences})
  get_filename_component(name ${licence} NAME)
  string(REPLACE ".LICENSE.txt" "" font "${name}")
  file(READ ${licence} text)
  string(APPEND copyright "\n\n==== share/zantic/assets/fonts/${font}.* ====\n\n${text}")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/copyright "${copyright}")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zantic)
