# Builds the empty database through the embedded engine (no server needed):
#   isql runs DRIVER, which creates SCRATCH_FDB and fills it with the schema;
#   gbak backs it up into FBK and restores FBK into TEMPLATE_FDB.
# Restoring the backup here proves on every build that what ships restores,
# and gives tests a database identical to what a user gets from it.
#
# cmake -DISQL=... -DGBAK=... -DDRIVER=... -DSCRATCH_FDB=... -DFBK=...
#       -DTEMPLATE_FDB=... -DLOCK_DIR=... -P BuildDatabase.cmake

foreach(var ISQL GBAK DRIVER SCRATCH_FDB FBK TEMPLATE_FDB LOCK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "BuildDatabase.cmake: ${var} is not set")
  endif()
endforeach()

# The default lock directory (/tmp/firebird) belongs to the firebird group;
# a private one lets any user build. The files built here are opened by
# nobody else meanwhile, so they need no lock shared with other processes.
if("$ENV{FIREBIRD_LOCK}" STREQUAL "")
  file(MAKE_DIRECTORY ${LOCK_DIR})
  set(ENV{FIREBIRD_LOCK} ${LOCK_DIR})
endif()

set(fbk_part ${FBK}.part)
set(template_part ${TEMPLATE_FDB}.part)

# Never leave an outdated backup behind a failed build, and gbak refuses to
# restore over an existing file.
file(REMOVE ${SCRATCH_FDB} ${FBK} ${fbk_part} ${TEMPLATE_FDB} ${template_part})
get_filename_component(fbk_dir ${FBK} DIRECTORY)
get_filename_component(template_dir ${TEMPLATE_FDB} DIRECTORY)
get_filename_component(scratch_dir ${SCRATCH_FDB} DIRECTORY)
file(MAKE_DIRECTORY ${fbk_dir} ${template_dir} ${scratch_dir})

function(run what)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    file(REMOVE ${SCRATCH_FDB} ${fbk_part} ${template_part})
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  if(NOT out STREQUAL "")
    message(STATUS "${what}:\n${out}")
  endif()
endfunction()

# -b stops at the first failing statement and makes isql exit non-zero; the
# scripts are UTF-8 and the server transliterates them to WIN1250.
run("isql" ${ISQL} -q -b -ch UTF8 -i ${DRIVER})
run("gbak backup" ${GBAK} -b -user SYSDBA ${SCRATCH_FDB} ${fbk_part})
run("gbak restore" ${GBAK} -c -user SYSDBA ${fbk_part} ${template_part})

file(REMOVE ${SCRATCH_FDB})
file(RENAME ${fbk_part} ${FBK})
file(RENAME ${template_part} ${TEMPLATE_FDB})
