// The fixed-function OpenGL the plug-in uses, on WebGL 2 (OpenGL ES 3.0):
// polygons and lines between glBegin and glEnd with the current colour and
// projective texture coordinates, an orthographic projection, the texture
// modulating the colour, alpha test and linear fog, drawn by one shader.
// The calls keep their OpenGL names (macros for those WebGL has with other
// meanings), so the plug-in's code is the same on the desktop and the web.
#pragma once

#include <GLES3/gl3.h>

typedef double GLdouble;  // OpenGL ES has floats only

// Names of OpenGL 1.x that OpenGL ES lacks.
#define GL_POLYGON 0x0009
#define GL_SMOOTH 0x1D01
#define GL_PROJECTION 0x1701
#define GL_MODELVIEW 0x1700
#define GL_ALPHA_TEST 0x0BC0
#define GL_FOG 0x0B60
#define GL_FOG_MODE 0x0B65
#define GL_FOG_COLOR 0x0B66
#define GL_FOG_DENSITY 0x0B62
#define GL_FOG_START 0x0B63
#define GL_FOG_END 0x0B64
#define GL_FOG_HINT 0x0C54
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_DEPTH_COMPONENT32 0x81A7

// The framebuffer-object calls' types, as OpenGL's headers name them.
typedef void (*PFNGLGENFRAMEBUFFERSPROC)(GLsizei, GLuint*);
typedef void (*PFNGLDELETEFRAMEBUFFERSPROC)(GLsizei, const GLuint*);
typedef void (*PFNGLBINDFRAMEBUFFERPROC)(GLenum, GLuint);
typedef void (*PFNGLFRAMEBUFFERRENDERBUFFERPROC)(GLenum, GLenum, GLenum, GLuint);
typedef GLenum (*PFNGLCHECKFRAMEBUFFERSTATUSPROC)(GLenum);
typedef void (*PFNGLGENRENDERBUFFERSPROC)(GLsizei, GLuint*);
typedef void (*PFNGLDELETERENDERBUFFERSPROC)(GLsizei, const GLuint*);
typedef void (*PFNGLBINDRENDERBUFFERPROC)(GLenum, GLuint);
typedef void (*PFNGLRENDERBUFFERSTORAGEPROC)(GLenum, GLenum, GLsizei, GLsizei);
typedef void (*PFNGLBLITFRAMEBUFFERPROC)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);

void glBegin(GLenum mode);
void glEnd();
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void glTexCoord2f(GLfloat s, GLfloat t);
void glTexCoord4f(GLfloat s, GLfloat t, GLfloat r, GLfloat q);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glMatrixMode(GLenum mode);
void glLoadIdentity();
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void glShadeModel(GLenum mode);
void glFogi(GLenum name, GLint value);
void glFogf(GLenum name, GLfloat value);
void glFogfv(GLenum name, const GLfloat* values);
void glAlphaFunc(GLenum func, GLclampf ref);
void glClearDepth(GLdouble depth);
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);
GLint gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
                        const void* data);

// Calls WebGL has, taking what only OpenGL 1.x knows.
void VglEnable(GLenum cap);
void VglDisable(GLenum cap);
void VglHint(GLenum target, GLenum mode);
void VglTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const void* pixels);
void VglReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
#define glEnable VglEnable
#define glDisable VglDisable
#define glHint VglHint
#define glTexImage2D VglTexImage2D
#define glReadPixels VglReadPixels
