/*
 * Compiles a vertex and a fragment shader and links them into a program, logging the driver's
 * message and returning 0 on failure.
 */
#include "engine/render/gl/GlShader.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Returns the shader's name, which the caller must delete, or 0 once the failed shader is logged
// and deleted.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

uint32_t LinkProgram(const char* vertex, const char* fragment) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!v || !f) {
        // Either one may have compiled; deleting the name 0 is ignored.
        glDeleteShader(v);
        glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked here and goes away with the program, so the caller has one
    // name to delete.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("shader program did not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine
