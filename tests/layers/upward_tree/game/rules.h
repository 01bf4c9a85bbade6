#include <environment/text.h>
#include "scene/camera.h"
#include <vector>
