/*
 * Builds a GL program from a vertex and a fragment source, putting the version line and the
 * defines in front of both. Build compiles both stages and then links; a failure at any step
 * deletes what was made so far, fills the error text and leaves no program behind.
 */
#include "platform/backend/gl/GlProgram.h"

#include <vector>

namespace platform {
namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so data() is a valid empty string when the driver has no log.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view vertex, std::string_view fragment, std::string_view defines,
                      std::string& error) {
    // GLSL wants #version before everything else, so the defines follow it.
    std::string head = "#version 300 es\n" + std::string(defines) + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, head + std::string(vertex), error);
    if (!vs) return false;
    // GLSL ES gives fragment shaders no default float precision, so one is declared here.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + "precision highp float;\n" + std::string(fragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
}

}  // namespace platform
