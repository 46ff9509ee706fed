# Fails when PROGRAM needs a library of the window (Qt Gui or Widgets),
# directly or through another library: the commands link QtCore alone.
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${PROGRAM}"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(core FALSE)
foreach(library IN LISTS resolved unresolved)
  if(library MATCHES "Qt6(Gui|Widgets|OpenGL|XcbQpa)")
    message(FATAL_ERROR "${PROGRAM} needs ${library}")
  endif()
  if(library MATCHES "Qt6Core")
    set(core TRUE)
  endif()
endforeach()
if(NOT core)
  message(FATAL_ERROR "${PROGRAM}: no QtCore among its libraries; is this the program?")
endif()
message(STATUS "${PROGRAM}: QtCore without the window libraries")
