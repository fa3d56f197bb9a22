/*
 * Defines the OpenGL function pointers, null at first, and fills them by name in list order.
 */
#include "engine/render/GlApi.h"

namespace engine::gl {

#define QUARZO_GL_DEFINE(type, name) type name = nullptr;
QUARZO_GL_FUNCTIONS(QUARZO_GL_DEFINE)
#undef QUARZO_GL_DEFINE

bool load(void* (*lookup)(const char* name), const char** missing) {
// Stops at the first failure, so entries further down the list are not looked up; `missing` may be
// null.
#define QUARZO_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        if (missing)                                   \
            *missing = "gl" #name;                     \
        return false;                                  \
    }
    QUARZO_GL_FUNCTIONS(QUARZO_GL_LOAD)
#undef QUARZO_GL_LOAD
    return true;
}

}  // namespace engine::gl
