#pragma once
// The headless renderer: draws nothing, keeps nothing.

#include "engine/render/Renderer.h"

class NullRenderer : public Renderer {};
