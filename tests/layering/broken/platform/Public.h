#pragma once

// A public header of the layer that lets its insides out.
#include "platform/internal/Canvas.h"
