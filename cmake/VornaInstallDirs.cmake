# Where `cmake --install` puts the parts of the game, each folder relative to
# the prefix, and where the program looks for them from its own folder.
include(GNUInstallDirs)

set(VORNA_INSTALL_PLUGINDIR "${CMAKE_INSTALL_LIBDIR}/vorna" CACHE STRING
  "Folder of the renderer plug-ins and the Glide layer, relative to the prefix")
set(VORNA_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/vorna" CACHE STRING
  "Folder of the generated game data, relative to the prefix")

# The program finds an install's folders from the folder it runs from, so an
# installed tree keeps working after it has been moved: each folder is given
# to it as a path relative to the executable's folder:
# vorna_install_folder(NAME DIR) sets VORNA_NAME_FROM_BINDIR to that path and
# VORNA_FULL_NAME to the folder where the configured prefix puts it (for the
# manual page).
function(vorna_install_folder name dir)
  cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE full)
  file(RELATIVE_PATH relative "${CMAKE_INSTALL_FULL_BINDIR}" "${full}")
  if(relative STREQUAL "")
    set(relative ".")
  endif()
  set(VORNA_${name}_FROM_BINDIR "${relative}" PARENT_SCOPE)
  set(VORNA_FULL_${name} "${full}" PARENT_SCOPE)
endfunction()
vorna_install_folder(PLUGINDIR "${VORNA_INSTALL_PLUGINDIR}")
vorna_install_folder(GAMEDATADIR "${VORNA_INSTALL_GAMEDATADIR}")

# The name the desktop's software centres know the game by (its AppStream
# component id, share/metainfo/<id>.metainfo.xml) and the home page the
# metainfo names, with the screenshots below it.
set(VORNA_APPSTREAM_ID org.example.vorna)
set(VORNA_HOMEPAGE "https://vorna.example.org" CACHE STRING "The game's home page")

# The program icon is painted at each of these sizes for the desktop's icon
# theme (share/icons/hicolor/<n>x<n>/apps/vorna.png).
set(VORNA_ICON_SIZES 32 64 128 256)
set(VORNA_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
