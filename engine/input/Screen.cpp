/*
 * Stores the surface size; a pair with either side below 1 is refused whole, so width and height
 * never mix two sizes.
 */
#include "engine/input/Screen.h"

#include <string>

#include "engine/core/Debug.h"

void Screen::SetSize(int32_t width, int32_t height) {
    if (width < 1 || height < 1) {
        Debug::LogWarning("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                          " ignored; keeping " + std::to_string(width_) + "x" + std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
}
