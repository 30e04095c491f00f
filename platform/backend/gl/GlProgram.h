#pragma once
#include <string>
#include <string_view>

#include "platform/backend/gl/Gl.h"

namespace platform {

// A linked GLSL ES 3.00 program. Both sources start after the "#version 300 es" line, which is
// added together with `defines` (one "#define X" per line), so one source makes every variant.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` set (the driver's log, naming the stage) when it does not compile.
    bool Build(std::string_view vertex, std::string_view fragment, std::string_view defines, std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace platform
