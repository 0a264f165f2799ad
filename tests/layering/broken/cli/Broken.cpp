// A source that breaks the rule of cli/: the layering check must refuse it.
#include "analysis/Tiles.h"
#include "platform/Controls.h"
