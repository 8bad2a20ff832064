/*
 * Turns a pair of GLSL bodies into a linked program. Build puts the dialect prefix before each
 * body, compiles both stages and links them; a failure at any step frees what that call made and
 * leaves the driver's log in the error string. Uniform then serves locations from a cache, and is
 * meant for use after a successful Build.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

namespace {
// Returns 0 on failure, a name GL never gives to a shader, so callers can test the result
// directly.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so the log reads as an empty string even when the driver
        // reports length 0.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::Prefix(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n" : "#version 330 core\n";
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, bool gles, std::string& error) {
    // GLSL wants #version ahead of everything but comments and blank space, hence the prefix goes
    // first.
    const std::string prefix = Prefix(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, prefix + vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix + fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Only marks the shaders for deletion: while attached they live on, and they go when the
    // program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

// A name the program lacks, or that the linker removed as unused, gives -1. That is cached too,
// and glUniform calls ignore it, so callers need no check.
GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(std::string_view(name));
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}
