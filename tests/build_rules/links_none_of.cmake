# Fails when TARGET links (all the way down, LINKS) one of FORBIDDEN.
cmake_minimum_required(VERSION 3.16)
foreach(library IN LISTS FORBIDDEN)
  if(library IN_LIST LINKS)
    message(FATAL_ERROR "${TARGET} links ${library}: ${LINKS}")
  endif()
endforeach()
message(STATUS "${TARGET} links ${LINKS}")
