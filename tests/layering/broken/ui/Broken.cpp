// A source that breaks the rule of ui/ through a header of the tree: the
// layering check must refuse it.
#include "ui/Reaches.h"
