// In a program that links its renderer plug-ins in (the web, where nothing
// is loaded at run time), each plug-in's entry points carry the plug-in's
// name as a prefix, VORNA_LINKED_PLUGIN_PREFIX, so that two plug-ins' names
// stay apart: GFXInitialize of vorna3dfx becomes vorna3dfx_GFXInitialize.
// The build includes this header first in every file of such a plug-in.
#pragma once

#define VORNA_LINKED_JOIN(a, b) a##b
#define VORNA_LINKED_EXPAND(a, b) VORNA_LINKED_JOIN(a, b)
#define VORNA_LINKED_NAME(name) VORNA_LINKED_EXPAND(VORNA_LINKED_PLUGIN_PREFIX, name)

#define GFXGetID VORNA_LINKED_NAME(GFXGetID)
#define GFXInitialize VORNA_LINKED_NAME(GFXInitialize)
#define GFXOpenWindow VORNA_LINKED_NAME(GFXOpenWindow)
#define GFXShutdown VORNA_LINKED_NAME(GFXShutdown)
#define GFXClearBuffer VORNA_LINKED_NAME(GFXClearBuffer)
#define GFXSwapBuffer VORNA_LINKED_NAME(GFXSwapBuffer)
#define GFXActivate VORNA_LINKED_NAME(GFXActivate)
#define GFXDeActivate VORNA_LINKED_NAME(GFXDeActivate)
#define GFXDrawLine VORNA_LINKED_NAME(GFXDrawLine)
#define GFXDrawPolygon VORNA_LINKED_NAME(GFXDrawPolygon)
#define GFXTexFilterBilinear VORNA_LINKED_NAME(GFXTexFilterBilinear)
#define GFXTexFilterPointSample VORNA_LINKED_NAME(GFXTexFilterPointSample)
#define GFXWBufferOn VORNA_LINKED_NAME(GFXWBufferOn)
#define GFXWBufferOff VORNA_LINKED_NAME(GFXWBufferOff)
#define GFXFoggingOn VORNA_LINKED_NAME(GFXFoggingOn)
#define GFXFoggingOff VORNA_LINKED_NAME(GFXFoggingOff)
#define GFXInitTexture VORNA_LINKED_NAME(GFXInitTexture)
#define GFXLoadTexture VORNA_LINKED_NAME(GFXLoadTexture)
#define GFXSetTexStyle VORNA_LINKED_NAME(GFXSetTexStyle)
#define GFXGetTexStyle VORNA_LINKED_NAME(GFXGetTexStyle)
#define GFXUseTexStyle VORNA_LINKED_NAME(GFXUseTexStyle)
#define GFXUseTexStylePtr VORNA_LINKED_NAME(GFXUseTexStylePtr)
#define GFXGetTexSize VORNA_LINKED_NAME(GFXGetTexSize)
#define GFXSetClearColor VORNA_LINKED_NAME(GFXSetClearColor)
#define GFXSaveScreenshot VORNA_LINKED_NAME(GFXSaveScreenshot)
#define GFXLastError VORNA_LINKED_NAME(GFXLastError)
#define GFXSetFrameOptions VORNA_LINKED_NAME(GFXSetFrameOptions)
