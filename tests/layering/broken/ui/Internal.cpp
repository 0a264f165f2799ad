// A source of the window that reaches behind the layer: the layering check
// must refuse it.
#include "platform/internal/QtAccess.h"
