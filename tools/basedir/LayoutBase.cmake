# cmake -DSRC=<shipped base/> -DDST=<base directory> -P LayoutBase.cmake
# Copies the shipped files (unchanged ones are left alone, so files the user
# created there, such as the user colour files and the state file, stay) and
# creates the storage base directory of "Common/saveBaseDir".
if(NOT SRC OR NOT DST)
  message(FATAL_ERROR "LayoutBase.cmake needs SRC and DST")
endif()
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST})

file(STRINGS ${SRC}/config/userApp.ini save_dir_line REGEX "^saveBaseDir=")
string(REGEX REPLACE "^saveBaseDir=" "" save_dir "${save_dir_line}")
string(STRIP "${save_dir}" save_dir)
if(save_dir STREQUAL "")
  message(FATAL_ERROR "userApp.ini names no Common/saveBaseDir")
endif()
file(MAKE_DIRECTORY ${DST}/${save_dir})
