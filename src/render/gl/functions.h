// The entry points that OpenGL ES 1 and 2 have in common. None is linked: they come from the library that video loaded.
#pragma once

#include <GLES2/gl2.h>

#include "KIV_gl.h"
#include "KIV_string.h"

// These declare a member of a class derived from EntryPoints, which is looked up when the object is made.
// NOLINTBEGIN(bugprone-macro-parentheses): the argument is a declarator.
#define KIV_GL_REQUIRED(name) decltype(&::name) name = reinterpret_cast<decltype(&::name)>(require(#name))
#define KIV_GL_EXTENDED(name) decltype(&::name) name = reinterpret_cast<decltype(&::name)>(findExtended(#name))
// NOLINTEND(bugprone-macro-parentheses)

namespace kiv::render::gl {

class EntryPoints {
 public:
  // A null suffix says that the extended functions are part of the core, and so required.
  explicit EntryPoints(const char* extension_suffix) : suffix_(extension_suffix) {}

  // The name of a required function that the library lacks, or null.
  const char* missingFunction() const { return missing_; }

 protected:
  void* require(const char* name) {
    void* function = KIV_GL_GetProcAddress(name);
    if (!function) missing_ = name;
    return function;
  }

  void* findExtended(const char* name) {
    if (!suffix_) return require(name);
    char full_name[64];
    KIV_snprintf(full_name, sizeof full_name, "%s%s", name, suffix_);
    return KIV_GL_GetProcAddress(full_name);
  }

 private:
  const char* suffix_;
  const char* missing_ = nullptr;
};

struct Functions : EntryPoints {
  using EntryPoints::EntryPoints;

  KIV_GL_REQUIRED(glBindTexture);
  KIV_GL_REQUIRED(glBlendFunc);
  KIV_GL_REQUIRED(glClear);
  KIV_GL_REQUIRED(glClearColor);
  KIV_GL_REQUIRED(glDeleteTextures);
  KIV_GL_REQUIRED(glDisable);
  KIV_GL_REQUIRED(glDrawArrays);
  KIV_GL_REQUIRED(glEnable);
  KIV_GL_REQUIRED(glFinish);
  KIV_GL_REQUIRED(glGenTextures);
  KIV_GL_REQUIRED(glGetError);
  KIV_GL_REQUIRED(glGetIntegerv);
  KIV_GL_REQUIRED(glPixelStorei);
  KIV_GL_REQUIRED(glReadPixels);
  KIV_GL_REQUIRED(glScissor);
  KIV_GL_REQUIRED(glTexImage2D);
  KIV_GL_REQUIRED(glTexParameteri);
  KIV_GL_REQUIRED(glTexSubImage2D);
  KIV_GL_REQUIRED(glViewport);

  // Extensions of ES 1, with the signatures and constants that they kept in ES 2. Null where they cannot be used.
  KIV_GL_EXTENDED(glBlendEquation);
  KIV_GL_EXTENDED(glBlendEquationSeparate);
  KIV_GL_EXTENDED(glBlendFuncSeparate);
  KIV_GL_EXTENDED(glBindFramebuffer);
  KIV_GL_EXTENDED(glCheckFramebufferStatus);
  KIV_GL_EXTENDED(glDeleteFramebuffers);
  KIV_GL_EXTENDED(glFramebufferTexture2D);
  KIV_GL_EXTENDED(glGenFramebuffers);

  void setEnabled(GLenum capability, bool enabled) const { (enabled ? glEnable : glDisable)(capability); }

  GLint integer(GLenum name) const {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
  }
};

// Of the errors that both versions know.
constexpr const char* errorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "UNKNOWN";
  }
}

}  // namespace kiv::render::gl
