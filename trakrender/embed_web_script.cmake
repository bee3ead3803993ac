# Makes the web page's script a C++ source, at build time: its text as it is
# and its SHA-256 digest in base64, by which the page's
# Content-Security-Policy names it.
#   cmake -DSCRIPT=web_page_script.js -DOUTPUT=web_page_script.cpp -P embed_web_script.cmake
file(READ ${SCRIPT} text)
if(text MATCHES "\\)trakjs\"" OR text MATCHES "</script")
  message(FATAL_ERROR "${SCRIPT} holds a text that would end it early")
endif()
file(SHA256 ${SCRIPT} digest)

# 32 bytes of digest as 64 hex digits: ten groups of three bytes, four
# base64 characters each, then the last two bytes as three and a '='.
set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
set(base64 "")
foreach(start RANGE 0 60 6)
  string(SUBSTRING ${digest} ${start} 6 group)
  string(LENGTH ${group} digits)
  if(digits EQUAL 4)
    string(APPEND group "00")
  endif()
  math(EXPR value "0x${group}")
  foreach(shift 18 12 6 0)
    math(EXPR index "(${value} >> ${shift}) & 63")
    string(SUBSTRING ${alphabet} ${index} 1 character)
    string(APPEND base64 ${character})
  endforeach()
endforeach()
string(SUBSTRING ${base64} 0 43 base64)

file(WRITE ${OUTPUT} "// Made from ${SCRIPT} by embed_web_script.cmake: do not edit.\n"
  "#include \"trakrender/web_page_script.h\"\n\n"
  "const char kWebPageScriptSource[] = \"'sha256-${base64}='\";\n\n"
  "const char kWebPageScript[] = R\"trakjs(${text})trakjs\";\n")
