#include "kernel/clock.h"
#include "audio/sound_system.h"
