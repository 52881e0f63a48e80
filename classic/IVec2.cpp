#include "classic/IVec2.h"
