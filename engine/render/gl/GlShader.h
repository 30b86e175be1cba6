#pragma once
// Shader programs from GLSL ES 3.00 sources; failures are logged with the driver's message.
#include <cstdint>

namespace engine {

// The linked program, or 0.
uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace engine
