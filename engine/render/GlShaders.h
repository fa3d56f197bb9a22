#pragma once
// The renderer's shader programs. Sources are written once in the GLSL that 330 core and
// 300 es share; the #version line (and default precision) is prepended at load time.
#include <string>

#include "engine/render/GlResources.h"

namespace engine::gl {

// Compiles and links a program; returns an empty handle and fills `error` on failure.
Program buildProgram(const std::string& prelude, const char* vertexSource,
                     const char* fragmentSource, std::string& error);

// "#version 330 core" or "#version 300 es" with precision, for the current context.
std::string shaderPrelude(bool es);

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

}  // namespace engine::gl
