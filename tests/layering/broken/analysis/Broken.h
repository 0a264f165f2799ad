// A header that breaks the rule of analysis/: the layering check must refuse it.
#pragma once

#include "analysis/Tiles.h"
#include <QString>
#include <vector>
