/*
 * Defines the one shared renderer table, whose entries all start null.
 */
#include "scene/renderer_functions.h"

RendererFunctions gfx;
