#include "scene/view.h"
#include "kernel/task.h"
#include "game/game_world.h"
