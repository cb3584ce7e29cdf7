# Writes a C++ source holding the bytes of INPUT as the array NAME and its size NAME##Size.
file(READ ${INPUT} content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}.\n#include <cstddef>\n"
     "extern char const ${NAME}[] = {${bytes}};\n"
     "extern std::size_t const ${NAME}Size = sizeof(${NAME});\n")
