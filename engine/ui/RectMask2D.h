#pragma once
// Clips the drawing of everything below this object to its rectangle (its
// screen bounds), and pointers outside it do not reach those graphics.

#include "engine/core/Behaviour.h"

class RectMask2D : public Behaviour {};
