# cmake -DSOURCE_DIR=... -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -DBINDIR=... -P buildinfo.cmake
# Fills the build-info header with the commit checked out now. configure_file leaves the
# header untouched while the commit stays the same, so a build without a new commit
# recompiles nothing.
set(COMMIT unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  # safe.directory: a checkout owned by another user (root building a crew's clone) still answers.
  execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=* -C ${SOURCE_DIR} rev-parse --short HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND head)
    set(COMMIT ${head})
  endif()
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
