#include "game/world/climb_manager.h"
