// The program's icon as PNG pictures in the sizes window managers draw,
// built into the program from the same drawing the desktop's icon theme gets.
#pragma once
#include <cstddef>

namespace qv {

struct ProgramIconImage {
    unsigned size; // width and height in pixels
    const unsigned char* png;
    size_t length;
};

extern const ProgramIconImage kProgramIconImages[];
extern const unsigned kProgramIconImageCount;

} // namespace qv
