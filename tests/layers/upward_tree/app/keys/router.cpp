#include "app/saved/settings_file.h"
#include "frontend/menu_task.h"
#  include "kernel/keyboard.h"
